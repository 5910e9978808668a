#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "services/CurrencyManager.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

// The popup the currency manager opens when a spend fails for lack of money. It says how much is
// missing and, while a rewarded ad is loaded, offers a button that plays one for the currency:
// without a loaded ad the offer (its words, its row and the room for it) is not there at all.
// Input: [0] the currency's CurrencyManager::Settings.
class NotEnoughCurrencyPopup : public Engine::ComponentOf<NotEnoughCurrencyPopup, Popup> {
public:
  Engine::Handle<Engine::TextLabel> titleText;
  Engine::Handle<Engine::TextLabel> messageText;
  Engine::Handle<Engine::TextLabel> rewardAdButtonText;
  Engine::Handle<Engine::SceneObject> rewardAdButton;
  Engine::Handle<Engine::SceneObject> buttonsContainer;
  CurrencyManager::Settings currencySettings;
  // Optional: the panel, `panelHeight` tall with the ad's row and `rewardAdRowHeight` less
  // without it, so no gap is left where the row would be.
  Engine::Handle<Engine::SceneObject> panel;
  float panelHeight = 0;
  float rewardAdRowHeight = 0;

  bool IsRewardAdOffered() const { return rewardAdOffered; }

  // Bound to the rewarded ad button.
  void OnRewardAdButtonClick();
  void OnDestroy() override;

protected:
  void OnShowing(const Popup::Values& inData) override;

private:
  void OnRewardAdLoaded();
  void OnRewardAdClosed();
  void OnRewardAdGranted(const std::string& rewardId, double amount);
  void Unsubscribe();
  void SetRewardAdOffered(bool offered);

  bool rewardAdOffered = false;

  Engine::Action<>::Token rewardAdLoadedToken = 0;
};

}  // namespace Tovrek::Tessary
