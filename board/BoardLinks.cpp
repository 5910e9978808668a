/*
 * Fills the board's callbacks with lambdas that capture nothing and find their manager anew on
 * each call, so no manager pointer is kept between calls. Without a manager, a placement or sound
 * is dropped and the event bus comes back null.
 */
#include "board/BoardLinks.h"

#include "engine/Scene.h"
#include "puzzle/GameManager.h"
#include "puzzle/PlayerSettings.h"
#include "services/GameEventManager.h"
#include "services/SoundManager.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

namespace {

// The manager if the scene has one, without the warning a missing singleton logs.
template <class T>
T* FindManager() {
  if (T::Exists()) {
    return T::Instance();
  }
  // With no current scene the result is null, so each caller tests for it.
  const Engine::Scene* scene = Engine::Scene::Current();
  return scene != nullptr ? scene->FindFirst<T>() : nullptr;
}

}  // namespace

BoardLinks BoardLinks::SceneManagers() {
  BoardLinks links;
  links.shapePlaced = [](const LevelData::Shape& shape, std::optional<CellPos> cell) {
    if (GameManager* gameManager = FindManager<GameManager>()) {
      gameManager->SetShapePlaced(shape, cell);
    }
  };
  links.playSound = [](const std::string& soundId) {
    if (SoundManager* soundManager = FindManager<SoundManager>()) {
      soundManager->Play(soundId);
    }
  };
  links.events = [] { return FindManager<GameEventManager>(); };
  links.takesKeys = [] {
    // Without a popup manager no dialog can hold the keys, so the board takes them.
    const PopupManager* popups = FindManager<PopupManager>();
    return popups == nullptr || popups->ActivePopups().empty();
  };
  links.colorBlindPatterns = [] { return PlayerSettings::ColorPatterns(); };
  return links;
}

}  // namespace Tovrek::Tessary
