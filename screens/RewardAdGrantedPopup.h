#pragma once

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

// Confirms a granted reward video. Input: [0] the title, [1] the message (strings).
class RewardAdGrantedPopup : public Engine::ComponentOf<RewardAdGrantedPopup, Popup> {
public:
  Engine::Handle<Engine::TextLabel> titleText;
  Engine::Handle<Engine::TextLabel> messageText;

protected:
  void OnShowing(const Popup::Values& inData) override;
};

}  // namespace Tovrek::Tessary
