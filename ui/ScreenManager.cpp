/*
 * Moves between registered screens by id and routes the system back key. Navigation ends in the
 * private Show, which hides the current screen, records it on the stack for forward moves, raises
 * the switching event, shows the new screen and then raises the showing event. Start has to run
 * first, since it initializes the screens and shows the home screen.
 */
#include "ui/ScreenManager.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"

namespace Tovrek {

std::string ScreenManager::CurrentScreenId() const {
  const Screen* screen = currentScreen.Get();
  return screen != nullptr ? screen->Id() : std::string();
}

void ScreenManager::Start() {
  backStack.clear();
  for (const auto& handle : screens) {
    Screen* screen = handle.Get();
    if (screen == nullptr) {
      continue;
    }
    if (screen->Owner()->GetComponent<Engine::FadeGroup>() == nullptr) {
      screen->Owner()->AddComponent<Engine::FadeGroup>();
    }
    screen->Initialize();
    screen->Owner()->SetActive(true);
    screen->Hide(false, true);
  }
  // On the first run no screen is current, so this puts nothing on the back stack.
  Show(homeScreenId, false, true);
}

void ScreenManager::Update() {
  if (Engine::Device::BackKeyWentDown()) {
    OnBackKey();
  }
}

void ScreenManager::OnBackKey() {
  // A full-screen ad lies over everything, popups included; the game beneath must not move.
  if (IMobileAdsManager::Current().TryHandleBackKey()) {
    return;
  }
  // Looked up without the singleton's warning: a scene without popups is fine.
  PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
  if (popups == nullptr) {
    if (Engine::Scene* scene = Engine::Scene::Current()) {
      popups = scene->FindFirst<PopupManager>();
    }
  }
  if (popups != nullptr && popups->CloseActivePopup()) {
    return;
  }
  if (CurrentScreenId() == homeScreenId) {
    Engine::Device::RequestQuit();
    return;
  }
  Back();
}

// Dead handles are skipped, and with duplicate ids the first in the list wins.
Screen* ScreenManager::GetScreenById(const std::string& screenId) const {
  for (const auto& handle : screens) {
    if (Screen* screen = handle.Get(); screen != nullptr && screen->Id() == screenId) {
      return screen;
    }
  }
  Engine::Log::Error("[ScreenTransitionController] No Screen exists with the id " + screenId);
  return nullptr;
}

void ScreenManager::Show(const std::string& screenId) {
  if (screenId == CurrentScreenId()) {
    return;
  }
  Show(screenId, false, false);
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
  // Looked up before anything changes, so an unknown id leaves the current screen and the stack
  // untouched.
  Screen* screen = GetScreenById(screenId);
  if (screen == nullptr) {
    Engine::Log::Error("[ScreenController] Could not find screen with the given screenId: " + screenId);
    return;
  }
  if (Screen* current = currentScreen.Get()) {
    const std::string currentId = current->Id();
    current->Hide(back, immediate);
    if (!back) {
      backStack.push_back(currentId);
    }
    // currentScreen is not updated yet, so a handler that reads CurrentScreenId() here still gets
    // the screen being left.
    if (!onSwitchingScreens.Empty()) {
      onSwitchingScreens.Invoke(currentId, screenId);
    }
  }
  screen->Show(back, immediate);
  currentScreen = screen;
  if (!onShowingScreen.Empty()) {
    onShowingScreen.Invoke(screenId);
  }
}

void ScreenManager::Back() {
  if (backStack.empty()) {
    Engine::Log::Warning("[ScreenController] There is no screen on the back stack to go back to.");
    return;
  }
  // Copied because pop_back destroys the string. The back flag keeps the left screen off the
  // stack: with "item" current, [main, shop] becomes [main] and "shop" is shown.
  const std::string screenId = backStack.back();
  backStack.pop_back();
  Show(screenId, true, false);
}

void ScreenManager::BackTo(const std::string& screenId) {
  // With [main, shop, item] on the stack, BackTo("shop") drops "item", then Back() pops "shop" and
  // shows it, leaving [main].
  while (!backStack.empty()) {
    if (backStack.back() == screenId) {
      Back();
      return;
    }
    backStack.pop_back();
  }
  Home();
}

void ScreenManager::Home() {
  if (CurrentScreenId() == homeScreenId) {
    return;
  }
  Show(homeScreenId, true, false);
  ClearBackStack();
}

}  // namespace Tovrek
