#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Handle.h"
#include "services/SingletonComponent.h"
#include "ui/Screen.h"

namespace Tovrek {

// Switches between the game's screens by id, keeps the ids of the screens left by forward
// navigation on a back stack, and answers the system back key: an open popup first, then one
// step back, and on the home screen a request to quit.
class ScreenManager : public Engine::ComponentOf<ScreenManager, SingletonComponent<ScreenManager>> {
public:
  std::string homeScreenId = "main";
  std::vector<Engine::Handle<Screen>> screens;

  // (fromScreenId, toScreenId); not raised by the first switch, which has no screen to leave.
  using SwitchingAction = Engine::Action<const std::string&, const std::string&>;
  using ShowingAction = Engine::Action<const std::string&>;
  SwitchingAction& OnSwitchingScreens() { return onSwitchingScreens; }
  ShowingAction& OnShowingScreen() { return onShowingScreen; }

  const std::string& HomeScreenId() const { return homeScreenId; }
  // "" before the first screen is shown.
  std::string CurrentScreenId() const;
  const std::vector<std::string>& BackStack() const { return backStack; }

  void Start() override;
  void Update() override;

  // Forward navigation; nothing happens when the screen is already current.
  void Show(const std::string& screenId);
  void Back();
  // Back to the screen, dropping everything above it on the stack; home when it is not there.
  void BackTo(const std::string& screenId);
  void Home();

private:
  void ClearBackStack() { backStack.clear(); }
  Screen* GetScreenById(const std::string& screenId) const;
  void Show(const std::string& screenId, bool back, bool immediate);
  void OnBackKey();

  std::vector<std::string> backStack;
  Engine::Handle<Screen> currentScreen;
  SwitchingAction onSwitchingScreens;
  ShowingAction onShowingScreen;
};

}  // namespace Tovrek
