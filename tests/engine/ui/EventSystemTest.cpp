/*
 * Feeds pointer, wheel and key events into a test scene and checks who receives them and in what
 * order. Two small components stand in for real widgets: one takes presses and clicks, the other
 * drags and the wheel, and both write to one shared journal that the tests compare as a whole.
 * Events take effect in the Frame that follows them. Positions are in the canvas's reference units
 * with y upwards, and Screen turns them into pixels for direct raycasts.
 */
#include <string>
#include <vector>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTestScene.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

// Shared by all handlers in the scene, so the order of its entries is the order of delivery across
// objects. SetUp empties it, because it outlives each test.
std::vector<std::string> journal;

// Takes presses and clicks, and writes them down with the pointer id.
class Pressable : public ComponentOf<Pressable>,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
  void Note(const std::string& what, const PointerEventData& e) {
    // An entry reads "ok down -1": object, event, pointer id. The id is -1 for the mouse, which is
    // what Down, Move and Up send when no finger is given.
    journal.push_back(Name() + " " + what + " " + std::to_string(e.pointerId));
  }
};

// Takes drags and the wheel, like a scroll view would.
class Draggable : public ComponentOf<Draggable>,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IScrollHandler {
public:
  Vec2 dragged{};
  void OnInitializePotentialDrag(PointerEventData&) override { journal.push_back(Name() + " potential"); }
  void OnBeginDrag(PointerEventData&) override { journal.push_back(Name() + " begin"); }
  // Adds up the deltas without a journal entry, so the journal doesn't depend on how many moves a
  // drag was made of.
  void OnDrag(PointerEventData& e) override { dragged += e.delta; }
  void OnEndDrag(PointerEventData&) override { journal.push_back(Name() + " end"); }
  void OnScroll(PointerEventData& e) override {
    journal.push_back(Name() + " scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
  }
};

class EventSystemTest : public UiTestScene {
protected:
  void SetUp() override {
    UiTestScene::SetUp();
    journal.clear();
  }
  // A box that can be hit and that takes presses but no drags or wheel, so those pass on to its
  // parents.
  SceneObject* Button(const std::string& name, SceneObject* parent, Rect rect) {
    SceneObject* object = HitBox(name, parent, rect);
    object->AddComponent<Pressable>();
    return object;
  }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(EventSystemTest, PressedObjectKeepsThePointerAndClicksOnlyWhenReleasedOverIt) {
  Button("ok", canvas, {100, 100, 200, 100});
  Button("other", canvas, {500, 100, 200, 100});

  Down({150, 150});
  // Ten units off in each direction, but still inside the button, so the small slip doesn't cost
  // the click.
  Up({160, 140});
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1", "ok click -1"}));

  journal.clear();
  Down({150, 150});
  Up({600, 150});  // released over another button
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1"})) << "the up still reaches the pressed button, no click anywhere";

  journal.clear();
  Down({50, 50});  // on nothing
  Up({150, 150});
  Frame();
  EXPECT_TRUE(journal.empty()) << "a press that caught nothing does not click what it ends on";
}

TEST_F(EventSystemTest, WhereThePointerIsAtTheUpDecidesTheClick) {
  Button("ok", canvas, {100, 100, 200, 100});
  Down({150, 150});
  Frame();
  Move({900, 900});  // slides off; nothing takes a drag here
  Frame();
  Up({900, 900});
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1"}));

  journal.clear();
  Down({150, 150});
  Frame();
  Move({900, 900});
  Frame();
  // Having left the button in between is not held against the press; only the position at the
  // release counts.
  Move({160, 160});  // and comes back before letting go
  Frame();
  Up({160, 160});
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1", "ok click -1"}));

  journal.clear();
  Down({150, 150});
  Frame();
  // The up carries its own position, and that one is used for the click rather than the last one
  // reported by a move.
  Up({900, 900});  // lifted far away with no move reported in between
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1"}));
}

TEST_F(EventSystemTest, DragFromAButtonInsideADraggableGoesToTheDraggableAndCancelsTheClick) {
  SceneObject* list = HitBox("list", canvas, {0, 0, 1080, 1000});
  auto* draggable = list->AddComponent<Draggable>();
  Button("row", list, {100, 100, 600, 150});

  Down({300, 150});
  Frame();
  // The press and the possible drag are resolved separately: the row takes the down, while the
  // list, the nearest parent that handles drags, is told that a drag may follow.
  EXPECT_EQ(journal, (Log{"row down -1", "list potential"}));
  Move({300, 158});  // 8 units: not yet a drag
  Frame();
  EXPECT_EQ(journal.size(), 2u);
  Move({300, 200});
  Frame();
  EXPECT_EQ(journal, (Log{"row down -1", "list potential", "list begin", "row up -1"}))
      << "the button lets go as soon as the list takes the pointer";
  Move({300, 400});
  Up({300, 160});  // released back over the button
  Frame();
  EXPECT_EQ(journal, (Log{"row down -1", "list potential", "list begin", "row up -1", "list end"}))
      << "no second up and no click";
  // The deltas are 158 to 200, 200 to 400 and 400 to 160: 42 + 200 - 240 = 2. The first 8 units,
  // moved before the drag began, are not made up for.
  EXPECT_NEAR(draggable->dragged.y, 160 - 158, 1e-3)
      << "the drag got every move from the one that crossed the threshold, the lift included";
}

TEST_F(EventSystemTest, HandlersAreFoundFromTheHitUpwardsSkippingDisabledOnes) {
  SceneObject* panel = Button("panel", canvas, {0, 0, 1080, 1920});
  SceneObject* card = Box("card", panel, {100, 100, 400, 400});  // no handler of its own
  SceneObject* icon = HitBox("icon", card, {10, 10, 100, 100});
  auto* iconHandler = icon->AddComponent<Pressable>();
  // The icon's image can still be hit; only its handler is out. The search then climbs past the
  // card, which has none, to the panel.
  iconHandler->SetEnabled(false);

  Down({150, 150});
  Up({150, 150});
  Frame();
  EXPECT_EQ(journal, (Log{"panel down -1", "panel up -1", "panel click -1"}));

  journal.clear();
  iconHandler->SetEnabled(true);
  Down({150, 150});
  Up({150, 150});
  Frame();
  EXPECT_EQ(journal, (Log{"icon down -1", "icon up -1", "icon click -1"}));

  journal.clear();
  // The icon ends at 210 in both directions, so this point is on the card alone.
  Down({300, 300});  // on the card, which has no graphic: the panel beneath it is hit
  Up({300, 300});
  Frame();
  EXPECT_EQ(journal, (Log{"panel down -1", "panel up -1", "panel click -1"}));
}

TEST_F(EventSystemTest, TopmostIsTheLastDrawnAcrossCanvasesAndSiblings) {
  // Puts this canvas above the popups, whose order is 1, although it was created before them.
  canvas->GetComponent<Canvas>()->sortingOrder = 5;  // created first, drawn last
  SceneObject* popups = SceneObject::Create("popups");
  popups->AddComponent<Canvas>()->sortingOrder = 1;
  Button("under", popups, {0, 0, 500, 500});
  Button("front", canvas, {0, 0, 300, 300});
  Button("front-sibling", canvas, {200, 0, 300, 300});

  EXPECT_EQ(EventSystem::Raycast(Screen({100, 100})), canvas->Find("front"));
  // x 250 lies in both boxes: the first spans 0 to 300, its sibling 200 to 500.
  EXPECT_EQ(EventSystem::Raycast(Screen({250, 100})), canvas->Find("front-sibling")) << "later sibling is on top";
  EXPECT_EQ(EventSystem::Raycast(Screen({100, 400})), popups->Find("under"));
  EXPECT_EQ(EventSystem::Raycast(Screen({800, 800})), nullptr);

  canvas->Find("front")->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(EventSystem::Raycast(Screen({100, 100})), popups->Find("under"));
  canvas->Find("front-sibling")->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast(Screen({250, 100})), popups->Find("under"));
  // Scaled down while it is still no raycast target, then made a target again, so the zero scale
  // is the only reason left for the miss.
  canvas->Find("front")->Node().localScale = {0, 0};
  canvas->Find("front")->GetComponent<Image>()->raycastTarget = true;
  EXPECT_EQ(EventSystem::Raycast(Screen({1, 1})), popups->Find("under")) << "a node scaled to nothing is not hit";

