#include "screens/NotEnoughCurrencyPopup.h"

#include "engine/Log.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

void NotEnoughCurrencyPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  const auto* settings = inData.empty() ? nullptr : std::any_cast<CurrencyManager::Settings>(&inData[0]);
  if (settings == nullptr) {
    Engine::Log::Error("[NotEnoughCurrencyPopup] The popup needs the currency's settings");
    currencySettings = {};
  } else {
    currencySettings = *settings;
  }
  if (auto* title = titleText.Get()) {
    title->text = currencySettings.popupTitleText;
  }
  if (auto* message = messageText.Get()) {
    message->text = currencySettings.popupMessageText;
  }
  if (auto* caption = rewardAdButtonText.Get()) {
    caption->text = currencySettings.rewardButtonText;
  }
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  const bool offerAd = currencySettings.popupHasRewardAdButton && ads.AreRewardAdsEnabled();
  if (auto* row = buttonsContainer.Get()) {
    row->SetActive(offerAd);
  }
  Engine::SceneObject* button = rewardAdButton.Get();
  if (offerAd) {
    if (button != nullptr) {
      button->SetActive(ads.RewardAdState() == IMobileAdsManager::AdState::Loaded);
    }
    if (rewardAdLoadedToken == 0) {
      Engine::Handle<NotEnoughCurrencyPopup> self(this);
      rewardAdLoadedToken = ads.OnRewardAdLoaded().Add([self] {
        if (NotEnoughCurrencyPopup* popup = self.Get()) {
          popup->OnRewardAdLoaded();
        }
      });
    }
  } else {
    if (button != nullptr) {
      button->SetActive(false);
    }
    Unsubscribe();
  }
}

void NotEnoughCurrencyPopup::Unsubscribe() {
  if (rewardAdLoadedToken != 0) {
    IMobileAdsManager::Current().OnRewardAdLoaded().Remove(rewardAdLoadedToken);
    rewardAdLoadedToken = 0;
  }
}

void NotEnoughCurrencyPopup::OnDestroy() {
  Unsubscribe();
  Popup::OnDestroy();
}

void NotEnoughCurrencyPopup::OnRewardAdLoaded() {
  if (auto* button = rewardAdButton.Get()) {
    button->SetActive(true);
  }
}

void NotEnoughCurrencyPopup::OnRewardAdButtonClick() {
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  if (ads.RewardAdState() == IMobileAdsManager::AdState::Loaded) {
    Engine::Handle<NotEnoughCurrencyPopup> self(this);
    IMobileAdsManager::AdEvent closed;
    closed.Add([self] {
      if (NotEnoughCurrencyPopup* popup = self.Get()) {
        popup->OnRewardAdClosed();
      }
    });
    IMobileAdsManager::RewardAdGrantedEvent granted;
    granted.Add([self](const std::string& rewardId, double amount) {
      if (NotEnoughCurrencyPopup* popup = self.Get()) {
        popup->OnRewardAdGranted(rewardId, amount);
      }
    });
    ads.ShowRewardAd(std::move(closed), std::move(granted));
    Hide(false);
    return;
  }
  if (auto* button = rewardAdButton.Get()) {
    button->SetActive(false);
  }
  Engine::Log::Error("[NotEnoughCurrencyPopup] The reward button was clicked but there is no ad loaded to show.");
}

void NotEnoughCurrencyPopup::OnRewardAdClosed() {
  if (auto* button = rewardAdButton.Get()) {
    button->SetActive(false);
  }
}

void NotEnoughCurrencyPopup::OnRewardAdGranted(const std::string&, double) {
  // The currency's own settings say what a video is worth, not the ad network.
  if (CurrencyManager* currencies = CurrencyManager::Instance()) {
    currencies->Give(currencySettings.rewardCurrencyId, currencySettings.rewardAmount);
  }
  if (currencySettings.showRewardAdGrantedPopup) {
    if (PopupManager* popups = PopupManager::Instance()) {
      popups->Show(currencySettings.rewardAdGrantedPopupId, {std::any(currencySettings.rewardAdGrantedPopupTitle),
                                                             std::any(currencySettings.rewardAdGrantedPopupMessage)});
    }
  }
}

}  // namespace Tovrek::Tessary
