/*
 * Exercises screen switching by stepping a scene in quarter-second frames while tests call the
 * manager, press the back key or click a button. Results gather in shared fixture state: screens
 * write show and hide requests to a journal, transition events append letters per screen, and
 * switch events are stored as from-to pairs. The screens and manager have to be built before the
 * first frame, because the manager does its starting hide and show in that frame. The same fixture
 * also carries the tests for banner requests, safe-area insets and the back button's fade.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "services/TestLog.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"
#include "ui/Screen.h"
#include "ui/ScreenBackButton.h"
#include "ui/ScreenManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using Strings = std::vector<std::string>;

namespace {

// A quarter is exact in binary, so four frames add up to precisely the one-second transitions that
// Build sets up.
constexpr float Step = 0.25f;

// Ads whose answers a test sets; registered for the test's lifetime.
class FakeAds : public IMobileAdsManager {
public:
  // Registration is tied to the object's lifetime. A test declares the fake as a local, so it is
  // unregistered when the test body ends, before the fixture's scene is torn down.
  FakeAds() { Register(this); }
  ~FakeAds() override { Unregister(this); }
  // Registration hands out this object's address. A copy would unregister itself on destruction
  // without having been registered.
  FakeAds(const FakeAds&) = delete;
  FakeAds& operator=(const FakeAds&) = delete;

  bool initialized = false;
  // Independent of initialized: a test can report banners as enabled before Initialize runs, or
  // switch them off afterwards.
  bool bannerEnabled = true;
  float bannerHeight = 0;
  BannerPosition position = BannerPosition::Bottom;
  // Keeps the order of requests as well as their number, so a show followed by a hide reads
  // {"show", "hide"}.
  Strings bannerCalls;

  void Initialize() {
    // The flag is set before the event is raised, so a handler that asks IsInitialized gets true.
    initialized = true;
    onInitialized.Invoke();
  }

  bool IsInitialized() const override { return initialized; }
  AdEvent& OnInitialized() override { return onInitialized; }
  bool AreBannerAdsEnabled() const override { return bannerEnabled; }
  bool AreInterstitialAdsEnabled() const override { return false; }
  bool AreRewardAdsEnabled() const override { return false; }
  void ShowBannerAd() override { bannerCalls.push_back("show"); }
  void HideBannerAd() override { bannerCalls.push_back("hide"); }
  float GetBannerHeightInPixels() const override { return bannerHeight; }
  BannerPosition GetBannerPosition() const override { return position; }
  bool ShowInterstitialAd() override { return false; }
  AdState RewardAdState() const override { return AdState::None; }
  AdEvent& OnRewardAdLoaded() override { return onRewardAdLoaded; }
  bool ShowRewardAd(AdEvent, RewardAdGrantedEvent) override { return false; }

private:
  AdEvent onInitialized;
  AdEvent onRewardAdLoaded;
};

// Keeps a journal of how it was shown and hidden, shared by every screen of a test.
class JournalScreen : public ComponentOf<JournalScreen, Screen> {
public:
  // Points at the fixture's list. Null is allowed and turns recording off while the screen keeps
  // working.
  Strings* journal = nullptr;
  int initializations = 0;

  // Counts calls and nothing more, whereas Show and Hide pass on to Screen so that the actual
  // transition runs.
  void Initialize() override { ++initializations; }
  void Show(bool back, bool immediate) override {
    // Recorded before the base call, so the journal holds the order of requests regardless of what
    // the base class triggers in turn.
    Record("show", back, immediate);
    Screen::Show(back, immediate);
  }
  void Hide(bool back, bool immediate) override {
    Record("hide", back, immediate);
    Screen::Hide(back, immediate);
  }

private:
  void Record(const std::string& what, bool back, bool immediate) {
    if (journal != nullptr) {
      // The suffixes are independent: back=false, immediate=true gives "hide main now", and
      // back=true, immediate=false gives "hide game back". The tests compare these strings
      // literally, spaces included.
      journal->push_back(what + " " + id + (back ? " back" : "") + (immediate ? " now" : ""));
    }
  }
};

class ScreenManagerTest : public ::testing::Test {
protected:
  // Time and Device hold static state shared by the whole test program, so it is reset here. The
  // scene is a member and therefore already exists when the canvas is created.
  void SetUp() override {
    Time::Reset();
    // At this size and density one canvas unit is one pixel, which is why the swipe tests can
    // expect offsets of exactly 1080.
    Device::SetScreen({1080, 1920}, 160);
    Device::SetSafeArea({});
    Device::ResetQuit();
    Device::BeginFrameKeys();
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The inset test changes the screen size and safe area, and the back-key test requests a quit.
    // Restoring them keeps that state from leaking into tests outside this fixture.
    Device::SetScreen({1080, 1920}, 160);
    Device::SetSafeArea({});
    Device::ResetQuit();
    Device::BeginFrameKeys();
  }

  // Builds the game's four screens with the given transition on both sides, and the manager.
  void Build(Screen::TransitionInfo::Type type = Screen::TransitionInfo::Type::Fade, bool animate = true) {
    Scene::Build build;
    for (const char* id : {"main", "bundles", "pack_levels", "game"}) {
      SceneObject* object = SceneObject::Create(std::string(id) + "_screen", canvas);
      // Filling the canvas gives the screen the full 1080 width, the distance a swipe covers.
      object->Node().Stretch();
      auto* screen = object->AddComponent<JournalScreen>();
      screen->id = id;
      screen->journal = &journal;
      // Pointers, not copies, so that the loop body changes the screen's own settings on both
      // sides.
      for (Screen::TransitionInfo* info : {&screen->showTransition, &screen->hideTransition}) {
        info->animate = animate;
        info->animationType = type;
        info->animationDuration = 1;
      }
      // The handlers run long after this loop, so each captures its own copy of the id.
      const std::string name = id;
      // Letters build up in order: "HSH" means the starting hide, then a show, then a hide. The
      // immediate hide at start counts too.
      screen->showTransition.onTransition.Add([this, name] { transitions[name] += "S"; });
      screen->hideTransition.onTransition.Add([this, name] { transitions[name] += "H"; });
      screens[id] = screen;
    }
    SceneObject* managerObject = SceneObject::Create("screens");
    manager = managerObject->AddComponent<ScreenManager>();
    // Goes through the ids again instead of the map, which would yield them alphabetically:
    // bundles, game, main, pack_levels. The start test expects the hides in the order given here.
    for (const char* id : {"main", "bundles", "pack_levels", "game"}) {
      manager->screens.emplace_back(screens[id]);
    }
    manager->OnSwitchingScreens().Add(
        [this](const std::string& from, const std::string& to) { switches.push_back(from + ">" + to); });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(Step);
    }
  }
  // The back key goes down in the next frame.
  void PressBack() {
    // Clearing before and after the press confines the key to a single frame; otherwise later
    // frames could read it again. The call also advances transitions by a quarter second.
    Device::BeginFrameKeys();
    Device::PressKey("escape");
    Frames(1);
    Device::BeginFrameKeys();
  }
  // Works for ids that Build created. An unknown id would make the map insert a null pointer,
  // which is then dereferenced. The same holds for X.
  FadeGroup& Group(const std::string& id) { return *screens[id]->Owner()->GetComponent<FadeGroup>(); }
  float X(const std::string& id) { return screens[id]->Owner()->Node().anchoredPosition.x; }

  // Declared before the scene, so it is constructed first and destroyed last and can still take
  // messages while the scene goes away.
  TestLog log;
  Scene scene;
  SceneObject* canvas = nullptr;
  ScreenManager* manager = nullptr;
  // Borrowed pointers: the components belong to their scene objects and dangle once those are
  // destroyed.
  std::map<std::string, JournalScreen*> screens;
  std::map<std::string, std::string> transitions;
  Strings journal;
  Strings switches;
};

}  // namespace

TEST_F(ScreenManagerTest, StartHidesEveryScreenAtOnceAndShowsHome) {
  Build();
  EXPECT_EQ(manager->CurrentScreenId(), "");
  // The starting hides and the first show happen in this frame, not in Build, which is why the
  // current id was still empty above.
  Frames(1);
  EXPECT_EQ(manager->CurrentScreenId(), "main");
  EXPECT_EQ(journal,
            (Strings{"hide main now", "hide bundles now", "hide pack_levels now", "hide game now", "show main now"}));
  for (const char* id : {"bundles", "pack_levels", "game"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(screens[id]->initializations, 1);
    EXPECT_EQ(transitions[id], "H") << "the immediate hide raises the transition event too";
    EXPECT_FLOAT_EQ(Group(id).alpha, 0) << "hidden in the same frame";
    EXPECT_FALSE(Group(id).interactable);
    EXPECT_FALSE(Group(id).blocksInput);
  }
  EXPECT_EQ(transitions["main"], "HS");
  EXPECT_TRUE(manager->BackStack().empty());
  EXPECT_TRUE(switches.empty()) << "the first switch leaves no screen";
  Frames(1);
  EXPECT_FLOAT_EQ(Group("main").alpha, 1);
  EXPECT_TRUE(Group("main").interactable);
}

TEST_F(ScreenManagerTest, ForwardToTheGameAndBackKeyAllTheWayHomeThenQuit) {
  Build();
  Frames(1);
  // Three switches with no frame between them: a switch does not wait for the previous transition.
  // The stack collects the screens left behind, oldest first, without the current one.
  manager->Show("bundles");
  manager->Show("pack_levels");
  manager->Show("game");
  EXPECT_EQ(manager->BackStack(), (Strings{"main", "bundles", "pack_levels"}));
  EXPECT_EQ(switches, (Strings{"main>bundles", "bundles>pack_levels", "pack_levels>game"}));
  Frames(4);

  journal.clear();
  PressBack();
  EXPECT_EQ(manager->CurrentScreenId(), "pack_levels");
  EXPECT_EQ(journal, (Strings{"hide game back", "show pack_levels back"}));
  // PressBack runs one frame, so these presses arrive a quarter of the way into one-second
  // transitions and still count. The path is pack_levels, bundles, main.
  PressBack();
  PressBack();
  EXPECT_EQ(manager->CurrentScreenId(), "main");
  EXPECT_TRUE(manager->BackStack().empty()) << "back switches push nothing";
  EXPECT_FALSE(Device::QuitRequested());
  PressBack();
  EXPECT_TRUE(Device::QuitRequested()) << "the back key on the home screen quits";
  EXPECT_EQ(manager->CurrentScreenId(), "main");
  // The key on the home screen takes a different route from calling Back with an empty stack,
  // which logs a warning.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ScreenManagerTest, ShowOfTheCurrentScreenDoesNothing) {
  Build();
  Frames(1);
  manager->Show("bundles");
  // Clearing after the first Show means that whatever is recorded from here on comes from the
  // repeated call.
  journal.clear();
  transitions.clear();
  switches.clear();
  int showing = 0;
  manager->OnShowingScreen().Add([&](const std::string&) { ++showing; });
  manager->Show("bundles");
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(transitions.empty());
  EXPECT_TRUE(switches.empty());
  EXPECT_EQ(showing, 0);
  // Had the repeated call been treated as a switch, "bundles" would have been pushed as well.
  EXPECT_EQ(manager->BackStack(), Strings{"main"});
}

TEST_F(ScreenManagerTest, BackToHomeAndTheirEdges) {
  Build();
  Frames(1);
  // Leaves the stack at main, bundles, pack_levels and an empty journal, so the next call is
  // judged on its own.
  auto toGame = [&] {
    manager->Show("bundles");
    manager->Show("pack_levels");
    manager->Show("game");
    journal.clear();
  };
  toGame();
  // Drops pack_levels from the stack without showing it: one hide and one show, however many
  // entries are skipped. The target itself leaves the stack too, since it is now current.
  manager->BackTo("bundles");
  EXPECT_EQ(manager->CurrentScreenId(), "bundles");
  EXPECT_EQ(journal, (Strings{"hide game back", "show bundles back"}));
  EXPECT_EQ(manager->BackStack(), Strings{"main"});

  manager->Show("pack_levels");
  manager->Show("game");
  journal.clear();
  // "settings" is not on the stack, so the search empties it and ends at home, still flagged as a
  // back switch.
  manager->BackTo("settings");
  EXPECT_EQ(manager->CurrentScreenId(), "main") << "no match: home";
  EXPECT_EQ(journal, (Strings{"hide game back", "show main back"}));
  EXPECT_TRUE(manager->BackStack().empty());

  journal.clear();
  // The stack is empty and the fallback is the current screen, so even the id of an existing
  // screen leads nowhere.
  manager->BackTo("game");
  EXPECT_TRUE(journal.empty()) << "already home: nothing to show";

  toGame();
  manager->Home();
  EXPECT_EQ(journal, (Strings{"hide game back", "show main back"}));
  EXPECT_TRUE(manager->BackStack().empty());
  journal.clear();
  manager->Home();
  EXPECT_TRUE(journal.empty());
}

TEST_F(ScreenManagerTest, UnknownIdsLogBothErrorsAndChangeNothing) {
  Build();
  Frames(1);
  // Moving off home first gives the stack an entry, so an unwanted push or pop by the failing call
  // would show.
  manager->Show("bundles");
  switches.clear();
  journal.clear();
  manager->Show("shop");
  EXPECT_EQ(log.Count(LogLevel::Error, "[ScreenTransitionController] No Screen exists with the id shop"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ScreenController] Could not find screen with the given screenId: shop"), 1);
  EXPECT_EQ(manager->CurrentScreenId(), "bundles");
  EXPECT_EQ(manager->BackStack(), Strings{"main"});
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(switches.empty());
}

TEST_F(ScreenManagerTest, BackWithAnEmptyStackWarns) {
  Build();
  Frames(1);
  manager->Back();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ScreenController] There is no screen on the back stack to go back to."), 1);
  EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, BackKeyGoesToAnOpenPopupFirst) {
  Build();
  Popup* popup = nullptr;
  PopupManager* popups = nullptr;
  {
    // The inner block ends this build scope before the first frame runs, so the popup and its
    // manager start together with the screens.
    Scene::Build build;
    SceneObject* popupObject = SceneObject::Create("popup", canvas);
    popup = popupObject->AddComponent<Popup>();
    popup->animDuration = 0.5f;
    popups = SceneObject::Create("popups")->AddComponent<PopupManager>();
    popups->popupInfos = {{"settings", popup}};
  }
  Frames(1);
  manager->Show("bundles");
  Frames(4);

  // Taking the key and acting on it are separate: the popup refuses to close, yet the press must
  // not reach the screens behind it.
  popup->canAndroidBackClosePopup = false;
  popups->Show("settings");
  PressBack();
  EXPECT_EQ(manager->CurrentScreenId(), "bundles") << "a popup that may not close still takes the key";
  EXPECT_EQ(popup->CurrentState(), Popup::State::Showing);

  popup->canAndroidBackClosePopup = true;
  PressBack();
  EXPECT_EQ(popup->CurrentState(), Popup::State::Hidding);
  EXPECT_EQ(manager->CurrentScreenId(), "bundles");
  // Sent in the frame right after the one that began the close; by then the popup no longer holds
  // the key back.
  PressBack();
  EXPECT_EQ(manager->CurrentScreenId(), "main") << "with the popup gone the key navigates";
}

TEST_F(ScreenManagerTest, SwipesMoveForwardToTheLeftAndBackToTheRight) {
  Build(Screen::TransitionInfo::Type::Swipe);
  Frames(2);
  const float w = 1080;
  // No frame runs before the next checks, so Show itself has to place both screens. Otherwise the
  // incoming one would flash at its resting position.
  manager->Show("bundles");
  EXPECT_FLOAT_EQ(X("main"), 0) << "first-frame values at once";
  EXPECT_FLOAT_EQ(X("bundles"), w);
  EXPECT_FLOAT_EQ(Group("bundles").alpha, 1) << "both screens are visible while they move";
  EXPECT_FLOAT_EQ(Group("main").alpha, 1);
  // Half a second of one: main has gone from 0 to -540 and bundles from 1080 to 540, so they stay
  // edge to edge.
  Frames(2);
  EXPECT_FLOAT_EQ(X("main"), -w / 2);
  EXPECT_FLOAT_EQ(X("bundles"), w / 2);
  Frames(2);
  EXPECT_FLOAT_EQ(X("main"), -w);
  EXPECT_FLOAT_EQ(X("bundles"), 0);
  EXPECT_FLOAT_EQ(Group("main").alpha, 0) << "the screen that left is invisible";
  EXPECT_FALSE(Group("main").blocksInput);
  EXPECT_TRUE(Group("bundles").interactable);

  manager->Back();
  EXPECT_FLOAT_EQ(X("main"), -w) << "coming back from the left";
  EXPECT_FLOAT_EQ(X("bundles"), 0);
  Frames(4);
  EXPECT_FLOAT_EQ(X("main"), 0);
  EXPECT_FLOAT_EQ(X("bundles"), w) << "leaving to the right";
  // Start hide, start show, hidden on the way forward, shown on the way back.
  EXPECT_EQ(transitions["main"], "HSHS");
  EXPECT_EQ(transitions["bundles"], "HSH");
}

// A screen that is a narrow column in the middle of its area slides by the whole area, so that it
// starts and ends out of sight rather than beside the middle.
TEST_F(ScreenManagerTest, ANarrowScreenSlidesByTheWholeWidthOfItsArea) {
  Build(Screen::TransitionInfo::Type::Swipe);
  UINode& column = screens["bundles"]->Owner()->Node();
  // Equal anchors make sizeDelta.x the actual width, 400. Shifted by that alone, the column would
  // span 200 to 600 from the middle and still show inside the edge at 540; shifted by 1080 it is
  // clear of it.
  column.anchorMin.x = column.anchorMax.x = 0.5f;
  column.sizeDelta.x = 400;
  Frames(2);
  manager->Show("bundles");
  EXPECT_FLOAT_EQ(X("bundles"), 1080);
  Frames(4);
  EXPECT_FLOAT_EQ(X("bundles"), 0);
  manager->Back();
  Frames(4);
  EXPECT_FLOAT_EQ(X("bundles"), 1080) << "gone to the right, past the edge";
}

TEST_F(ScreenManagerTest, FadeShowsAndHidesAndUnanimatedSwitchesAreAtOnce) {
  Build();
  Frames(2);
  manager->Show("game");
  EXPECT_FLOAT_EQ(Group("game").alpha, 0);
  EXPECT_FLOAT_EQ(Group("main").alpha, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(Group("game").alpha, 0.5f);
  EXPECT_FLOAT_EQ(Group("main").alpha, 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(Group("game").alpha, 1);
  EXPECT_FLOAT_EQ(Group("main").alpha, 0);
  EXPECT_FALSE(Group("main").interactable);

  // Going back uses main's show and game's hide settings, so both screens have to be changed. No
  // frame runs after Back: the end values must be in place when it returns.
  for (const char* id : {"main", "game"}) {
    screens[id]->showTransition.animate = false;
    screens[id]->hideTransition.animate = false;
  }
  manager->Back();
  EXPECT_FLOAT_EQ(Group("main").alpha, 1);
  EXPECT_TRUE(Group("main").interactable);
  EXPECT_FLOAT_EQ(Group("game").alpha, 0);
  EXPECT_FALSE(Group("game").blocksInput);
  EXPECT_EQ(transitions["game"], "HSH");
}

TEST_F(ScreenManagerTest, BannerFollowsTheScreenOnceAdsAreInitialised) {
  FakeAds ads;
  Build();
  // Just this screen asks for a banner, so entering it leads to a show and leaving it to a hide.
  screens["game"]->adjustForBannerAd = true;
  Frames(1);
  manager->Show("game");
  EXPECT_TRUE(ads.bannerCalls.empty()) << "nothing to ask before ads are initialised";
  ads.Initialize();
  EXPECT_EQ(ads.bannerCalls, Strings{"show"}) << "the shown screen heard the initialisation";
  manager->Back();
  EXPECT_EQ(ads.bannerCalls, (Strings{"show", "hide"}));
  ads.bannerEnabled = false;
  manager->Show("bundles");
  EXPECT_EQ(ads.bannerCalls.size(), 2u) << "banners switched off: no requests";
}

TEST_F(ScreenManagerTest, SafeAreaAndBannerInsetTheNode) {
  FakeAds ads;
  // In pixels. The screen set up below has two pixels per canvas unit, so the banner takes 50
  // units.
  ads.bannerHeight = 100;
  // A screen twice the reference size, with a 120 px notch band and a 60 px band at the bottom.
  Device::SetScreen({2160, 3840}, 320);
  // The rectangle starts 60 px above the bottom and is 3660 px high, leaving 120 px at the top.
  // Halved to canvas units, the insets are 30 and 60.
  Device::SetSafeArea({0, 60, 2160, 3840 - 60 - 120});
  struct Case {
    bool safeArea;
    bool banner;
    IMobileAdsManager::BannerPosition position;
    float top;     // offset of the upper edge (negative moves it down)
    float bottom;  // offset of the lower edge
  };
  using Position = IMobileAdsManager::BannerPosition;
  // Insets on the same edge add up: bottom 30 + 50 = 80, top 60 + 50 = 110. A position outside the
  // enum adds no banner inset but still resets both offsets to 0, while with both switches off the
  // original 7 stays.
  const Case cases[] = {
      {true, false, Position::Bottom, -60, 30},      {true, true, Position::Bottom, -60, 80},
      {true, true, Position::TopRight, -110, 30},    {false, true, Position::BottomLeft, 0, 50},
      {false, true, static_cast<Position>(9), 0, 0}, {false, false, Position::Bottom, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.safeArea) + std::to_string(c.banner) + std::to_string(static_cast<int>(c.position)));
    SceneObject* object = SceneObject::Create("panel", canvas);
    object->Node().Stretch();
    // Non-zero starting offsets show that the adjuster replaces the vertical values, giving -60
    // and not -53, and leaves the horizontal ones as they were.
    object->Node().SetOffsetMax({3, 7});
    object->Node().SetOffsetMin({5, 7});
    auto* adjuster = object->AddComponent<AdjustUINodeForSafeArea>();
    adjuster->adjustForSafeArea = c.safeArea;
    adjuster->adjustForBannerAd = c.banner;
    ads.position = c.position;
    // Called directly, without a frame and without initialising the ads: the enabled flag and the
    // height are enough for the inset.
    adjuster->AdjustScreen();
    EXPECT_FLOAT_EQ(object->Node().OffsetMax().y, c.top);
    EXPECT_FLOAT_EQ(object->Node().OffsetMin().y, c.bottom);
    EXPECT_FLOAT_EQ(object->Node().OffsetMax().x, 3) << "the sides are left alone";
    EXPECT_FLOAT_EQ(object->Node().OffsetMin().x, 5);
    SceneObject::Destroy(object);
  }
}

TEST_F(ScreenManagerTest, BannerInsetWaitsForTheAdsToInitialise) {
  FakeAds ads;
  ads.bannerHeight = 150;
  SceneObject* object = SceneObject::Create("panel", canvas);
  object->Node().Stretch();
  auto* adjuster = object->AddComponent<AdjustUINodeForSafeArea>();
  adjuster->adjustForBannerAd = true;
  ads.bannerEnabled = false;  // as before initialisation: no banner is known yet
  Frames(1);
  EXPECT_FLOAT_EQ(object->Node().OffsetMin().y, 0);
  ads.bannerEnabled = true;
  // The event alone brings the inset, with no further frame. One pixel is one unit here, so 150 px
  // give 150.
  ads.Initialize();
  EXPECT_FLOAT_EQ(object->Node().OffsetMin().y, 150);
  EXPECT_TRUE(ads.OnInitialized().Empty()) << "the handler removed itself";
}

TEST_F(ScreenManagerTest, BackButtonFadesInAwayFromHomeAndOutOnReturn) {
  Build();
  SceneObject* buttonObject = SceneObject::Create("back_button", canvas);
  auto* button = buttonObject->AddComponent<Button>();
  buttonObject->AddComponent<ScreenBackButton>()->fadeDuration = 1;
  Frames(1);
  FadeGroup& group = *buttonObject->GetComponent<FadeGroup>();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  // The handler works even while the button is faded out; at home the click ends in the same
  // warning as a direct Back.
  button->onClick.Invoke();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ScreenController] There is no screen on the back stack to go back to."), 1);

  manager->Show("bundles");
  Frames(4);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  manager->Show("pack_levels");
  Frames(1);
  EXPECT_FLOAT_EQ(group.alpha, 1) << "between two inner screens nothing changes";
  // Two clicks in a row without a frame walk from pack_levels through bundles to main.
  button->onClick.Invoke();
  button->onClick.Invoke();
  EXPECT_EQ(manager->CurrentScreenId(), "main");
  Frames(4);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(group.interactable) << "only the alpha is faded";
}

TEST_F(ScreenManagerTest, AScreenOnItsWayOutIsSeenButTakesNoInput) {
  for (const auto type : {Screen::TransitionInfo::Type::Fade, Screen::TransitionInfo::Type::Swipe}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Both rounds share one fixture, so the second builds anew on the same canvas after the
    // cleanup at the end of the loop.
    Build(type);
    Frames(2);
    manager->Show("bundles");
    Frames(1);
    EXPECT_GT(Group("main").alpha, 0) << "still seen while it leaves";
    EXPECT_FALSE(Group("main").interactable);
    EXPECT_FALSE(Group("main").blocksInput) << "taps go through the screen that is leaving";
    EXPECT_TRUE(Group("bundles").interactable) << "the screen coming in takes input at once";
    EXPECT_TRUE(Group("bundles").blocksInput);
    // One of four frames has passed, so both transitions are turned round partway. Input has to
    // follow the new direction at once, not when the fade or swipe ends.
    manager->Back();  // switched back mid-transition: the screen coming back takes input again
    EXPECT_TRUE(Group("main").interactable);
    EXPECT_TRUE(Group("main").blocksInput);
    EXPECT_FALSE(Group("bundles").blocksInput);
    Frames(4);
    SceneObject::Destroy(manager->Owner());
    for (auto& [id, screen] : screens) {
      SceneObject::Destroy(screen->Owner());
    }
    // Carries out the pending destruction before the next Build creates objects with the same
    // names. The map is emptied afterwards because its pointers are then dangling.
    scene.FlushDestroyed();
    screens.clear();
  }
}