  // Only what is drawn is hit: canvas trees, enabled canvases; a nested canvas is part of its
  // parent's tree whatever its own order.
  canvas->Find("front")->Node().localScale = {1, 1};
  SceneObject* loose = SceneObject::Create("loose");
  // Covers the whole reference area with no canvas above it, so any raycast that wrongly counted
  // it would stop returning null at (800, 800).
  HitBox("no-canvas", loose, {0, 0, 1080, 1920});
  SceneObject* inner = HitBox("inner", popups, {0, 0, 50, 50});
  // The order of 99 is far above the 5 of the main canvas. If nested orders counted on their own,
  // this box would win at (10, 10).
  inner->AddComponent<Canvas>()->sortingOrder = 99;
  inner->Node().SetAnchors({0, 0}, {0, 0});  // undo the canvas's stretch
  inner->Node().sizeDelta = {50, 50};
  inner->Node().anchoredPosition = {0, 0};
  EXPECT_EQ(EventSystem::Raycast(Screen({800, 800})), nullptr);
  EXPECT_EQ(EventSystem::Raycast(Screen({10, 10})), canvas->Find("front")) << "the outer order decides";
  EXPECT_EQ(EventSystem::Raycast(Screen({10, 400})), popups->Find("under"));
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  // With the main canvas switched off its whole tree is out, and inside the popups the later
  // sibling lies over "under".
  EXPECT_EQ(EventSystem::Raycast(Screen({10, 10})), inner);
}

TEST_F(EventSystemTest, FadeGroupThatDoesNotBlockInputLetsPressesThroughToWhatIsBeneath) {
  Button("button", canvas, {100, 100, 200, 100});
  SceneObject* overlay = Button("overlay", canvas, {0, 0, 1080, 1920});
  auto* group = overlay->AddComponent<FadeGroup>();
  // Spans 150 to 170 by 120 to 140, so (160, 130) is over the badge, the overlay and the button at
  // once, while (200, 150) misses the badge.
  SceneObject* badge = Button("badge", overlay, {150, 120, 20, 20});

  struct Case {
    bool blocksInput;
    bool badgeIgnoresParents;
    Vec2 at;
    Log expected;
  };
  const Case cases[] = {
      {true, false, {200, 150}, {"overlay down -1", "overlay up -1", "overlay click -1"}},
      {false, false, {200, 150}, {"button down -1", "button up -1", "button click -1"}},
      {false, false, {160, 130}, {"button down -1", "button up -1", "button click -1"}},
      // A group of its own that ignores the parents' switches takes input again.
      {false, true, {160, 130}, {"badge down -1", "badge up -1", "badge click -1"}},
  };
  for (const Case& c : cases) {
    journal.clear();
    group->blocksInput = c.blocksInput;
    // Takes away a group that an earlier case may have left on the badge. The flush removes it at
    // once, so it can't affect this case.
    if (auto* own = badge->GetComponent<FadeGroup>()) {
      badge->DestroyComponent(own);
      scene.FlushDestroyed();
    }
    if (c.badgeIgnoresParents) {
      badge->AddComponent<FadeGroup>()->ignoreParentGroups = true;
    }
    Down(c.at);
    Up(c.at);
    Frame();
    EXPECT_EQ(journal, c.expected) << "blocksInput " << c.blocksInput << " ignoreParents " << c.badgeIgnoresParents;
  }
}

TEST_F(EventSystemTest, RectMaskClipsHitsOutsideItsRectangle) {
  Button("floor", canvas, {0, 0, 1080, 1920});
  SceneObject* viewport = Box("viewport", canvas, {100, 500, 800, 400});
  viewport->AddComponent<RectMask>();
  // Placed relative to the viewport, whose bottom is at y 500, so the row spans 400 to 600 and the
  // mask hides everything under 500.
  Button("row", viewport, {0, -100, 800, 200});  // half of it hangs below the viewport

  EXPECT_EQ(EventSystem::Raycast(Screen({300, 550})), viewport->Find("row"));
  EXPECT_EQ(EventSystem::Raycast(Screen({300, 450})), canvas->Find("floor")) << "the hidden half is not hit";

  viewport->GetComponent<RectMask>()->SetEnabled(false);
  // Same point as before: with the mask off, the row's lower half can be hit again and lies over
  // the floor.
  EXPECT_EQ(EventSystem::Raycast(Screen({300, 450})), viewport->Find("row"));
}

TEST_F(EventSystemTest, PointersArePressedAndReleasedIndependently) {
  Button("a", canvas, {0, 0, 500, 500});
  Button("b", canvas, {500, 0, 500, 500});
  SceneObject* list = HitBox("list", canvas, {0, 1000, 1080, 900});
  auto* draggable = list->AddComponent<Draggable>();

  // Three fingers go down in one frame, each on another target. The ids keep their presses apart,
  // which the checks below rely on.
  Down({100, 100}, 0);
  Down({600, 100}, 1);
  Down({500, 1200}, 2);
  Frame();
  Move({500, 1300}, 2);  // a third finger drags the list meanwhile
  Up({100, 100}, 0);
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerPressed(1));
  EXPECT_FALSE(EventSystem::IsPointerPressed(0));
  Up({100, 100}, 1);  // released over a
  Up({500, 1300}, 2);
  Frame();
  // The entries follow the order of the events. Finger 1 lets go over "a", so "b" gets its up but
  // neither button gets a click from it.
  const Log expected{"a down 0", "b down 1",  "list potential", "list begin",
                     "a up 0",   "a click 0", "b up 1",         "list end"};
  EXPECT_EQ(journal, expected);
  EXPECT_NEAR(draggable->dragged.y, 100, 1e-3);
}

