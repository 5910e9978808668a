/*
 * Fills the popup from a copy of the currency's settings and keeps its ad offer in step with the
 * rewarded ad's state. OnShowing takes that copy first, because the texts and later the reward are
 * read from it. SetRewardAdOffered switches the ad row, the button, the message and the panel
 * height together, and the showing, loaded, closed and failed-click paths all go through it. A
 * click hands two callbacks to the ads manager and hides the popup, so the reward is given
 * afterwards, from the settings still kept here.
 */
#include "screens/NotEnoughCurrencyPopup.h"

#include "engine/Log.h"
#include "services/StringTable.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

void NotEnoughCurrencyPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  const auto* settings = inData.empty() ? nullptr : std::any_cast<CurrencyManager::Settings>(&inData[0]);
  // The pointer form of any_cast gives null for a value of another type instead of throwing, so
  // this covers both an empty input and a wrong one. Resetting to defaults keeps an earlier
  // showing's currency from staying in the popup.
  if (settings == nullptr) {
    Engine::Log::Error("[NotEnoughCurrencyPopup] The popup needs the currency's settings");
    currencySettings = {};
  } else {
    currencySettings = *settings;
  }
  if (auto* title = titleText.Get()) {
    title->text = Strings::TextOr(currencySettings.popupTitleText, currencySettings.popupTitleText);
  }
  if (auto* caption = rewardAdButtonText.Get()) {
    // A text that the string table knows is treated as a key and gets the amount as its count; any
    // other text is shown as it was written.
    caption->text = Strings::Has(currencySettings.rewardButtonText)
                        ? Strings::Count(currencySettings.rewardButtonText, currencySettings.rewardAmount)
                        : currencySettings.rewardButtonText;
  }
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  const bool offerAd = currencySettings.popupHasRewardAdButton && ads.AreRewardAdsEnabled();
  // An ad that is enabled but not loaded yet leaves the offer off for now; the subscription below
  // turns it on once the ad arrives.
  SetRewardAdOffered(offerAd && ads.RewardAdState() == IMobileAdsManager::AdState::Loaded);
  if (offerAd) {
    // The token doubles as the "subscribed" flag: showing the popup again while it is nonzero does
    // not add a second handler.
    if (rewardAdLoadedToken == 0) {
      Engine::Handle<NotEnoughCurrencyPopup> self(this);
      rewardAdLoadedToken = ads.OnRewardAdLoaded().Add([self] {
        if (NotEnoughCurrencyPopup* popup = self.Get()) {
          popup->OnRewardAdLoaded();
        }
      });
    }
  } else {
    Unsubscribe();
  }
}

void NotEnoughCurrencyPopup::SetRewardAdOffered(bool offered) {
  rewardAdOffered = offered;
  if (auto* row = buttonsContainer.Get()) {
    row->SetActive(offered);
  }
  if (auto* button = rewardAdButton.Get()) {
    button->SetActive(offered);
  }
  if (auto* message = messageText.Get()) {
    std::string text = currencySettings.popupMessageText;
    const std::string missing = std::to_string(currencySettings.missingAmount);
    if (Strings::Has(text)) {
      text = Strings::Count(text, currencySettings.missingAmount);
    } else {
      // The search resumes after the inserted number, not at its start. With "25" missing, "{0} of
      // {0}" becomes "25 of {0}" and then "25 of 25".
      for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + missing.size())) {
        text.replace(at, 3, missing);
      }
    }
    if (offered && !currencySettings.popupRewardAdMessageText.empty()) {
      // Two sentences side by side, each whole in its own language.
      text += (text.empty() ? "" : " ") +
              Strings::TextOr(currencySettings.popupRewardAdMessageText, currencySettings.popupRewardAdMessageText);
    }
    message->text = text;
  }
  if (auto* box = panel.Get(); box != nullptr && panelHeight > 0) {
    // The height is worked out from the authored full height, not from the current one, so
    // repeated calls do not shrink the panel further: 400 with a row of 90 gives 310 every time. A
    // panelHeight of 0 leaves the size alone.
    box->Node().sizeDelta.y = offered ? panelHeight : panelHeight - rewardAdRowHeight;
  }
}

void NotEnoughCurrencyPopup::Unsubscribe() {
  // Zeroing the token makes a second call do nothing, so both OnShowing and OnDestroy can call
  // this without checking first.
  if (rewardAdLoadedToken != 0) {
    IMobileAdsManager::Current().OnRewardAdLoaded().Remove(rewardAdLoadedToken);
    rewardAdLoadedToken = 0;
  }
}

void NotEnoughCurrencyPopup::OnDestroy() {
  Unsubscribe();
  Popup::OnDestroy();
}

void NotEnoughCurrencyPopup::OnRewardAdLoaded() { SetRewardAdOffered(true); }

void NotEnoughCurrencyPopup::OnRewardAdButtonClick() {
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  // The state is asked again at the click, since the offer only reflects the moment it was last
  // set.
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
  SetRewardAdOffered(false);
  Engine::Log::Error("[NotEnoughCurrencyPopup] The reward button was clicked but there is no ad loaded to show.");
}

void NotEnoughCurrencyPopup::OnRewardAdClosed() { SetRewardAdOffered(false); }

// The currency is given before the confirmation and does not depend on it, so without a popup
// manager only the message is lost.
void NotEnoughCurrencyPopup::OnRewardAdGranted(const std::string&, double) {
  // The currency's own settings say what a video is worth, not the ad network.
  if (CurrencyManager* currencies = CurrencyManager::Instance()) {
    currencies->Give(currencySettings.rewardCurrencyId, currencySettings.rewardAmount);
  }
  if (currencySettings.showRewardAdGrantedPopup) {
    if (PopupManager* popups = PopupManager::Instance()) {
      const std::string& title = currencySettings.rewardAdGrantedPopupTitle;
      const std::string& message = currencySettings.rewardAdGrantedPopupMessage;
      popups->Show(
          currencySettings.rewardAdGrantedPopupId,
          {std::any(Strings::TextOr(title, title)),
           std::any(Strings::Has(message) ? Strings::Count(message, currencySettings.rewardAmount) : message)});
    }
  }
}

}  // namespace Tovrek::Tessary
