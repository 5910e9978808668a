#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "services/CurrencyManager.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

// The popup the currency manager opens when a spend fails for lack of money. It shows the texts
// of the currency's settings and, when rewarded ads are on, a button that plays one for the
// currency. Input: [0] the currency's CurrencyManager::Settings.
class NotEnoughCurrencyPopup : public Engine::ComponentOf<NotEnoughCurrencyPopup, Popup> {
public:
  Engine::Handle<Engine::TextLabel> titleText;
  Engine::Handle<Engine::TextLabel> messageText;
  Engine::Handle<Engine::TextLabel> rewardAdButtonText;
  Engine::Handle<Engine::SceneObject> rewardAdButton;
  Engine::Handle<Engine::SceneObject> buttonsContainer;
  CurrencyManager::Settings currencySettings;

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

  Engine::Action<>::Token rewardAdLoadedToken = 0;
};

}  // namespace Tovrek::Tessary
