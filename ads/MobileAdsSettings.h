#pragma once

#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "services/SingletonSettingsAsset.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

// How the game advertises (assets/settings/MobileAdsSettings.json): the master switch, when the
// player must be asked for consent, which network serves each ad kind and each network's ids.
// Only the Android values are read; the iOS ones travel in the asset for a later port.
class MobileAdsSettings : public SingletonSettingsAsset<MobileAdsSettings> {
public:
  static constexpr const char* DisabledNetworkId = "None";
  static constexpr const char* AdMobNetworkId = "AdMob";
  static constexpr const char* OrvaneAdsNetworkId = "OrvaneAds";
  static const std::vector<std::string> NetworkIds;

  using BannerPosition = IMobileAdsManager::BannerPosition;

  enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };

  struct PlatformSettings {
    std::string bannerNetworkId = DisabledNetworkId;
    std::string interstitialNetworkId = DisabledNetworkId;
    std::string rewardNetworkId = DisabledNetworkId;
    void FromJson(const Engine::JsonNode& node);
  };

  struct AdMobConfig {
    struct Config {
      enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
      std::string appId;
      std::string bannerUnitId;
      std::string interstitialUnitId;
      std::string rewardUnitId;
      bool showBannerOnStart = false;
      std::vector<std::string> deviceTestIds;
      BannerSize bannerSize = BannerSize::Banner;
      BannerPosition bannerPosition = BannerPosition::Bottom;
      void FromJson(const Engine::JsonNode& node);
    };
    using BannerSize = Config::BannerSize;

    Config androidConfig;
    Config iosConfig;
    bool isChildDirected = false;

    // Ids are typed by hand into the asset; stray spaces would make every request fail.
    std::string AppId() const;
    std::string BannerPlacementId() const;
    std::string InterstitialPlacementId() const;
    std::string RewardPlacementId() const;
    bool ShowBannerOnStart() const;
    BannerSize GetBannerSize() const;
    BannerPosition GetBannerPosition() const;
    const std::vector<std::string>& DeviceTestIds() const;
    void FromJson(const Engine::JsonNode& node);
  };

  struct OrvaneAdsConfig {
    struct Config {
      std::string gameId;
      std::string bannerPlacement;
      std::string interstitialPlacement;
      std::string rewardPlacement;
      bool showBannerOnAppStart = false;
      BannerPosition bannerPosition = BannerPosition::Bottom;
      void FromJson(const Engine::JsonNode& node);
    };
    Config androidConfig;
    Config iosConfig;
    bool enableTestAds = false;

    std::string GameId() const;
    std::string BannerPlacement() const;
    std::string InterstitialPlacement() const;
    std::string RewardPlacement() const;
    bool ShowBannerOnAppStart() const;
    BannerPosition GetBannerPosition() const;
    void FromJson(const Engine::JsonNode& node);
  };

  // The game's own stand-in for an ad network: how long its loads take, how often they fail, and
  // how long its full-screen ads stay up.
  struct LocalAdNetworkConfig {
    float loadDelaySeconds = 1;
    float failShare = 0;  // 0 … 1
    std::string failMessage = "No fill from the local test network";
    float interstitialCloseDelaySeconds = 3;
    float rewardVideoSeconds = 5;
    std::string rewardType = "coins";
    double rewardAmount = 1;
    void FromJson(const Engine::JsonNode& node);
  };

  bool adsEnabled = false;
  ConsentSetting consentSetting = ConsentSetting::RequireOnlyInEEA;
  PlatformSettings androidSettings;
  PlatformSettings iosSettings;
  AdMobConfig adMobConfig;
  OrvaneAdsConfig orvaneAdsConfig;
  // The ad service's public configuration endpoint that tells whether a request comes from the
  // EEA; empty means there is none to ask, which counts as a failed check.
  std::string regionCheckUrl;
  static constexpr float DefaultRegionCheckTimeoutSeconds = 10;
  // A web request without a time limit could wait for ever; 0 or less counts as unset.
  float regionCheckTimeoutSeconds = DefaultRegionCheckTimeoutSeconds;
  LocalAdNetworkConfig localAdNetwork;

  const PlatformSettings& CurrentPlatformSettings() const { return ReturnPlatformValue(androidSettings, iosSettings); }
  bool AreBannerAdsEnabled() const { return SelectedBannerAdNetworkId() != DisabledNetworkId; }
  bool AreInterstitialAdsEnabled() const { return SelectedInterstitialAdNetworkId() != DisabledNetworkId; }
  bool AreRewardAdsEnabled() const { return SelectedRewardAdNetworkId() != DisabledNetworkId; }
  const std::string& SelectedBannerAdNetworkId() const { return CurrentPlatformSettings().bannerNetworkId; }
  const std::string& SelectedInterstitialAdNetworkId() const { return CurrentPlatformSettings().interstitialNetworkId; }
  const std::string& SelectedRewardAdNetworkId() const { return CurrentPlatformSettings().rewardNetworkId; }

  void FromJson(const Engine::JsonNode& node);

  static std::string ConsentSettingName(ConsentSetting setting);

private:
  // The game ships for Android.
  template <class T>
  static const T& ReturnPlatformValue(const T& androidValue, const T& /*iosValue*/) {
    return androidValue;
  }
};

}  // namespace Tovrek