TEST_F(EventSystemTest, PrimaryPointerIsTheMouseOrTheFirstFinger) {
  // Held as a reference across frames: each Frame updates the state behind it, so the same name
  // shows the new values.
  const Input::PointerState& primary = Input::Primary();
  Down({100, 100}, 0);
  Down({900, 900}, 1);
  Frame();
  EXPECT_TRUE(primary.held);
  EXPECT_TRUE(primary.wentDown);
  EXPECT_TRUE(primary.isTouch);
  EXPECT_EQ(primary.position, Screen({100, 100}));
  Move({950, 950}, 1);
  Frame();
  EXPECT_FALSE(primary.wentDown) << "only in the frame it went down";
  EXPECT_EQ(primary.position, Screen({100, 100})) << "the second finger is not the primary pointer";
  // Finger 1 is still down after this, yet it doesn't take over as primary: held turns false, and
  // its own lift later leaves wentUp false.
  Up({120, 100}, 0);
  Frame();
  EXPECT_TRUE(primary.wentUp);
  EXPECT_FALSE(primary.held);
  Up({950, 950}, 1);
  Frame();
  EXPECT_FALSE(primary.wentUp) << "the second finger's lift is not the primary pointer's";

  Move({300, 300});
  Down({300, 300});
  Frame();
  EXPECT_TRUE(primary.wentDown);
  EXPECT_FALSE(primary.isTouch);
  Up({300, 300});
  Frame();
  EXPECT_TRUE(primary.wentUp);
}

