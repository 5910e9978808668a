#include "screens/LevelListItem.h"

#include <string>

#include "engine/SceneObject.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

namespace {
// An icon may be drawn by several graphics below its image (a tick on a disc); all of them follow.
void SetIconShown(Engine::Image* icon, bool shown) {
  if (icon == nullptr) {
    return;
  }
  icon->SetEnabled(shown);
  for (Engine::Graphic* part : icon->Owner()->GetComponentsInChildren<Engine::Graphic>(true)) {
    part->SetEnabled(shown);
  }
}
}  // namespace

void LevelListItem::Initialize(LevelData* const&) {}

void LevelListItem::Removed() {}

void LevelListItem::Setup(LevelData* const& levelData) {
  if (levelData == nullptr) {
    return;
  }
  if (Engine::TextLabel* number = levelNumberText.Get()) {
    number->text = std::to_string(levelData->LevelIndex() + 1);
  }
  GameManager* game = GameManager::Instance();
  // A completed level stays playable whatever the lock rules say: completion wins. A broken
  // level (its file did not parse at load) cannot be played whatever the progress says; its
  // number stays, so the player can tell which one it is and tap it to hear why.
  if (levelData->IsBroken()) {
    SetBroken();
  } else if (game != nullptr && game->IsLevelCompleted(*levelData)) {
    SetCompleted();
  } else if (game != nullptr && game->IsLevelLocked(*levelData)) {
    SetLocked();
  } else {
    SetPlayable();
  }
}

void LevelListItem::SetCompleted() {
  state = DisplayState::Completed;
  Apply(true, true, false, completedColor);
}

void LevelListItem::SetLocked() {
  state = DisplayState::Locked;
  Apply(false, false, true, lockedColor);
}

void LevelListItem::SetPlayable() {
  state = DisplayState::Playable;
  Apply(true, false, false, playableColor);
}

void LevelListItem::SetBroken() {
  state = DisplayState::Broken;
  Apply(true, false, false, brokenColor);
}

void LevelListItem::Apply(bool number, bool complete, bool locked, Engine::Color tint) {
  if (Engine::TextLabel* text = levelNumberText.Get()) {
    text->SetEnabled(number);
  }
  SetIconShown(completeIcon.Get(), complete);
  SetIconShown(lockedIcon.Get(), locked);
  if (Engine::Image* image = background.Get()) {
    image->color = tint;
  }
}

}  // namespace Tovrek::Tessary
