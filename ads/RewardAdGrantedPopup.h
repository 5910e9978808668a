#pragma once

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek {

// Tells the player what a watched reward video gave them: [title, message].
class RewardAdGrantedPopup : public Engine::ComponentOf<RewardAdGrantedPopup, Popup> {
public:
  Engine::Handle<Engine::TextLabel> titleText;
  Engine::Handle<Engine::TextLabel> messageText;

  // What OnShowing does with its data, for the popup's view and the tests.
  void Fill(const Values& inData);

protected:
  void OnShowing(const Values& inData) override;
};

}  // namespace Tovrek
