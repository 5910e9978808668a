#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "ui/ClickableListItem.h"
#include "ui/ProgressBar.h"

namespace Tovrek::Tessary {

class PackInfo;

// One pack on the bundle screen: its name and description, how hard its levels are (easiest to
// hardest), and either its progress or its lock with the coin price and whether the player's
// coins already reach it.
class PackListItem : public Engine::ComponentOf<PackListItem, ClickableListItem> {
public:
  Engine::Handle<Engine::TextLabel> nameText;
  Engine::Handle<Engine::TextLabel> descriptionText;
  Engine::Handle<ProgressBar> progressBarContainer;
  Engine::Handle<Engine::TextLabel> progressText;
  Engine::Handle<Engine::SceneObject> lockedContainer;
  Engine::Handle<Engine::SceneObject> coinsLockedContainer;
  Engine::Handle<Engine::TextLabel> coinsAmountText;
  Engine::Handle<Engine::TextLabel> difficultyText;
  Engine::Handle<Engine::TextLabel> affordText;
  Engine::Color affordableColor = Engine::Color::White();
  Engine::Color unaffordableColor = Engine::Color::White();

  void Setup(PackInfo& packInfo);
};

}  // namespace Tovrek::Tessary
