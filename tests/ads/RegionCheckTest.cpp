/*
 * Runs the ads manager against a small HTTP server on this machine and checks what it makes of the
 * region reply: start the ads, ask for consent or skip the check. The fixture builds the scene but
 * runs no frames after adding the manager, so a test can still change the settings before the
 * check begins. From then on a test drives frames and follows the progress through log lines.
 * Tests that need several checks replace the manager and clear the log each time.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "AdsTestSupport.h"
#include "LocalHttpServer.h"
#include "ads/MobileAdsManager.h"
#include "ads/local/LocalAdNetwork.h"
#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;
using AdState = IMobileAdsManager::AdState;

namespace {

class RegionCheckTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The server is on this machine; a proxy from the environment must not be asked instead.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    // Programs differ in which spelling of this variable they read, so both are set. The last
    // argument overwrites a value that is already there.
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    UseNetworks("AdMob", "AdMob", "AdMob");
    Settings().consentSetting = MobileAdsSettings::ConsentSetting::RequireOnlyInEEA;
    Settings().regionCheckTimeoutSeconds = 5;

    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::Scene::Build build;
    consentPopup = SceneObject::Create("consent", canvas)->AddComponent<Popup>();
    auto* popups = SceneObject::Create("popups")->AddComponent<PopupManager>();
    // The id here has to match the manager's consentPopupId, as that is how the manager's request
    // reaches this popup.
    popups->popupInfos = {{"consent", consentPopup}};
    manager = SceneObject::Create("ads")->AddComponent<MobileAdsManager>();
    // These fields are set after the component is added but before the first frame, which is early
    // enough for the manager to use them.
    manager->showConsentPopup = true;
    manager->consentPopupId = "consent";
  }
  // Runs the frames until the region check has an answer.
  void RunCheck() {
    // The wait looks through the whole log, so a location line left from an earlier check would
    // end it at once; tests that check repeatedly clear the log first. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    ASSERT_TRUE(PumpUntil([&] { return log.Has(LogLevel::Info, "[MobileAdsManager] User location: "); }, 3000))
        << "the check ends within its timeout";
  }

  Popup* consentPopup = nullptr;
  // Tests that loop over cases destroy this manager and store a new one here, so the pointer is
  // valid only until its owner is destroyed.
  MobileAdsManager* manager = nullptr;
};

}  // namespace

TEST_F(RegionCheckTest, OutsideTheEEAAdsStartWithoutAsking) {
  LocalHttpServer server(200, R"({"is_request_in_eea_or_unknown": false})");
  ASSERT_TRUE(server.Ok());
  Settings().regionCheckUrl = server.Url();
  RunCheck();
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[MobileAdsManager] User consent is unknown and the consent setting is "
                      "\"require only in EEA\", checking is user is in EEA now..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] User location: NotInEEA"));
  EXPECT_EQ(manager->GetUserLocation(), MobileAdsManager::UserLocation::NotInEEA);
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(consentPopup->CurrentState(), Popup::State::Hidden) << "nobody is asked";
  // Skipping the question does not count as an answer: the status stays Unknown although the ads
  // are running.
  EXPECT_EQ(manager->ConsentStatus(), ConsentType::Unknown);
  ASSERT_TRUE(PumpUntil([&] { return manager->RewardAdState() == AdState::Loaded; }));
}

TEST_F(RegionCheckTest, InsideTheEEAOrWhenTheCheckFailsConsentIsAskedAndNoAdRunsUntilGiven) {
  struct Case {
    const char* name;
    int status;  // 0: nothing listens
    std::string body;
    std::string location;
    std::string logged;  // the error line, or empty
  };
  // The status outranks the body: the 500 reply says false, yet the location must be Unknown and
  // not NotInEEA. For the closed port only the start of the error is compared. An empty last field
  // means that no error line is looked for, not that the log must have none.
  const std::vector<Case> cases = {
      {"in the EEA", 200, R"({"is_request_in_eea_or_unknown": true})", "InEEA", ""},
      {"server error", 500, R"({"is_request_in_eea_or_unknown": false})", "Unknown",
       "Error when checking users location, error: HTTP status 500"},
      {"closed port", 0, "", "Unknown", "Error when checking users location, error: "},
      {"not JSON", 200, "<html>hello</html>", "Unknown", "Could not parse response, invalid or unexpected format"},
      {"wrong type", 200, R"({"is_request_in_eea_or_unknown": "no"})", "Unknown",
       "Could not parse response, invalid or unexpected format"},
      {"not an object", 200, R"([false])", "Unknown", "Could not parse response, invalid or unexpected format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended with ad requests on record, which would spoil the check below that
    // none were sent before consent.
    LocalAdNetwork::Shutdown();
    log.lines.clear();
    std::unique_ptr<LocalHttpServer> server;
    if (c.status != 0) {
      server = std::make_unique<LocalHttpServer>(c.status, c.body);
      ASSERT_TRUE(server->Ok());
      Settings().regionCheckUrl = server->Url();
    } else {
      Settings().regionCheckUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
    }
    // A fresh manager per case: the check runs once, when the manager starts.
    if (manager != nullptr) {
      SceneObject::Destroy(manager->Owner());
      Frame();
    }
    // The popup is shared by all cases. Left open by the previous one, it would satisfy the "popup
    // opened" check below without the new manager doing anything.
    if (consentPopup->CurrentState() != Popup::State::Hidden) {
      consentPopup->Hide(true);
      PumpFor(0.2f);
    }
    manager = SceneObject::Create("ads")->AddComponent<MobileAdsManager>();
    manager->showConsentPopup = true;
    manager->consentPopupId = "consent";
    RunCheck();
    EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] User location: " + c.location));
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Has(LogLevel::Error, "[MobileAdsManager] " + c.logged));
    }
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "[MobileAdsManager] Consent is required and has not been given, ads will "
                        "not be initialized or requested"));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_NE(consentPopup->CurrentState(), Popup::State::Hidden) << "the consent popup opened";
    EXPECT_FALSE(manager->ShowInterstitialAd());
    // A missing request cannot be waited for, so some frames are run to give a wrong one time to
    // show up.
    PumpFor(0.2f);
    EXPECT_TRUE(LocalAdNetwork::Requests().empty()) << "no ad is asked for without consent";

    manager->SetConsentStatus(ConsentType::NonPersonalized);
    // No frame runs between the two calls, so giving consent has to initialize the manager
    // directly.
    EXPECT_TRUE(manager->IsInitialized());
    ASSERT_TRUE(PumpUntil([&] { return manager->RewardAdState() == AdState::Loaded; }));
    // Without this check the loop below would also pass on an empty list.
    EXPECT_FALSE(LocalAdNetwork::Requests().empty());
    for (const auto& sent : LocalAdNetwork::Requests()) {
      // Non-personalized consent has to reach each recorded request, whatever its kind; only the
      // presence of the extra is checked, not its value.
      EXPECT_TRUE(sent.request.HasExtra("npa")) << sent.kind;
    }
  }
}

// As shipped: no address to ask. The player is asked instead, and a normal start logs no error.
TEST_F(RegionCheckTest, WithoutAnAddressTheCheckCountsAsFailedWithoutAnError) {
  Settings().regionCheckUrl = "";
  RunCheck();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] No region check address is set in the ads settings"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
  // The result is the same as after a failed request, Unknown and therefore asking; only the log
  // tells the two apart.
  EXPECT_EQ(manager->GetUserLocation(), MobileAdsManager::UserLocation::Unknown);
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_NE(consentPopup->CurrentState(), Popup::State::Hidden);
}

TEST_F(RegionCheckTest, WithAdsSwitchedOffThereIsNoCheck) {
  // The manager already exists but has not run a frame, so it still sees the ads as switched off
  // when it starts.
  Settings().adsEnabled = false;
  Settings().regionCheckUrl = "";
  PumpFor(0.2f);
  EXPECT_FALSE(log.Has(LogLevel::Info, "checking is user is in EEA"));
  EXPECT_FALSE(log.Has(LogLevel::Info, "[MobileAdsManager] User location: "));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] Ads are not enabled in settings"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(consentPopup->CurrentState(), Popup::State::Hidden) << "no consent is asked for ads that never run";
}

// The web library reads a zero time limit as none at all, and a negative one as a bad argument.
TEST_F(RegionCheckTest, ATimeoutOfZeroOrLessWaitsTheDefaultTimeInstead) {
  LocalHttpServer server(200, R"({"is_request_in_eea_or_unknown": false})");
  ASSERT_TRUE(server.Ok());
  Settings().regionCheckUrl = server.Url();
  // Zero, a plain negative and a negative so small that rounding to whole seconds would turn it
  // into zero all have to take the default.
  for (const float timeout : {0.0f, -1.0f, -0.001f}) {
    SCOPED_TRACE(timeout);
    LocalAdNetwork::Shutdown();
    log.lines.clear();
    Settings().regionCheckTimeoutSeconds = timeout;
    SceneObject::Destroy(manager->Owner());
    Frame();
    // The popup fields keep their defaults here, since a NotInEEA answer leads to no question.
    manager = SceneObject::Create("ads")->AddComponent<MobileAdsManager>();
    RunCheck();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MobileAdsManager] The region check timeout is "));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "using the default of 10 seconds instead"));
    EXPECT_EQ(manager->GetUserLocation(), MobileAdsManager::UserLocation::NotInEEA);
    EXPECT_TRUE(manager->IsInitialized());
  }
}
