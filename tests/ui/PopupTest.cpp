/*
 * Checks how popups open, animate and close, and how their manager keeps the list of open ones.
 * The fixture builds a canvas with a fading popup and a zooming one, registers each with the
 * manager under an id, and then steps the scene by hand in quarter seconds. Tests open popups by
 * id, run a number of frames, and read the state, the alpha, the panel's scale and the list. A
 * small recorder passed as the closing callback shows how often and with what values a popup
 * reported back.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/FadeGroup.h"
#include "services/TestLog.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using State = Popup::State;

namespace {

// With the one-second animations set in MakePopup, four steps play a whole fade or zoom and two
// stop it exactly half way.
constexpr float Step = 0.25f;

// A popup that remembers what it was shown with.
class RecordingPopup : public ComponentOf<RecordingPopup, Popup> {
public:
  Popup::Values shownWith;
  int showings = 0;

protected:
  void OnShowing(const Values& inData) override {
    shownWith = inData;
    // Counts accepted shows only: a refused show must leave this number as it was.
    ++showings;
  }
};

class PopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    // Stays in scope until SetUp returns, so the components below are added and their fields
    // filled in before it ends.
    Scene::Build build;
    fadePopup = MakePopup("fade_popup", canvas, Popup::AnimType::Fade);
    zoomPopup = MakePopup("zoom_popup", canvas, Popup::AnimType::Zoom);
    SceneObject* panel = SceneObject::Create("panel", zoomPopup->Owner());
    zoomPopup->animContainer = &panel->Node();
    // A straight curve makes the panel's scale equal to the elapsed share of the animation, 0.5
    // after two steps.
    zoomPopup->animCurve = EasingCurve::Linear();
    manager = SceneObject::Create("popups")->AddComponent<PopupManager>();
    manager->popupInfos = {{"level_complete", fadePopup}, {"purchase_pack", zoomPopup}};
  }
  RecordingPopup* MakePopup(const std::string& name, SceneObject* parent, Popup::AnimType type) {
    auto* popup = SceneObject::Create(name, parent)->AddComponent<RecordingPopup>();
    popup->animType = type;
    popup->animDuration = 1;
    popup->canAndroidBackClosePopup = true;
    return popup;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(Step);
    }
  }
  // Reads the FadeGroup without a null check. Nothing in the fixture adds one, so it has to come
  // with the popup component.
  static float Alpha(const Popup* popup) { return popup->Owner()->GetComponent<FadeGroup>()->alpha; }
  // Meant for the zooming popup, the one SetUp gives a container to scale.
  UINode& Panel() const { return *zoomPopup->animContainer.Get(); }

  struct Closed {
    int calls = 0;
    bool cancelled = false;
    Popup::Values outData;
    // The returned function holds a pointer to this object, so a Closed has to stay where it is
    // for as long as the popup may still call it.
    Popup::PopupClosed Callback() {
      return [this](bool wasCancelled, const Popup::Values& values) {
        ++calls;
        cancelled = wasCancelled;
        outData = values;
      };
    }
  };

  TestLog log;
  Scene scene;
  RecordingPopup* fadePopup = nullptr;
  RecordingPopup* zoomPopup = nullptr;
  PopupManager* manager = nullptr;
};

}  // namespace

TEST_F(PopupTest, PopupsStartHiddenAndInactive) {
  for (Popup* popup : {static_cast<Popup*>(fadePopup), static_cast<Popup*>(zoomPopup)}) {
    EXPECT_EQ(popup->CurrentState(), State::Hidden);
    EXPECT_FALSE(popup->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(popup), 0);
  }
  EXPECT_EQ(PopupManager::Instance(), manager);
}

TEST_F(PopupTest, FadePopupWalksTheStateTable) {
  Closed closed;
  // The text is wrapped as a std::string because any_cast matches the exact type; a bare literal
  // would be stored as a character pointer and could not be read back as a string.
  manager->Show("level_complete", {std::any(3), std::any(std::string("pack"))}, closed.Callback());
  EXPECT_EQ(fadePopup->CurrentState(), State::Showing);
  EXPECT_TRUE(fadePopup->Owner()->ActiveSelf());
  ASSERT_EQ(fadePopup->shownWith.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(fadePopup->shownWith[0]), 3);
  EXPECT_EQ(manager->ActivePopups(), std::vector<Popup*>{fadePopup});

  EXPECT_FALSE(fadePopup->Show({}, nullptr)) << "a showing popup cannot be shown again";
  manager->Show("level_complete");
  EXPECT_EQ(manager->ActivePopups().size(), 1u) << "a refused show is not listed twice";
  EXPECT_EQ(fadePopup->showings, 1);

  Frames(2);
  EXPECT_FLOAT_EQ(Alpha(fadePopup), 0.5f) << "linear fade in";
  Frames(2);
  EXPECT_EQ(fadePopup->CurrentState(), State::Shown);

  fadePopup->HideWithAction("next_level");
  EXPECT_EQ(fadePopup->CurrentState(), State::Hidding);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_FALSE(closed.cancelled);
  ASSERT_EQ(closed.outData.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(closed.outData[0]), "next_level");
  EXPECT_TRUE(manager->ActivePopups().empty()) << "off the list as soon as the hide starts";

  // The callback belongs to one showing and has already run, so neither this hide nor the later
  // one on the hidden popup may raise its count.
  fadePopup->Hide(true);
  EXPECT_EQ(closed.calls, 1) << "a hide while fading out does nothing";
  Closed late;
  manager->Show("level_complete", {}, late.Callback());
  EXPECT_TRUE(manager->ActivePopups().empty()) << "a fading-out popup cannot be reopened";

  Frames(4);
  EXPECT_EQ(fadePopup->CurrentState(), State::Hidden);
  EXPECT_FALSE(fadePopup->Owner()->ActiveSelf());
  EXPECT_EQ(late.calls, 0) << "the refused show's callback is never called";
  fadePopup->Hide(true);
  EXPECT_EQ(closed.calls, 1);

  manager->Show("level_complete");
  EXPECT_EQ(fadePopup->CurrentState(), State::Showing) << "hidden again, it opens again";
}

TEST_F(PopupTest, ZoomEntranceScalesThePanelAndAnEarlyCloseStopsItWhereItIs) {
  manager->Show("purchase_pack");
  EXPECT_FLOAT_EQ(Panel().localScale.x, 0) << "the first frame's values show at once";
  EXPECT_FLOAT_EQ(Alpha(zoomPopup), 0);
  Frames(2);
  EXPECT_FLOAT_EQ(Panel().localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(Panel().localScale.y, 0.5f);
  // Half the time is left and the cube of one half is 0.125, so the alpha is already at 0.875
  // while the scale is at 0.5.
  EXPECT_FLOAT_EQ(Alpha(zoomPopup), 1 - 0.125f) << "the fade eases out";

  zoomPopup->Hide(false);
  EXPECT_FLOAT_EQ(Alpha(zoomPopup), 1) << "the exit fades from full alpha";
  // A zoom that was still running would have taken the scale on to 0.75 in this step.
  Frames(1);
  EXPECT_FLOAT_EQ(Panel().localScale.x, 0.5f) << "the scale stays where the entrance left it";
  EXPECT_LT(Alpha(zoomPopup), 1);
  EXPECT_EQ(zoomPopup->CurrentState(), State::Hidding) << "the stopped entrance never reports shown";
  Frames(4);
  EXPECT_EQ(zoomPopup->CurrentState(), State::Hidden);
  EXPECT_FLOAT_EQ(Panel().localScale.x, 0.5f);
}

TEST_F(PopupTest, ZoomEntranceEndsShown) {
  manager->Show("purchase_pack");
  Frames(4);
  EXPECT_EQ(zoomPopup->CurrentState(), State::Shown);
  EXPECT_FLOAT_EQ(Panel().localScale.x, 1);
  EXPECT_FLOAT_EQ(Alpha(zoomPopup), 1);
}

TEST_F(PopupTest, ClosedCallbackRunsBeforeTheExitAndMayOpenTheNextPopup) {
  Frames(1);
  // The popup opened in here joins the list before the closing one leaves it, so the removal has
  // to go by popup and not simply drop the last entry.
  manager->Show("level_complete", {}, [&](bool, const Popup::Values&) {
    EXPECT_EQ(fadePopup->CurrentState(), State::Hidding);
    EXPECT_EQ(manager->ActivePopups(), std::vector<Popup*>{fadePopup}) << "still listed while its callback runs";
    manager->Show("purchase_pack");
  });
  Frames(4);
  fadePopup->Hide(false);
  EXPECT_EQ(manager->ActivePopups(), std::vector<Popup*>{zoomPopup}) << "the popup opened by the callback stays";
}

TEST_F(PopupTest, BackKeyClosesOnlyTheTopPopupAndIsAlwaysConsumedWhileOneIsOpen) {
  EXPECT_FALSE(manager->CloseActivePopup()) << "nothing open: the key goes to the screens";

  Closed first;
  Closed second;
  manager->Show("level_complete", {}, first.Callback());
  manager->Show("purchase_pack", {}, second.Callback());
  EXPECT_TRUE(manager->CloseActivePopup());
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.cancelled);
  EXPECT_TRUE(second.outData.empty());
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(manager->ActivePopups(), std::vector<Popup*>{fadePopup});

  // From here on true means that the key was used up, not that a popup closed.
  fadePopup->canAndroidBackClosePopup = false;
  EXPECT_TRUE(manager->CloseActivePopup()) << "a popup that may not be closed still takes the key";
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(fadePopup->CurrentState(), State::Showing);
}

TEST_F(PopupTest, UnknownIdLogsAndNeverCallsBack) {
  Closed closed;
  manager->Show("no_such_popup", {}, closed.Callback());
  EXPECT_EQ(log.Count(LogLevel::Error, "[PopupController] Popup with id no_such_popup does not exist"), 1);
  EXPECT_TRUE(manager->ActivePopups().empty());
  // Gives a delayed callback time to arrive, so that a count of zero means more than having looked
  // too early.
  Frames(2);
  EXPECT_EQ(closed.calls, 0);
}

TEST_F(PopupTest, AClosingPopupsButtonsAreDoneWithButItStillCoversTheScreen) {
  Frames(1);
  manager->Show("purchase_pack");
  EXPECT_TRUE(FadeGroup::InteractableAt(*zoomPopup->Owner())) << "the buttons work while it comes in";
  // One frame more than the entrance needs, so the hide starts from a fully shown popup. The five
  // frames after it let the exit finish likewise, as a popup still fading out would refuse the
  // next show.
  Frames(5);
  zoomPopup->Hide(true);
  EXPECT_FALSE(FadeGroup::InteractableAt(*zoomPopup->Owner())) << "a closing popup's buttons act no more";
  EXPECT_TRUE(FadeGroup::BlocksInputAt(*zoomPopup->Owner())) << "its dim still catches the taps";
  Frames(5);
  manager->Show("purchase_pack");
  EXPECT_TRUE(FadeGroup::InteractableAt(*zoomPopup->Owner())) << "shown again, it takes input again";
}
