#pragma once

#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "ui/RecyclableListItem.h"

namespace Tovrek::Tessary {

class LevelData;

// One level on the level list: its number, and an icon for a completed or a locked level. The
// parts are shown and hidden by switching their graphics, so the item keeps its layout. The level
// to play next wears a ring that pulses (still when motion is reduced); a completed level shows
// the time its fastest solve took and a mark when hints helped.
class LevelListItem : public Engine::ComponentOf<LevelListItem, RecyclableListItem<LevelData*>> {
public:
  enum class DisplayState { Completed, Locked, Playable, Broken };

  Engine::Handle<Engine::TextLabel> levelNumberText;
  Engine::Handle<Engine::Image> completeIcon;
  Engine::Handle<Engine::Image> lockedIcon;
  // Drawn behind the number; tinted by state so that the grid reads at a glance.
  Engine::Handle<Engine::Image> background;
  Engine::Handle<Engine::Image> nextMarker;
  Engine::Handle<Engine::TextLabel> timeText;
  Engine::Handle<Engine::Image> hintIcon;
  float pulsePeriod = 1.2f;  // seconds
  float pulseScale = 0.06f;  // how far the ring grows at the top of a pulse
  Engine::Color playableColor = Engine::Color::White();
  Engine::Color completedColor = Engine::Color::White();
  Engine::Color lockedColor = Engine::Color::White();
  Engine::Color brokenColor = Engine::Color::White();

  DisplayState State() const { return state; }
  bool IsNext() const { return isNext; }

  // "m:ss" below an hour, "h:mm:ss" from one.
  static std::string FormatTime(double seconds);

  void Initialize(LevelData* const& levelData) override;
  void Setup(LevelData* const& levelData) override;
  void Removed() override;
  void Update() override;

private:
  void SetCompleted();
  void SetLocked();
  void SetPlayable();
  void SetBroken();
  void Apply(bool number, bool complete, bool locked, Engine::Color tint);

  void ShowResult(const LevelData& levelData);
  void SetNext(bool next);

  DisplayState state = DisplayState::Playable;
  bool isNext = false;
};

}  // namespace Tovrek::Tessary