TEST_F(EventSystemTest, KeysWentDownOnlyInTheirFrame) {
  InputEvent key;
  key.type = InputEvent::Type::KeyDown;
  key.key = "escape";
  Input::Queue(key);
  Frame();
  EXPECT_TRUE(Device::BackKeyWentDown());
  EXPECT_FALSE(Device::KeyWentDown("s"));
  // A second frame without new events: the key press must not be reported again.
  Frame();
  EXPECT_FALSE(Device::BackKeyWentDown());
}

TEST_F(EventSystemTest, WheelGoesToTheScrollHandlerUnderThePointer) {
  SceneObject* list = HitBox("list", canvas, {0, 0, 1080, 1000});
  list->AddComponent<Draggable>();
  Button("row", list, {0, 0, 1080, 100});
  // The wheel turns over the row, which has no scroll handler, so the event climbs to the list.
  // The second turn is above the list's top edge at 1000 and reaches nobody.
  Wheel({500, 50}, -2);
  Wheel({500, 1500}, 1);  // over nothing
  Frame();
  EXPECT_EQ(journal, (Log{"list scroll -2"}));
}

TEST_F(EventSystemTest, ASecondDownWithoutAnUpEndsTheFirstPress) {
  Button("ok", canvas, {100, 100, 200, 100});
  Down({150, 150}, 0);
  Frame();
  Down({900, 900}, 0);  // the up of the first press was lost
  Frame();
  // The lost press is closed where its pointer was last seen, at (150, 150), and not at the new
  // down. That is still over the button, so it counts as a click.
  EXPECT_EQ(journal, (Log{"ok down 0", "ok up 0", "ok click 0"}));
  // The new press caught no object, but the pointer itself is down and is reported so.
  EXPECT_TRUE(EventSystem::IsPointerPressed(0));
}

