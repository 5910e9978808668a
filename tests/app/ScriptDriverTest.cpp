/*
 * Runs short script texts through the parser and the driver against a small scene built by hand,
 * then checks the clicks, input events, printed state or error that come out. The fixture's Play
 * alternates a scene frame with a driver step, so input queued by a step is taken by the frame
 * after it. Tests about taps leave the event system on the scene's input hook, while those about
 * raw events put their own function there and record the queue. Screen, clock and event system are
 * static state, so the fixture sets them again before a test builds its buttons.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

class ScriptDriverTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock outlives a test, and the wait test compares the printed time with 0.5, so it has
    // to start from zero here.
    Time::Reset();
    Device::SetScreen({540, 1200}, 160);  // letterboxed: the reference area is 540 × 960, bars above and below
    EventSystem::Reset();
    // Layout stays off: AddButton gives its rectangles directly through anchors, offset and size.
    Runtime::Wire(scene, {.layout = false});
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->Node().Stretch();
  }
  // The screen size is static too; without this the letterboxed size would stay in force for
  // whatever runs next in the same process.
  void TearDown() override { Device::SetScreen({1080, 1920}, 160); }

  // Adds a button whose top-left corner and size are in script coordinates, with its text on a
  // child object as tap-text looks for it. Later buttons are drawn over earlier ones, so the order
  // of calls decides which one covers the other.
  Button* AddButton(const std::string& text, Vec2 topLeft, Vec2 size) {
    SceneObject* object = SceneObject::Create(text, canvas);
    UINode& node = object->Node();
    // Anchor and pivot both sit at the parent's top-left corner. Script y runs down while node y
    // runs up, hence the minus: a top-left of (100, 400) becomes an offset of (100, -400).
    node.anchorMin = node.anchorMax = {0, 1};
    node.pivot = {0, 1};
    node.anchoredPosition = {topLeft.x, -topLeft.y};
    node.sizeDelta = size;
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    SceneObject* labelObject = SceneObject::Create("Label", object);
    labelObject->AddComponent<TextLabel>()->text = text;
    return button;
  }

  // Runs the script to its end, one frame per step; returns the final status.
  ScriptDriver::Status Play(const std::string& source, std::string& error, std::ostream* out = nullptr) {
    auto commands = Script::Parse(source, error);
    EXPECT_TRUE(commands) << error;
    ScriptDriver::Hooks hooks;
    hooks.out = out;
    ScriptDriver driver(std::move(*commands), hooks);
    // A limit of 1000 frames, about 16.7 game seconds, ends a script that would not finish by
    // itself; a longer wait in a script needs a higher limit.
    for (int frame = 0; frame < 1000; ++frame) {
      // The frame comes before the step, so the scene has run once before the first command looks
      // for anything in it.
      scene.RunFrame(1.0f / 60.0f);
      const auto status = driver.Step();
      if (status != ScriptDriver::Status::Running) {
        // Replaced on success as well, so a finished script leaves the driver's empty error here,
        // which the covering test compares.
        error = driver.Error();
        return status;
      }
    }
    // Running as a result means the frames ran out, and it fails a comparison with Finished or
    // Failed.
    return ScriptDriver::Status::Running;
  }

  Scene scene;
  SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(ScriptDriverTest, ScriptCoordinatesFollowTheLetterbox) {
  // The 1080 unit width on 540 pixels gives half a pixel per unit, so 1920 units take 960 of the
  // 1200 pixels and leave 120 above and below. Screen y runs up: script y 0 is 1200 - 120 = 1080,
  // and script y 960 is 1080 - 480 = 600.
  const Vec2 topLeft = ScriptDriver::ToScreen(0, 0);
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 1080, 1e-3) << "the reference area's top edge is 120 px below the screen's top";
  const Vec2 centre = ScriptDriver::ToScreen(540, 960);
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 600, 1e-3);
  const Vec2 back = ScriptDriver::FromScreen(centre);
  EXPECT_NEAR(back.x, 540, 1e-3);
  EXPECT_NEAR(back.y, 960, 1e-3);
}

TEST_F(ScriptDriverTest, TapAndTapTextClickThroughTheRealInputPath) {
  int played = 0;
  int quit = 0;
  AddButton("PLAY", {100, 100}, {300, 120})->onClick.Add([&] { ++played; });
  AddButton("QUIT", {100, 400}, {300, 120})->onClick.Add([&] { ++quit; });
  std::string error;
  // (250, 160) is the centre of PLAY. The last tap, at (900, 1800), lies outside both buttons and
  // must neither click nor fail the script.
  EXPECT_EQ(Play("tap 250 160\ntap-text QUIT\ntap 900 1800\n", error), ScriptDriver::Status::Finished) << error;
  EXPECT_EQ(played, 1);
  EXPECT_EQ(quit, 1);
}

TEST_F(ScriptDriverTest, TapTextSkipsWhatCannotBeTappedAndFailsWithTheLine) {
  Button* hidden = AddButton("GO", {100, 100}, {300, 120});
  // The group sits on the button's object, above the label that carries the text, so the search
  // has to look at a label's ancestors too.
  hidden->Owner()->AddComponent<FadeGroup>()->interactable = false;
  int clicks = 0;
  hidden->onClick.Add([&] { ++clicks; });
  std::string error;
  EXPECT_EQ(Play("frames 1\ntap-text GO\n", error), ScriptDriver::Status::Failed);
  EXPECT_EQ(error, "script line 2: nothing visible and interactable shows the text 'GO'");
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptDriverTest, DragDeliversDownMovesAndUpOnSeparateFrames) {
  std::vector<InputEvent> seen;
  // Watch the queue instead of the event system: every frame takes what the driver queued.
  Runtime::Wire(scene, {.input = false, .layout = false});
  // Taking the whole queue each frame keeps the events in the order they were sent. The list is
  // captured by reference and must outlive the frames that Play runs.
  scene.GetHooks().input = [&] {
    for (auto& e : Input::TakeAll()) seen.push_back(e);
  };
  std::string error;
  ASSERT_EQ(Play("pointer 3\ndrag 100 100 200 300 4\n", error), ScriptDriver::Status::Finished) << error;
  // One press, four moves for the four steps and one release. The release is counted too, so the
  // script may not finish before a frame has taken its last event.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.front().type, InputEvent::Type::PointerDown);
  EXPECT_EQ(seen.back().type, InputEvent::Type::PointerUp);
  EXPECT_EQ(seen[2].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(seen[2].pointerId, 3);
  EXPECT_TRUE(seen[2].isTouch);
  const Vec2 end = ScriptDriver::FromScreen(seen.back().position);
  EXPECT_NEAR(end.x, 200, 1e-3);
  EXPECT_NEAR(end.y, 300, 1e-3);
}

// "shift+" before a key's name holds Shift with it; every other name, a plus sign in it or not,
// is the key alone, as before.
TEST_F(ScriptDriverTest, KeysArriveByNameWithShiftWhenAsked) {
  std::vector<InputEvent> seen;
  Runtime::Wire(scene, {.input = false, .layout = false});
  scene.GetHooks().input = [&] {
    for (auto& e : Input::TakeAll()) seen.push_back(e);
  };
  std::string error;
  // "shift+" with nothing after it is a key name of its own, and the plus in "keypad +" is not a
  // prefix, so both arrive whole and without Shift.
  ASSERT_EQ(Play("key shift+tab\nkey tab\nkey escape\nkey shift+\nkey keypad +\n", error),
            ScriptDriver::Status::Finished)
      << error;
  const struct {
    const char* key;
    bool shift;
  } expected[] = {{"tab", true}, {"tab", false}, {"escape", false}, {"shift+", false}, {"keypad +", false}};
  // One event per command, so a key sends no separate release. The count is asserted first because
  // the loop indexes the expected table by it.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(seen[i].key, expected[i].key);
    EXPECT_EQ(seen[i].shift, expected[i].shift) << expected[i].key;
  }
}

// Where nothing can resize the window, the script stops at the line that asked.
TEST_F(ScriptDriverTest, AWindowThatCannotBeResizedFailsTheLine) {
  std::string error;
  // Play sets only the output hook, so there is nothing to resize with. The size itself is within
  // the parser's range, and the failure comes from running the line.
  EXPECT_EQ(Play("frames 1\nwindow 1600 900\n", error), ScriptDriver::Status::Failed);
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be resized"), std::string::npos) << error;
}

TEST_F(ScriptDriverTest, WaitCountsGameSecondsAndStatePrintsEveryKey) {
  std::ostringstream out;
  std::string error;
  ASSERT_EQ(Play("wait 0.5\nstate\n", error, &out), ScriptDriver::Status::Finished) << error;
  // Parsing the whole output as one value also proves that the state command printed a single JSON
  // object and nothing else.
  const auto state = nlohmann::json::parse(out.str());
  EXPECT_GE(state["time"].get<double>(), 0.5 - 1e-6);
  // Half a second is 30 frames; the upper bound leaves one and a half frames more, and the lower
  // one allows for rounding in the summed frame times.
  EXPECT_LE(state["time"].get<double>(), 0.5 + 1.5 / 60.0);
  for (const char* key :
       {"frame", "time", "screen", "backStack", "popups", "header", "coins", "level", "placed", "hints", "progress",
        "unlockedPacks", "music", "sfx", "numLevelsTillAd", "ads", "reducedMotion", "daily", "statistics"}) {
    EXPECT_TRUE(state.contains(key)) << key;
  }
  // Together with the list above, the count catches a key that was added: a new one must be
  // entered in both places.
  EXPECT_EQ(state.size(), 19u);
}

// PLAY at (100, 100)-(400, 220), centre (250, 160); something drawn after it may lie over it.
TEST_F(ScriptDriverTest, TapTextFailsWhenSomethingCoversTheTextsCentre) {
  enum class Cover { Button, Panel, BesideTheCentre };
  struct Case {
    Cover cover;
    ScriptDriver::Status status;
    const char* error;
  } cases[] = {
      {Cover::Button, ScriptDriver::Status::Failed,
       "script line 1: the text 'PLAY' is covered at its centre by Canvas/YES ('YES')"},
      {Cover::Panel, ScriptDriver::Status::Failed,
       "script line 1: the text 'PLAY' is covered at its centre by Canvas/Panel"},
      {Cover::BesideTheCentre, ScriptDriver::Status::Finished, ""},
  };
  for (const auto& c : cases) {
    // Going from the last child down keeps the remaining indices valid while children are being
    // destroyed.
    for (int i = canvas->ChildCount() - 1; i >= 0; --i) {
      SceneObject::Destroy(canvas->Child(i));
    }
    scene.RunFrame(1.0f / 60.0f);  // the old buttons go
    int played = 0;
    int covering = 0;
    AddButton("PLAY", {100, 100}, {300, 120})->onClick.Add([&] { ++played; });
    if (c.cover == Cover::Panel) {
      SceneObject* panel = SceneObject::Create("Panel", canvas);
      // The panel has an image but no button or text: being drawn over the text is enough to block
      // the tap, and the error then names only its path.
      panel->Node().Stretch();
      panel->AddComponent<Image>();
    } else {
      // YES is 200 by 80. From (200, 120) it reaches (400, 200) and holds PLAY's centre; from
      // (300, 180) it overlaps only PLAY's lower right corner, and the tap goes through.
      const Vec2 topLeft = c.cover == Cover::Button ? Vec2{200, 120} : Vec2{300, 180};
      AddButton("YES", topLeft, {200, 80})->onClick.Add([&] { ++covering; });
    }
    std::string error;
    EXPECT_EQ(Play("tap-text PLAY\n", error), c.status) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(played, c.status == ScriptDriver::Status::Finished ? 1 : 0) << c.error;
    EXPECT_EQ(covering, 0) << "the tap never lands on what lies over the text";
  }
}

// Of two elements showing the text, the one a finger can reach is pressed.
TEST_F(ScriptDriverTest, TapTextPressesTheUncoveredOneOfTwo) {
  int first = 0;
  int second = 0;
  AddButton("GO", {100, 100}, {300, 120})->onClick.Add([&] { ++first; });
  AddButton("GO", {100, 600}, {300, 120})->onClick.Add([&] { ++second; });
  // Covers (50, 50) to (450, 270), which hides the first GO with its centre at (250, 160) but
  // leaves the second, centred at (250, 660), free.
  AddButton("COVER", {50, 50}, {400, 220});
  std::string error;
  EXPECT_EQ(Play("tap-text GO\n", error), ScriptDriver::Status::Finished) << error;
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}
