/*
 * Serves banner, interstitial and reward ads through the local ad network. The base calls the
 * Do... overrides, requests go out built by BuildAdRequest, and the network's answers cross to the
 * main thread through MainThreadStep::Queue and end in the Notify hooks. The banner's state is
 * moved here by hand, with showBannerAd remembering whether a banner is wanted, while the base
 * moves the state of the other two kinds. DoInitialize has to run before any load, since it
 * configures the network and attaches the reward callbacks.
 */
#include "ads/AdMobNetworkHandler.h"

#include <cstdint>
#include <vector>

#include "ads/local/LocalAdNetwork.h"
#include "services/InvokeOnMainThread.h"

namespace Tovrek {

AdMobNetworkHandler::AdMobNetworkHandler() = default;

AdMobNetworkHandler::~AdMobNetworkHandler() {
  // The token goes first, so a step still waiting in the queue finds it expired and is dropped.
  alive.reset();
  DestroyBannerView();
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  if (rewardBasedVideo) {
    rewardBasedVideo.reset();
    LocalRewardVideo::ResetInstance();
  }
  // This handler is the local network's only user: nothing may call back into it any more.
  LocalAdNetwork::Shutdown();
}

void AdMobNetworkHandler::MainThreadStep::Queue(std::function<void(AdMobNetworkHandler&)> step) const {
  // The action owns copies of the token, pointer and step, so it does not need this MainThreadStep
  // to live on. The token is tested before the pointer is used, because the pointer alone cannot
  // tell whether the handler still exists.
  InvokeOnMainThread::Action([token = alive, target = handler, step = std::move(step)](std::any) {
    if (!token.expired()) {
      step(*target);
    }
  });
}

LocalAdSize AdMobNetworkHandler::ToAdSize(BannerSize size) {
  switch (size) {
    case BannerSize::Banner:
      return LocalAdSize::Banner();
    case BannerSize::MediumRectangle:
      return LocalAdSize::MediumRectangle();
    case BannerSize::IABBanner:
      return LocalAdSize::IABBanner();
    case BannerSize::Leaderboard:
      return LocalAdSize::Leaderboard();
    case BannerSize::SmartBanner:
      return LocalAdSize::SmartBanner();
  }
  // Reached only by a value outside the enum, for example one cast from a wrong number.
  return LocalAdSize::Banner();
}

LocalAdPosition AdMobNetworkHandler::ToAdPosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return LocalAdPosition::Top;
    case BannerPosition::TopLeft:
      return LocalAdPosition::TopLeft;
    case BannerPosition::TopRight:
      return LocalAdPosition::TopRight;
    case BannerPosition::Bottom:
      return LocalAdPosition::Bottom;
    case BannerPosition::BottomLeft:
      return LocalAdPosition::BottomLeft;
    case BannerPosition::BottomRight:
      return LocalAdPosition::BottomRight;
  }
  return LocalAdPosition::Bottom;
}

LocalAdRequest AdMobNetworkHandler::BuildAdRequest() const {
  LocalAdRequest::Builder builder;
  for (const std::string& deviceId : Config().DeviceTestIds()) {
    builder.AddTestDevice(deviceId);
  }
  // "npa" set to 1 is AdMob's extra for non-personalised ads. Personalized and Unknown both go out
  // without it.
  if (consentStatus == ConsentType::NonPersonalized) {
    builder.AddExtra("npa", "1");
  }
  if (Config().isChildDirected) {
    builder.TagForChildDirectedTreatment(true);
  }
  return builder.Build();
}

