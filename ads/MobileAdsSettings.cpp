/*
 * Fills the advertising settings from a JSON tree and answers which AdMob and OrvaneAds values
 * apply to the running platform. The top-level FromJson hands each nested section to the struct
 * that owns it, and enumerated fields go through ReadEnum, which maps a number or a name onto a
 * value by its place in a name table. The getters pick a platform's config through
 * ReturnPlatformValue at each call and keep no cached result, so they return bare defaults until
 * FromJson has run. AdMob ids are trimmed when they are asked for, so the stored fields keep the
 * authored text.
 */
#include "ads/MobileAdsSettings.h"

#include <array>
#include <cctype>

#include "engine/Log.h"

namespace Tovrek {

// Built during static initialisation, so an initialiser of a static object in another source file
// may still see it empty.
const std::vector<std::string> MobileAdsSettings::NetworkIds = {DisabledNetworkId, AdMobNetworkId, OrvaneAdsNetworkId};

namespace {

// Moves two indices inwards over whitespace and copies what lies between: " ab " gives begin 1 and
// end 3, hence "ab". For text of blanks alone begin stops at end, and substr at the text's own
// length is still valid and yields an empty string.
std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // The cast matters because isspace is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) {
    ++begin;
  }
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) {
    --end;
  }
  return text.substr(begin, end - begin);
}

// Enumerations are authored either as their number or as their name ("Bottom"); anything else
// keeps the default, with a warning so a typo in the asset does not go unnoticed.
template <class E, std::size_t N>
void ReadEnum(const Engine::JsonNode& node, std::string_view key, E& field, const std::array<const char*, N>& names) {
  const Engine::JsonNode value = node[key];
  // An absent setting is normal, so the field keeps its value without a warning.
  if (value.IsEmpty()) {
    return;
  }
  // The range check comes before the cast so that a field never holds a value without a name. With
  // six names 5 is accepted, while 6 falls through to the warning.
  if (const std::optional<int> number = value.Int(); number && *number >= 0 && *number < static_cast<int>(N)) {
    field = static_cast<E>(*number);
    return;
  }
  if (const std::optional<std::string> text = value.String()) {
    for (std::size_t i = 0; i < N; ++i) {
      // The match is exact, including case: "Bottom" is found at index 3 and stored as value 3,
      // but "bottom" ends in the warning.
      if (*text == names[i]) {
        field = static_cast<E>(i);
        return;
      }
    }
  }
  Engine::Log::Warning("[MobileAdsSettings] The value of \"" + std::string(key) + "\" is not one of its choices (" +
                       value.Text() + "), keeping the default");
}

// The order in these tables is data: an entry's index is cast straight to the enumeration, so each
// table must follow its enumeration's values from 0 without gaps.
constexpr std::array<const char*, 6> BannerPositionNames = {"Top",    "TopLeft",    "TopRight",
                                                            "Bottom", "BottomLeft", "BottomRight"};
constexpr std::array<const char*, 5> BannerSizeNames = {"Banner", "MediumRectangle", "IABBanner", "Leaderboard",
                                                        "SmartBanner"};
constexpr std::array<const char*, 3> ConsentSettingNames = {"NotRequired", "RequireOnlyInEEA", "RequireAll"};

}  // namespace

// The ids are not checked against NetworkIds here. The enabled tests compare them with "None"
// alone, so any other text, even "none", counts as a chosen network.
void MobileAdsSettings::PlatformSettings::FromJson(const Engine::JsonNode& node) {
  node.ReadInto("bannerNetworkId", bannerNetworkId);
  node.ReadInto("interstitialNetworkId", interstitialNetworkId);
  node.ReadInto("rewardNetworkId", rewardNetworkId);
}

void MobileAdsSettings::AdMobConfig::Config::FromJson(const Engine::JsonNode& node) {
  node.ReadInto("appId", appId);
  node.ReadInto("bannerUnitId", bannerUnitId);
  node.ReadInto("interstitialUnitId", interstitialUnitId);
  node.ReadInto("rewardUnitId", rewardUnitId);
  node.ReadInto("showBannerOnStart", showBannerOnStart);
  if (node["deviceTestIds"].IsArray()) {
    // An authored array replaces the list instead of adding to it, so reading twice leaves no
    // duplicates and an empty array clears it. Entries that are not strings are skipped.
    deviceTestIds.clear();
    for (const Engine::JsonNode& id : node["deviceTestIds"].Elements()) {
      if (id.IsString()) {
        deviceTestIds.push_back(id.Text());
      }
    }
  }
  ReadEnum(node, "bannerSize", bannerSize, BannerSizeNames);
  ReadEnum(node, "bannerPosition", bannerPosition, BannerPositionNames);
}

