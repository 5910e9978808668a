#pragma once

#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "ui/RecyclableListItem.h"

namespace Tovrek::Tessary {

class LevelData;

// One level on the level list: its number, and an icon for a completed or a locked level. The
// parts are shown and hidden by switching their graphics, so the item keeps its layout.
class LevelListItem : public Engine::ComponentOf<LevelListItem, RecyclableListItem<LevelData*>> {
public:
  enum class DisplayState { Completed, Locked, Playable, Broken };

  Engine::Handle<Engine::TextLabel> levelNumberText;
  Engine::Handle<Engine::Image> completeIcon;
  Engine::Handle<Engine::Image> lockedIcon;
  // Drawn behind the number; tinted by state so that the grid reads at a glance.
  Engine::Handle<Engine::Image> background;
  Engine::Color playableColor = Engine::Color::White();
  Engine::Color completedColor = Engine::Color::White();
  Engine::Color lockedColor = Engine::Color::White();
  Engine::Color brokenColor = Engine::Color::White();

  DisplayState State() const { return state; }

  void Initialize(LevelData* const& levelData) override;
  void Setup(LevelData* const& levelData) override;
  void Removed() override;

private:
  void SetCompleted();
  void SetLocked();
  void SetPlayable();
  void SetBroken();
  void Apply(bool number, bool complete, bool locked, Engine::Color tint);

  DisplayState state = DisplayState::Playable;
};

}  // namespace Tovrek::Tessary