void AdMobNetworkHandler::DoInitialize() {
  Log("Initializing AdMob, App Id: " + AppId());
  const MobileAdsSettings::LocalAdNetworkConfig& local = MobileAdsSettings::Instance().localAdNetwork;
  LocalAdNetwork::Config config;
  config.loadDelaySeconds = local.loadDelaySeconds;
  config.failShare = local.failShare;
  config.failMessage = local.failMessage;
  config.interstitialCloseDelaySeconds = local.interstitialCloseDelaySeconds;
  config.rewardVideoSeconds = local.rewardVideoSeconds;
  config.rewardType = local.rewardType;
  config.rewardAmount = local.rewardAmount;
  LocalAdNetwork::Configure(config);
  LocalAdNetwork::Initialize(AppId());
  // Set before the loads below, because they pass through CheckReady, which refuses everything
  // while this is false.
  isInitialized = true;
  InvokeOnMainThread::CreateInstance();

  if (bannerAdsEnabled) {
    Log("Banner ads enabled, Unit Id: " + BannerAdUnitId());
    // Settled before the load, as OnBannerLoaded reads it to decide whether the finished banner
    // goes on screen.
    showBannerAd = Config().ShowBannerOnStart();
    if (preLoadBannerAds) {
      LoadBannerAd();
    }
  }
  if (interstitialAdsEnabled) {
    Log("Interstitial ads enabled, Unit Id: " + InterstitialAdUnitId());
    if (preLoadInterstitialAds) {
      LoadInterstitialAd();
    }
  }
  if (rewardAdsEnabled) {
    Log("Reward ads enabled, Unit Id: " + RewardAdUnitId());
    rewardBasedVideo = LocalRewardVideo::Instance();
    rewardBasedVideo->OnAdLoaded.Add(OnMainThread([](AdMobNetworkHandler& self) { self.NotifyRewardAdLoaded(); }));
    rewardBasedVideo->OnAdFailedToLoad.Add([queue = Step()](const std::string& message) {
      queue.Queue([message](AdMobNetworkHandler& self) { self.NotifyRewardAdFailedToLoad(message); });
    });
    rewardBasedVideo->OnAdRewarded.Add([queue = Step()](const std::string& type, double amount) {
      queue.Queue([type, amount](AdMobNetworkHandler& self) { self.NotifyRewardAdGranted(type, amount); });
    });
    rewardBasedVideo->OnAdOpening.Add(OnMainThread([](AdMobNetworkHandler& self) { self.NotifyRewardAdShown(); }));
    rewardBasedVideo->OnAdClosed.Add(OnMainThread([](AdMobNetworkHandler& self) {
      // The close is reported first because it takes the state from Shown to None, and
      // LoadRewardAd is refused in any other state.
      self.NotifyRewardAdClosed();
      if (self.preLoadRewardAds) {
        self.LoadRewardAd();
      }
    }));
    if (preLoadRewardAds) {
      LoadRewardAd();
    }
  }
}

void AdMobNetworkHandler::DoLoadBannerAd() {
  if (BannerAdState() == AdState::None) {
    CreateBanner();
  }
}

void AdMobNetworkHandler::CreateBanner() {
  // Notify leaves a banner's state alone, so it is set here, and ahead of the event so that
  // listeners already read Loading.
  SetBannerAdState(AdState::Loading);
  NotifyBannerAdLoading();
  bannerView = LocalBannerView::Create(BannerAdUnitId(), ToAdSize(Config().GetBannerSize()),
                                       ToAdPosition(DoGetBannerPosition()));
  bannerView->OnAdLoaded.Add(OnMainThread([](AdMobNetworkHandler& self) { self.OnBannerLoaded(); }));
  bannerView->OnAdFailedToLoad.Add([queue = Step()](const std::string& message) {
    queue.Queue([message](AdMobNetworkHandler& self) { self.OnBannerFailedToLoad(message); });
  });
  bannerView->LoadAd(BuildAdRequest());
  bannerView->Hide();
}

void AdMobNetworkHandler::OnBannerLoaded() {
  SetBannerAdState(AdState::Loaded);
  NotifyBannerAdLoaded();
  // A show asked for during loading is carried out here. It needs the Loaded state set above, or
  // DoShowBannerAd would not show the view.
  if (showBannerAd && preLoadBannerAds) {
    ShowBannerAd();
  }
}

void AdMobNetworkHandler::OnBannerFailedToLoad(const std::string& message) {
  DestroyBannerView();
  // A banner that was on screen is reported as hidden before the failure is. The None state set
  // next lets a later load or show create a new view.
  if (BannerAdState() == AdState::Shown) {
    NotifyBannerAdHidden();
  }
  SetBannerAdState(AdState::None);
  NotifyBannerAdFailedToLoad(message);
}

void AdMobNetworkHandler::DestroyBannerView() {
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
}

// From Loaded the banner appears at once. From None a load is started, and during Loading only the
// flag is set; in both cases OnBannerLoaded shows the banner later.
void AdMobNetworkHandler::DoShowBannerAd() {
  showBannerAd = true;
  if (BannerAdState() == AdState::Loaded) {
    if (bannerView) {
      bannerView->Show();
    }
    SetBannerAdState(AdState::Shown);
    NotifyBannerAdShown();
  } else if (BannerAdState() == AdState::None) {
    CreateBanner();
  } else {
    Log("DoShowBannerAd: Nothing will happen because BannerAdState is: " + AdStateName(BannerAdState()));
  }
}

// The state goes back to Loaded, not None, because the view is kept and the next show needs no new
// request. During a load, clearing the flag is enough to keep the finished banner hidden.
void AdMobNetworkHandler::DoHideBannerAd() {
  showBannerAd = false;
  if (BannerAdState() == AdState::Shown) {
    if (bannerView) {
      bannerView->Hide();
    }
    SetBannerAdState(AdState::Loaded);
    NotifyBannerAdHidden();
  } else {
    Log("DoHideBannerAd: Nothing will happen because BannerAdState is: " + AdStateName(BannerAdState()));
  }
}

