#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Tovrek {

// Sits on a "watch a video for coins" button: shows the button only while a reward video is
// ready (and, if asked, only while the player is short of the currency), plays the video when
// pressed, gives the authored amount when the network grants the reward, and can then open a
// popup saying so.
class RewardAdButton : public Engine::ComponentOf<RewardAdButton> {
public:
  std::string currencyId;
  int amountToReward = 0;
  Engine::Handle<Engine::SceneObject> uiContainer;
  bool testInEditor = false;
  bool showOnlyWhenCurrencyIsLow = false;
  int currencyShowTheshold = 0;
  bool showRewardGrantedPopup = false;
  std::string rewardGrantedPopupId;
  std::string rewardGrantedPopupTitle;
  std::string rewardGrantedPopupMessage;

  RewardAdButton() = default;
  // A clone has the authored values and subscribes on its own start.
  RewardAdButton(const RewardAdButton& other);

  void Start() override;
  void OnDestroy() override;

  // Hooks for the button's view and for tests; the button's own click calls OnClicked.
  void UpdateUI();
  void OnClicked();

private:
  void OnCurrencyChanged(const std::string& changedCurrencyId);
  void OnRewardAdGranted(const std::string& id, double amount);

  bool subscribed = false;
  std::uint64_t rewardLoadedToken = 0;
  std::uint64_t currencyToken = 0;
  std::uint64_t clickToken = 0;
};

}  // namespace Tovrek
