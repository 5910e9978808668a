/*
 * Checks how the ads settings are read, once from the packaged assets through the shared instance
 * and once from JSON text into a local object. Both the packaged-data folder and the shared
 * instance outlive a single test, so the first test swaps them in and puts them back. A test log
 * is made first in each test, because warnings are part of what is checked.
 */
#include "ads/MobileAdsSettings.h"

#include <gtest/gtest.h>

#include "engine/io/PackagedData.h"
#include "services/TestLog.h"

using namespace Tovrek;

TEST(MobileAdsSettings, TheShippedSettingsAskForConsentThroughTheLocalNetwork) {
  TestLog log;
  const std::string previous = Engine::PackagedData::Folder();
  Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
  // The reset follows the folder change, so that the next Instance() call has to read the settings
  // from the new folder.
  MobileAdsSettings::Reset();
  const MobileAdsSettings& settings = MobileAdsSettings::Instance();
  EXPECT_TRUE(settings.adsEnabled);
  EXPECT_EQ(settings.consentSetting, MobileAdsSettings::ConsentSetting::RequireOnlyInEEA);
  EXPECT_EQ(settings.SelectedBannerAdNetworkId(), "AdMob");
  EXPECT_EQ(settings.SelectedInterstitialAdNetworkId(), "AdMob");
  EXPECT_EQ(settings.SelectedRewardAdNetworkId(), "AdMob");
  EXPECT_TRUE(settings.regionCheckUrl.empty()) << "so the first start asks for consent";
  EXPECT_FALSE(settings.adMobConfig.AppId().empty());
  EXPECT_GT(settings.localAdNetwork.loadDelaySeconds, 0);
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0)
      << "every value is read as authored";
  MobileAdsSettings::Reset();
  Engine::PackagedData::SetFolder(previous);
}

TEST(MobileAdsSettings, IdsAreTrimmedAndEnumerationsReadByNameOrNumber) {
  TestLog log;
  // One enumeration comes as a number, one as a name and one as a number outside its range.
  // "rewardNetworkId" is left out on purpose, for the reward check below.
  const Engine::JsonParseResult parsed = Engine::JsonNode::Parse(R"({
    "consentSetting": 2,
    "androidSettings": {"bannerNetworkId": "None", "interstitialNetworkId": "AdMob"},
    "adMobConfig": {"androidConfig": {"appId": "  app-1 \n", "bannerSize": "Leaderboard", "bannerPosition": 7}}
  })");
  ASSERT_TRUE(parsed.ok);
  MobileAdsSettings settings;
  settings.FromJson(parsed.root);
  EXPECT_EQ(settings.consentSetting, MobileAdsSettings::ConsentSetting::RequireAll);
  EXPECT_FALSE(settings.AreBannerAdsEnabled());
  EXPECT_TRUE(settings.AreInterstitialAdsEnabled());
  EXPECT_FALSE(settings.AreRewardAdsEnabled()) << "a kind the asset leaves out is off";
  EXPECT_EQ(settings.adMobConfig.AppId(), "app-1");
  EXPECT_EQ(settings.adMobConfig.GetBannerSize(), MobileAdsSettings::AdMobConfig::BannerSize::Leaderboard);
  EXPECT_EQ(settings.adMobConfig.GetBannerPosition(), MobileAdsSettings::BannerPosition::Bottom)
      << "an out-of-range position keeps the default";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "[MobileAdsSettings] The value of \"bannerPosition\""));
}
