#include "screens/GameScreen.h"

#include "puzzle/GameManager.h"
#include "services/GameEventManager.h"

namespace Tovrek::Tessary {

void GameScreen::Initialize() {
  Screen::Initialize();
  if (GameArea* area = gameArea.Get()) {
    area->Initialize();
  }
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->RegisterEventHandler(GameEventManager::LevelStartedEventId,
                                 GameEventManager::EventHandler::Bind(this, &GameScreen::OnLevelStarted));
  }
}

void GameScreen::OnLevelStarted(const std::string&, const std::vector<std::any>&) { SetupGameArea(); }

void GameScreen::SetupGameArea() {
  GameManager* game = GameManager::Instance();
  GameArea* area = gameArea.Get();
  if (game == nullptr || area == nullptr) {
    return;
  }
  LevelData* level = game->ActiveLevelData();
  LevelSaveData* save = game->ActiveLevelSaveData();
  if (level != nullptr && save != nullptr) {
    area->SetupLevel(*level, *save);
  }
}

void GameScreen::OnHintClicked() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    return;
  }
  int shapeIndex = -1;
  // On false the game manager has already dealt with the missing coins.
  if (game->TryUseHint(shapeIndex)) {
    if (GameArea* area = gameArea.Get()) {
      area->DisplayHint(shapeIndex);
    }
  }
}

void GameScreen::OnResetClicked() {
  if (GameManager* game = GameManager::Instance()) {
    game->ResetActiveLevel();
  }
  // The board is rebuilt from the reset state rather than patched piece by piece.
  SetupGameArea();
}

}  // namespace Tovrek::Tessary
