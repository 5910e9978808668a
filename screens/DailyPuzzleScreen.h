#pragma once

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

// The screen ("daily") of the puzzle of the day: the date and the day's grid, the streak and the
// best one, and whether today's coins are still to be won. PLAY makes the day's level and plays
// it; solving it comes back here.
class DailyPuzzleScreen : public Engine::ComponentOf<DailyPuzzleScreen, Screen> {
public:
  static constexpr const char* ScreenId = "daily";

  Engine::Handle<Engine::TextLabel> dateText;
  Engine::Handle<Engine::TextLabel> geometryText;
  Engine::Handle<Engine::TextLabel> streakText;
  Engine::Handle<Engine::TextLabel> streakCaption;
  Engine::Handle<Engine::TextLabel> bestStreakText;
  Engine::Handle<Engine::TextLabel> statusText;
  Engine::Handle<Engine::TextLabel> playCaption;

  void Show(bool back, bool immediate) override;
  // Bound to the play button.
  void OnPlayClicked();
  // Fills the texts from today's date and the player's record.
  void Refresh();
};

}  // namespace Tovrek::Tessary