std::string MobileAdsSettings::AdMobConfig::AppId() const {
  return Trim(ReturnPlatformValue(androidConfig, iosConfig).appId);
}
std::string MobileAdsSettings::AdMobConfig::BannerPlacementId() const {
  return Trim(ReturnPlatformValue(androidConfig, iosConfig).bannerUnitId);
}
std::string MobileAdsSettings::AdMobConfig::InterstitialPlacementId() const {
  return Trim(ReturnPlatformValue(androidConfig, iosConfig).interstitialUnitId);
}
std::string MobileAdsSettings::AdMobConfig::RewardPlacementId() const {
  return Trim(ReturnPlatformValue(androidConfig, iosConfig).rewardUnitId);
}
bool MobileAdsSettings::AdMobConfig::ShowBannerOnStart() const {
  return ReturnPlatformValue(androidConfig, iosConfig).showBannerOnStart;
}
MobileAdsSettings::AdMobConfig::BannerSize MobileAdsSettings::AdMobConfig::GetBannerSize() const {
  return ReturnPlatformValue(androidConfig, iosConfig).bannerSize;
}
MobileAdsSettings::BannerPosition MobileAdsSettings::AdMobConfig::GetBannerPosition() const {
  return ReturnPlatformValue(androidConfig, iosConfig).bannerPosition;
}
const std::vector<std::string>& MobileAdsSettings::AdMobConfig::DeviceTestIds() const {
  // Hands out a reference into the config; reading the settings again can invalidate iterators and
  // element references taken from it.
  return ReturnPlatformValue(androidConfig, iosConfig).deviceTestIds;
}

void MobileAdsSettings::AdMobConfig::FromJson(const Engine::JsonNode& node) {
  androidConfig.FromJson(node["androidConfig"]);
  iosConfig.FromJson(node["iosConfig"]);
  node.ReadInto("isChildDirected", isChildDirected);
}

void MobileAdsSettings::OrvaneAdsConfig::Config::FromJson(const Engine::JsonNode& node) {
  node.ReadInto("gameId", gameId);
  node.ReadInto("bannerPlacement", bannerPlacement);
  node.ReadInto("interstitialPlacement", interstitialPlacement);
  node.ReadInto("rewardPlacement", rewardPlacement);
  node.ReadInto("showBannerOnAppStart", showBannerOnAppStart);
  ReadEnum(node, "bannerPosition", bannerPosition, BannerPositionNames);
}

std::string MobileAdsSettings::OrvaneAdsConfig::GameId() const {
  // This id and the placements below come back exactly as stored, without the trimming the AdMob
  // ids get.
  return ReturnPlatformValue(androidConfig, iosConfig).gameId;
}
std::string MobileAdsSettings::OrvaneAdsConfig::BannerPlacement() const {
  return ReturnPlatformValue(androidConfig, iosConfig).bannerPlacement;
}
std::string MobileAdsSettings::OrvaneAdsConfig::InterstitialPlacement() const {
  return ReturnPlatformValue(androidConfig, iosConfig).interstitialPlacement;
}
std::string MobileAdsSettings::OrvaneAdsConfig::RewardPlacement() const {
  return ReturnPlatformValue(androidConfig, iosConfig).rewardPlacement;
}
bool MobileAdsSettings::OrvaneAdsConfig::ShowBannerOnAppStart() const {
  return ReturnPlatformValue(androidConfig, iosConfig).showBannerOnAppStart;
}
MobileAdsSettings::BannerPosition MobileAdsSettings::OrvaneAdsConfig::GetBannerPosition() const {
  return ReturnPlatformValue(androidConfig, iosConfig).bannerPosition;
}

void MobileAdsSettings::OrvaneAdsConfig::FromJson(const Engine::JsonNode& node) {
  androidConfig.FromJson(node["androidConfig"]);
  iosConfig.FromJson(node["iosConfig"]);
  node.ReadInto("enableTestAds", enableTestAds);
}

void MobileAdsSettings::LocalAdNetworkConfig::FromJson(const Engine::JsonNode& node) {
  node.ReadInto("loadDelaySeconds", loadDelaySeconds);
  // Stored without a range check at this point, so a share outside 0 to 1 would reach the code
  // that uses it.
  node.ReadInto("failShare", failShare);
  node.ReadInto("failMessage", failMessage);
  node.ReadInto("interstitialCloseDelaySeconds", interstitialCloseDelaySeconds);
  node.ReadInto("rewardVideoSeconds", rewardVideoSeconds);
  node.ReadInto("rewardType", rewardType);
  node.ReadInto("rewardAmount", rewardAmount);
}

void MobileAdsSettings::FromJson(const Engine::JsonNode& node) {
  node.ReadInto("adsEnabled", adsEnabled);
  ReadEnum(node, "consentSetting", consentSetting, ConsentSettingNames);
  androidSettings.FromJson(node["androidSettings"]);
  iosSettings.FromJson(node["iosSettings"]);
  adMobConfig.FromJson(node["adMobConfig"]);
  orvaneAdsConfig.FromJson(node["orvaneAdsConfig"]);
  node.ReadInto("regionCheckUrl", regionCheckUrl);
  // A value of 0 or less is kept as read, not replaced here by the default of 10.
  node.ReadInto("regionCheckTimeoutSeconds", regionCheckTimeoutSeconds);
  localAdNetwork.FromJson(node["localAdNetwork"]);
}

std::string MobileAdsSettings::ConsentSettingName(ConsentSetting setting) {
  const auto index = static_cast<std::size_t>(setting);
  // The cast to an unsigned index lets one comparison catch negative values as well as large ones.
  // Value 1 gives "RequireOnlyInEEA", while 7 has no name and gives "7".
  return index < ConsentSettingNames.size() ? ConsentSettingNames[index] : std::to_string(index);
}

}  // namespace Tovrek
