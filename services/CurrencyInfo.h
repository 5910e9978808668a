#pragma once

#include <string>

#include "engine/io/Json.h"

namespace Tovrek {

// What a currency's not-enough-currency popup shows, and what its rewarded ad grants. The
// currency manager hands this object, as the popup's only input value, to the popup that opens
// when a spend fails for lack of money; the popup reads the fields.
struct CurrencySettings {
  bool showNotEnoughCurrencyPopup = false;
  std::string notEnoughCurrencyPopupId;
  std::string popupTitleText;
  // The popup's texts are keys of the string tables, or texts of their own where no table has
  // them. The message's {count} (in a text of its own also "{0}") stands for the amount missing;
  // in the reward button and the granted message, {count} is the reward amount.
  std::string popupMessageText;
  // Added to the message while a rewarded ad is offered (one has loaded).
  std::string popupRewardAdMessageText;
  bool popupHasRewardAdButton = false;
  std::string rewardButtonText;
  std::string rewardCurrencyId;
  int rewardAmount = 0;
  bool showRewardAdGrantedPopup = false;
  std::string rewardAdGrantedPopupId;
  std::string rewardAdGrantedPopupTitle;
  std::string rewardAdGrantedPopupMessage;
  // Not authored: the spend that failed fills it in on the popup's copy.
  int missingAmount = 0;

  // Fields the node lacks, or holds with the wrong type, keep their defaults.
  void FromJson(const Engine::JsonNode& node) {
    node.ReadInto("showNotEnoughCurrencyPopup", showNotEnoughCurrencyPopup);
    node.ReadInto("notEnoughCurrencyPopupId", notEnoughCurrencyPopupId);
    node.ReadInto("popupTitleText", popupTitleText);
    node.ReadInto("popupMessageText", popupMessageText);
    node.ReadInto("popupRewardAdMessageText", popupRewardAdMessageText);
    node.ReadInto("popupHasRewardAdButton", popupHasRewardAdButton);
    node.ReadInto("rewardButtonText", rewardButtonText);
    node.ReadInto("rewardCurrencyId", rewardCurrencyId);
    node.ReadInto("rewardAmount", rewardAmount);
    node.ReadInto("showRewardAdGrantedPopup", showRewardAdGrantedPopup);
    node.ReadInto("rewardAdGrantedPopupId", rewardAdGrantedPopupId);
    node.ReadInto("rewardAdGrantedPopupTitle", rewardAdGrantedPopupTitle);
    node.ReadInto("rewardAdGrantedPopupMessage", rewardAdGrantedPopupMessage);
  }
};

// One currency of the game, as authored: its id ("coins"), the balance a new player starts with
// and its popup settings.
struct CurrencyInfo {
  std::string id;
  int startingAmount = 0;
  CurrencySettings settings;

  void FromJson(const Engine::JsonNode& node) {
    node.ReadInto("id", id);
    node.ReadInto("startingAmount", startingAmount);
    settings.FromJson(node["settings"]);
  }
};

}  // namespace Tovrek
