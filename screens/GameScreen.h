#pragma once

#include <any>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "engine/Handle.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

// The screen ("game") that holds the board and the hint and reset buttons. The board is built
// once and set up again for every level that starts and for every reset.
class GameScreen : public Engine::ComponentOf<GameScreen, Screen> {
public:
  Engine::Handle<GameArea> gameArea;

  void Initialize() override;
  // Bound to the hint and reset buttons.
  void OnHintClicked();
  void OnResetClicked();
  void OnLevelStarted(const std::string& eventId, const std::vector<std::any>& data);

private:
  void SetupGameArea();
};

}  // namespace Tovrek::Tessary
