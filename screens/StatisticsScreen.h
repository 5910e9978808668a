#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "ui/ProgressBar.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

// The screen ("statistics") of what the player has done: a bar per bundle for the levels
// completed out of its total, then the totals (play time, hints, the daily puzzle's best streak
// and solves). It reads everything afresh each time it is shown.
class StatisticsScreen : public Engine::ComponentOf<StatisticsScreen, Screen> {
public:
  static constexpr const char* ScreenId = "statistics";

  // One bar of the chart. The builder makes a fixed number; rows past the catalogue's bundles
  // are hidden.
  struct BundleRow {
    Engine::Handle<Engine::SceneObject> row;
    Engine::Handle<Engine::TextLabel> nameText;
    Engine::Handle<ProgressBar> bar;
    Engine::Handle<Engine::TextLabel> countText;
  };
  std::vector<BundleRow> bundleRows;
  Engine::Handle<Engine::TextLabel> levelsValue;
  Engine::Handle<Engine::TextLabel> playTimeValue;
  Engine::Handle<Engine::TextLabel> hintsValue;
  Engine::Handle<Engine::TextLabel> bestStreakValue;
  Engine::Handle<Engine::TextLabel> dailySolvedValue;

  void Show(bool back, bool immediate) override;
  void Refresh();

  // "0 MIN", "42 MIN", "3 H 05 MIN".
  static std::string PlayTimeText(double seconds);
};

}  // namespace Tovrek::Tessary