TEST_F(EventSystemTest, LetterboxedScreenMapsPixelsAndScalesTheDragThreshold) {
  // The reference area is 1080 by 1920. A width of 540 gives a scale of 0.5, the game then takes
  // 960 of the 1200 pixels, and the remaining 240 are split into two bars.
  Device::SetScreen({540, 1200}, 160);  // half scale, bars of 120 px above and below
  ASSERT_FLOAT_EQ(Canvas::ScaleFactor(), 0.5f);
  Button("sliding-in", canvas, {0, -300, 1080, 350});  // reaches below the game, into the bar
  Button("ok", canvas, {100, 100, 200, 100});
  SceneObject* list = HitBox("list", canvas, {0, 1000, 1080, 900});
  auto* draggable = list->AddComponent<Draggable>();

  EXPECT_EQ(EventSystem::Raycast({100, 120 + 75}), canvas->Find("ok")) << "(200, 150) in reference units";
  // Pixel 60 maps to (60 - 120) / 0.5 = -120, which lies inside the box that slides in, so only
  // the bar itself can stop the hit.
  EXPECT_EQ(EventSystem::Raycast({100, 60}), nullptr) << "the bar below the game";

  Down({150, 150});
  Up({150, 150});
  Frame();
  EXPECT_EQ(journal, (Log{"ok down -1", "ok up -1", "ok click -1"}));

  journal.clear();
  Down({500, 1200});
  // Given in reference units: 9 of them at scale 0.5 make 4.5 pixels.
  Move({500, 1209});  // 4.5 px: under the 5 px threshold of this screen
  Frame();
  EXPECT_EQ(journal, (Log{"list potential"}));
  Move({500, 1211});  // 5.5 px
  Up({500, 1211});
  Frame();
  EXPECT_EQ(journal, (Log{"list potential", "list begin", "list end"}));
  // Only the step after the last move under the threshold is counted: 1209 to 1211 is 2 units, or
  // 1 pixel.
  EXPECT_NEAR(draggable->dragged.y, 1, 1e-3) << "deltas are screen pixels";
}
