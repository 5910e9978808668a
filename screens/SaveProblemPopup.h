#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

// Tells the player that this run cannot keep their progress, and why ("Progress can't be
// saved: ..."). Input: [0] the reason.
class SaveProblemPopup : public Engine::ComponentOf<SaveProblemPopup, Popup> {
public:
  static constexpr const char* MessagePrefix = "Progress can't be saved: ";

  Engine::Handle<Engine::TextLabel> messageText;

protected:
  void OnShowing(const Popup::Values& inData) override;
};

// Watches the save manager and opens the popup the first time this run cannot save; later
// failures are only logged, since the player already knows and the game keeps trying.
class SaveProblemNotice : public Engine::ComponentOf<SaveProblemNotice> {
public:
  std::string popupId = "save_problem";

  void Update() override;

private:
  bool told = false;
};

}  // namespace Tovrek::Tessary
