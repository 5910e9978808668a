/*
 * Ties one button to three events: a reward ad has loaded, a currency has changed, the button was
 * clicked. Start subscribes to them, and the first two lead to UpdateUI, which decides afresh
 * whether the container is visible. A click hides the container and hands the ads manager a grant
 * callback, which pays out and may open the popup. OnDestroy takes the handlers back by the tokens
 * kept from Start.
 */
#include "ads/RewardAdButton.h"

#include "ads/MobileAdsManager.h"
#include "engine/ui/Button.h"
#include "services/CurrencyManager.h"
#include "ui/PopupManager.h"

namespace Tovrek {

// The subscribed flag and the tokens are left out on purpose: a clone that had them would remove
// the original's handlers when destroyed. A new authored field has to be added to this list, or
// clones get its default.
RewardAdButton::RewardAdButton(const RewardAdButton& other)
    : Engine::ComponentOf<RewardAdButton>(other),
      currencyId(other.currencyId),
      amountToReward(other.amountToReward),
      uiContainer(other.uiContainer),
      testInEditor(other.testInEditor),
      showOnlyWhenCurrencyIsLow(other.showOnlyWhenCurrencyIsLow),
      currencyShowTheshold(other.currencyShowTheshold),
      showRewardGrantedPopup(other.showRewardGrantedPopup),
      rewardGrantedPopupId(other.rewardGrantedPopupId),
      rewardGrantedPopupTitle(other.rewardGrantedPopupTitle),
      rewardGrantedPopupMessage(other.rewardGrantedPopupMessage) {}

void RewardAdButton::Start() {
  if (Engine::SceneObject* container = uiContainer.Get()) {
    container->SetActive(false);
  }
  MobileAdsManager* ads = MobileAdsManager::Instance();
  if (ads == nullptr || !ads->AreRewardAdsEnabled()) {
    return;  // no reward videos in this game: the button stays hidden for good
  }
  UpdateUI();
  // The handlers hold a handle instead of a bare pointer, so an event that arrives after the
  // component is gone finds null and does nothing.
  Engine::Handle<RewardAdButton> self(this);
  rewardLoadedToken = ads->OnRewardAdLoaded().Add([self] {
    if (RewardAdButton* button = self.Get()) {
      button->UpdateUI();
    }
  });
  if (CurrencyManager* currencies = CurrencyManager::Instance()) {
    currencyToken = currencies->OnCurrencyChanged.Add([self](const std::string& changed) {
      if (RewardAdButton* button = self.Get()) {
        button->OnCurrencyChanged(changed);
      }
    });
  }
  if (auto* button = GetComponent<Engine::Button>()) {
    clickToken = button->onClick.Add([self] {
      if (RewardAdButton* target = self.Get()) {
        target->OnClicked();
      }
    });
  }
  // Set only once the subscriptions are made. When Start leaves early, OnDestroy sees false and
  // has nothing to undo.
  subscribed = true;
}

void RewardAdButton::OnDestroy() {
  if (!subscribed) {
    return;
  }
  subscribed = false;
  if (MobileAdsManager::Exists()) {
    MobileAdsManager::Instance()->OnRewardAdLoaded().Remove(rewardLoadedToken);
  }
  if (CurrencyManager::Exists()) {
    CurrencyManager::Instance()->OnCurrencyChanged.Remove(currencyToken);
  }
  if (auto* button = GetComponent<Engine::Button>()) {
    button->onClick.Remove(clickToken);
  }
}

void RewardAdButton::UpdateUI() {
  bool mayShow = !showOnlyWhenCurrencyIsLow;
  if (!mayShow) {
    CurrencyManager* currencies = CurrencyManager::Instance();
    // The threshold itself counts as low: with a threshold of 100, an amount of 100 shows the
    // button and 101 hides it.
    mayShow = currencies != nullptr && currencies->GetAmount(currencyId) <= currencyShowTheshold;
  }
  MobileAdsManager* ads = MobileAdsManager::Instance();
  const bool show = mayShow && ads != nullptr && ads->RewardAdState() == MobileAdsManager::AdState::Loaded;
  if (Engine::SceneObject* container = uiContainer.Get()) {
    container->SetActive(show);
  }
}

void RewardAdButton::OnCurrencyChanged(const std::string& changedCurrencyId) {
  if (changedCurrencyId == currencyId) {
    UpdateUI();
  }
}

void RewardAdButton::OnClicked() {
  // Hidden before the video is asked for, so it can't be pressed twice for one ad. It comes back
  // when a later UpdateUI finds an ad loaded.
  if (Engine::SceneObject* container = uiContainer.Get()) {
    container->SetActive(false);
  }
  MobileAdsManager* ads = MobileAdsManager::Instance();
  if (ads == nullptr) {
    return;
  }
  Engine::Handle<RewardAdButton> self(this);
  MobileAdsManager::RewardAdGrantedEvent granted;
  // The payout goes through this button, so the button has to exist still when the grant arrives.
  granted.Add([self](const std::string& id, double amount) {
    if (RewardAdButton* button = self.Get()) {
      button->OnRewardAdGranted(id, amount);
    }
  });
  ads->ShowRewardAd(MobileAdsManager::AdEvent{}, granted);
}

void RewardAdButton::OnRewardAdGranted(const std::string& /*id*/, double /*amount*/) {
  // The authored amount counts, whatever the network reports.
  if (CurrencyManager* currencies = CurrencyManager::Instance()) {
    currencies->Give(currencyId, amountToReward);
  }
  if (showRewardGrantedPopup) {
    if (PopupManager* popups = PopupManager::Instance()) {
      // The order matters: RewardAdGrantedPopup reads the title at index 0 and the message at
      // index 1.
      popups->Show(rewardGrantedPopupId, {std::any(rewardGrantedPopupTitle), std::any(rewardGrantedPopupMessage)});
    }
  }
}

}  // namespace Tovrek