void AdMobNetworkHandler::DoLoadInterstitialAd() {
  // One object serves every load, so the callbacks are attached once; attaching them per load
  // would report each step several times.
  if (!interstitialAd) {
    interstitialAd = LocalInterstitialAd::Create(InterstitialAdUnitId());
    interstitialAd->OnAdLoaded.Add(OnMainThread([](AdMobNetworkHandler& self) { self.NotifyInterstitialAdLoaded(); }));
    interstitialAd->OnAdFailedToLoad.Add([queue = Step()](const std::string& message) {
      queue.Queue([message](AdMobNetworkHandler& self) { self.NotifyInterstitialAdFailedToLoad(message); });
    });
    interstitialAd->OnAdOpening.Add(OnMainThread([](AdMobNetworkHandler& self) { self.NotifyInterstitialAdShown(); }));
    interstitialAd->OnAdClosed.Add(OnMainThread([](AdMobNetworkHandler& self) {
      self.NotifyInterstitialAdClosed();
      if (self.preLoadInterstitialAds) {
        self.LoadInterstitialAd();
      }
    }));
  }
  NotifyInterstitialAdLoading();
  interstitialAd->LoadAd(BuildAdRequest());
}

void AdMobNetworkHandler::DoShowInterstitialAd() {
  // Showing is entered before the network is asked, and Shown follows with its opening callback.
  // IsUp holds from here on, so the other full-screen kind is already refused in between.
  NotifyInterstitialAdShowing();
  if (interstitialAd) {
    interstitialAd->Show();
  }
}

void AdMobNetworkHandler::DoLoadRewardAd() {
  NotifyRewardAdLoading();
  if (rewardBasedVideo) {
    rewardBasedVideo->LoadAd(BuildAdRequest(), RewardAdUnitId());
  }
}

void AdMobNetworkHandler::DoShowRewardAd() {
  NotifyRewardAdShowing();
  if (rewardBasedVideo) {
    rewardBasedVideo->Show();
  }
}

void AdMobNetworkHandler::DoRestartAds() {
  // What was loaded was asked for under the old answer; ask again under the new one. An ad on
  // screen stays there: the next one is requested with the new answer anyway.
  const auto loadedOrLoading = [](AdState state) { return state == AdState::Loaded || state == AdState::Loading; };
  // showBannerAd is not touched in this branch, so a banner waiting to be shown still appears
  // after the reload and a hidden one stays hidden.
  if (bannerAdsEnabled && bannerView && BannerAdState() != AdState::Shown) {
    DestroyBannerView();
    SetBannerAdState(AdState::None);
    CreateBanner();
  } else if (bannerAdsEnabled && bannerView) {
    // The banner on screen is swapped for one under the new answer, shown as soon as it loads.
    DestroyBannerView();
    NotifyBannerAdHidden();
    SetBannerAdState(AdState::None);
    showBannerAd = true;
    CreateBanner();
  }
  // The Do... methods are called directly, because Load refuses a full-screen kind whose state is
  // not None.
  if (interstitialAdsEnabled && interstitialAd && loadedOrLoading(InterstitialAdState())) {
    DoLoadInterstitialAd();
  }
  if (rewardAdsEnabled && rewardBasedVideo && loadedOrLoading(RewardAdState())) {
    DoLoadRewardAd();
  }
}

void AdMobNetworkHandler::DoHandleBackKey() {
  // Showing counts too, since the key can arrive after Show but before the opening callback has
  // run.
  if (interstitialAd && (InterstitialAdState() == AdState::Showing || InterstitialAdState() == AdState::Shown)) {
    interstitialAd->OnBackKey();
  }
  if (rewardBasedVideo && (RewardAdState() == AdState::Showing || RewardAdState() == AdState::Shown)) {
    rewardBasedVideo->OnBackKey();
  }
}

float AdMobNetworkHandler::DoGetBannerHeightInPixels() {
  // Zero means not measured yet. Any other height is kept for the handler's life, so later calls
  // need no view.
  if (bannerHeight != 0) {
    return bannerHeight;
  }
  if (bannerView) {
    bannerHeight = bannerView->GetHeightInPixels();
  } else {
    // Without a banner, a temporary view of the configured size is made just for measuring. It
    // gets no ad request, and neither bannerView nor the banner state changes.
    std::shared_ptr<LocalBannerView> measuring =
        LocalBannerView::Create(BannerAdUnitId(), ToAdSize(Config().GetBannerSize()), LocalAdPosition::Bottom);
    bannerHeight = measuring->GetHeightInPixels();
    measuring->Destroy();
  }
  return bannerHeight;
}

}  // namespace Tovrek
