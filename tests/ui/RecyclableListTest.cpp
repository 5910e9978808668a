/*
 * Checks a scrolling list that makes items only for the rows in view and reuses them as it moves.
 * The fixture builds a viewport, a content node with a layout, and an inactive row as the prefab;
 * Make then hands these and the row data to the handler. Tests set a scroll offset, run a frame so
 * that the list can follow, and compare the bound rows with the ones that should be visible.
 * Counters shared by the items tell a reused item from a new one, and one test measures row
 * positions against a plain layout holding a real child per row.
 */
#include "ui/RecyclableListHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/VerticalLayout.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

// Totals over all the items of a test, not per item: the prefab's pointer to it is set in SetUp,
// and the items made from the prefab report through the same one.
struct ItemJournal {
  int initialized = 0;
  int setups = 0;
  int removed = 0;
};

class RowItem : public ComponentOf<RowItem, RecyclableListItem<int>> {
public:
  ItemJournal* journal = nullptr;
  // The value of the row on display, or -1 when the item holds none; the tests use no negative
  // data, so the two cannot be confused.
  int shown = -1;

  void Initialize(const int&) override { ++journal->initialized; }
  void Setup(const int& value) override {
    ++journal->setups;
    shown = value;
  }
  void Removed() override {
    ++journal->removed;
    shown = -1;
  }
};

// A 600-unit viewport over rows of 100: six rows fit exactly.
class RecyclableListTest : public ::testing::Test {
protected:
  static constexpr float RowHeight = 100;
  static constexpr float ViewportHeight = 600;

  void SetUp() override {
    Time::Reset();
    Device::SetScreen({1080, 1920}, 160);
    Runtime::Wire(scene, {.input = false});
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();

    SceneObject* viewport = SceneObject::Create("list", canvas);
    viewport->Node().sizeDelta = {500, ViewportHeight};
    scroll = viewport->AddComponent<ScrollView>();
    // Clamped and without inertia, so an offset set by a test stays inside the range and does not
    // drift on in later frames.
    scroll->movementType = ScrollView::MovementType::Clamped;
    scroll->inertia = false;
    SceneObject* content = SceneObject::Create("content", viewport);
    UINode& node = content->Node();
    // Anchored along the viewport's top edge with the pivot at the top, so the content takes the
    // viewport's width and grows downwards as the layout sets its height.
    node.SetAnchors({0, 1}, {1, 1});
    node.pivot = {0.5f, 1};
    node.anchoredPosition = {0, 0};
    node.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayout>();
    layout->fitContentHeight = true;
    scroll->content = &node;
    container = &node;

    // The prefab hangs from the canvas and not from the content, so neither the content's layout
    // nor ActiveChildren counts it.
    SceneObject* prefabObject = SceneObject::Create("row", canvas);
    prefabObject->SetActive(false);
    prefabObject->Node().sizeDelta = {500, RowHeight};
    prefabObject->AddComponent<Button>();
    prefab = prefabObject->AddComponent<RowItem>();
    prefab->journal = &journal;
  }

  void Make(int rows) {
    std::vector<int> data(static_cast<std::size_t>(rows));
    // Each value equals its row index, which makes a row bound to the wrong data show up at once.
    std::iota(data.begin(), data.end(), 0);
    list = std::make_unique<RecyclableListHandler<int>>(data, prefab, container, scroll);
    list->Setup();
  }
  void Frame() { scene.RunFrame(1.0f / 60); }
  // The frame after the new offset lets the list rebind its rows; reading them before it could
  // still give the old window.
  void ScrollTo(float offset) {
    scroll->SetScrollOffset(offset);
    Frame();
  }
  // The rows that hold an item, checking that each shows its own row's data.
  std::vector<int> BoundRows() const {
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(list->DataObjects().size()); ++i) {
      // A row out of view has no item, and the cast keeps a null pointer null, so such rows are
      // skipped. The checks inside are EXPECT because gtest's ASSERT cannot be used in a function
      // that returns a value.
      if (RowItem* item = static_cast<RowItem*>(list->ItemAt(i))) {
        EXPECT_EQ(item->shown, list->DataObjects()[static_cast<std::size_t>(i)]) << "row " << i;
        EXPECT_EQ(item->Index(), i);
        rows.push_back(i);
      }
    }
    return rows;
  }
  // Active children of the content: the holders of the rows in view (the pool is inactive).
  int ActiveChildren() const {
    int count = 0;
    for (int i = 0; i < container->Owner()->ChildCount(); ++i) {
      count += container->Owner()->Child(i)->ActiveSelf() ? 1 : 0;
    }
    return count;
  }
  // Both ends are included: Range(0, 5) is six rows, just what fills the viewport.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> rows;
    for (int i = first; i <= last; ++i) {
      rows.push_back(i);
    }
    return rows;
  }

  Scene scene;
  ItemJournal journal;
  ScrollView* scroll = nullptr;
  UINode* container = nullptr;
  RowItem* prefab = nullptr;
  // As the last member it is destroyed first, while the scene with the nodes it was given is still
  // there.
  std::unique_ptr<RecyclableListHandler<int>> list;
};

}  // namespace

TEST_F(RecyclableListTest, LongListBindsOnlyTheRowsInView) {
  Make(10000);
  EXPECT_FLOAT_EQ(container->Size().y, 10000 * RowHeight) << "the layout's slots give the content its full height";
  EXPECT_EQ(BoundRows(), Range(0, 5));
  EXPECT_EQ(list->CreatedItemCount(), 6);
  EXPECT_EQ(journal.initialized, 6);
  EXPECT_EQ(list->TopItemIndex(), 0);
  EXPECT_EQ(list->BottomItemIndex(), 5);
  EXPECT_EQ(list->RowHolder(3)->Owner()->Name(), "list_item");
  EXPECT_EQ(list->RowHolder(42), nullptr) << "a row out of view has no node";
  EXPECT_EQ(ActiveChildren(), 6) << "the content holds the rows in view and nothing for the others";
}

TEST_F(RecyclableListTest, ScrollingOneRowRecyclesTheTopItemIntoTheNewBottomRow) {
  Make(10000);
  Frame();
  // A copy of the counters, so that the checks below see only what the scrolling added.
  const ItemJournal before = journal;
  // The view now spans 100 to 700. Row 0 ends exactly at 100 and counts as out of view, which
  // frees its item for row 6.
  ScrollTo(RowHeight);
  EXPECT_EQ(BoundRows(), Range(1, 6));
  EXPECT_EQ(journal.removed - before.removed, 1);
  EXPECT_EQ(journal.setups - before.setups, 1);
  EXPECT_EQ(journal.initialized, before.initialized) << "the freed item was reused, none was made";
  EXPECT_EQ(list->CreatedItemCount(), 6);

  // The view from 150 to 750 cuts two rows, so seven are visible at once and a seventh item has to
  // be made.
  ScrollTo(RowHeight * 1.5f);  // rows 1 and 7 both partly visible
  EXPECT_EQ(BoundRows(), Range(1, 7));
  EXPECT_EQ(list->CreatedItemCount(), 7);
  ScrollTo(RowHeight * 0.5f);
  EXPECT_EQ(BoundRows(), Range(0, 6)) << "scrolling up binds the rows above";
}

TEST_F(RecyclableListTest, JumpToTheBottomReseedsTheWindow) {
  Make(10000);
  Frame();
  // The range is 1000000 - 600 = 999400, which puts row 9994 at the top. The new window shares no
  // row with the old one, yet the same six items must serve it.
  ScrollTo(scroll->ScrollRange());
  EXPECT_EQ(BoundRows(), Range(9994, 9999));
  EXPECT_EQ(list->TopItemIndex(), 9994);
  EXPECT_EQ(list->BottomItemIndex(), 9999);
  EXPECT_EQ(list->CreatedItemCount(), 6);
  ScrollTo(RowHeight * 5000);
  EXPECT_EQ(BoundRows(), Range(5000, 5005)) << "and back up into the middle";
  ScrollTo(0);
  EXPECT_EQ(BoundRows(), Range(0, 5));
  EXPECT_EQ(list->CreatedItemCount(), 6);
}

// The list gives its content's layout a slot per row instead of a node per row; every row in view
// must still sit exactly where that layout puts a plain child in the row's place, and the rows in
// view must be those whose place overlaps the viewport.
TEST_F(RecyclableListTest, RowsSitWhereTheLayoutPutsAPlainChildInTheirPlace) {
  constexpr int Rows = 60;
  const struct {
    const char* name;
    // Run once on the list's content and once on the reference, so both sides get identical layout
    // settings.
    std::function<void(SceneObject*)> makeLayout;
    Vec2 itemSize;
  } cases[] = {
      {"stack with padding and spacing, narrower rows on the left",
       [](SceneObject* content) {
         auto* layout = content->AddComponent<VerticalLayout>();
         layout->fitContentHeight = true;
         layout->padding = {10, 20, 30, 40};
         layout->spacing = 15;
       },
       {400, 100}},
      {"stack stretching its rows, centred",
       [](SceneObject* content) {
         auto* layout = content->AddComponent<VerticalLayout>();
         layout->fitContentHeight = true;
         layout->controlChildWidth = true;
         layout->spacing = 7.5f;
         layout->childAlignment = ChildAlignment::MiddleCenter;
       },
       {300, 80}},
      {"stack of narrow rows on the right",
       [](SceneObject* content) {
         auto* layout = content->AddComponent<VerticalLayout>();
         layout->fitContentHeight = true;
         layout->childAlignment = ChildAlignment::UpperRight;
       },
       {250, 120}},
      {"grid of three columns, as the level list",
       [](SceneObject* content) {
         auto* grid = content->AddComponent<GridLayout>();
         grid->fitContentHeight = true;
         grid->cellSize = {150, 100};
         grid->spacing = {10, 20};
         grid->constraintCount = 3;
         grid->childAlignment = ChildAlignment::UpperCenter;
         grid->padding = {0, 0, 20, 40};
       },
       {150, 100}},
      {"grid with as many columns as fit",
       [](SceneObject* content) {
         auto* grid = content->AddComponent<GridLayout>();
         grid->fitContentHeight = true;
         grid->constraint = GridLayout::Constraint::Flexible;
         grid->cellSize = {120, 90};
         grid->spacing = {5, 5};
       },
       {120, 90}},
  };
  // Up from the content to the viewport and from there to the canvas.
  SceneObject* canvas = container->Owner()->Parent()->Parent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old list goes before the layout it was built on is taken away below.
    list.reset();
    Frame();
    // Removes the layout from SetUp or from the previous case, so that only the one under test
    // places the rows.
    for (LayoutGroup* old : container->Owner()->GetComponents<LayoutGroup>()) {
      container->Owner()->DestroyComponent(old);
    }
    c.makeLayout(container->Owner());
    // Has to come before Make, as the list's items are made from this prefab.
    prefab->Owner()->Node().sizeDelta = c.itemSize;

    // The same layout over a plain child per row, in a viewport of the same size.
    SceneObject* referenceView = SceneObject::Create("reference", canvas);
    referenceView->Node().sizeDelta = {500, ViewportHeight};
    SceneObject* reference = SceneObject::Create("reference_content", referenceView);
    reference->Node().SetAnchors({0, 1}, {1, 1});
    reference->Node().pivot = {0.5f, 1};
    reference->Node().sizeDelta = {0, 0};
    c.makeLayout(reference);
    for (int i = 0; i < Rows; ++i) {
      SceneObject::Create("row", reference)->Node().sizeDelta = c.itemSize;
    }
    // Places the reference rows at once, so their positions can be read without waiting for a
    // frame.
    LayoutPass::RebuildNow(reference->Node());

    Make(Rows);
    Frame();
    EXPECT_FLOAT_EQ(container->Size().y, reference->Node().Size().y);
    // The start, a spot that cuts through rows, the very end, and then a jump back up.
    for (const float offset : {0.0f, 1234.5f, scroll->ScrollRange(), 700.0f}) {
      ScrollTo(offset);
      // The offset is read back because the one asked for may lie beyond the range. In the last
      // case four columns fit (4 x 120 + 3 x 5 = 495), so 60 rows make 15 lines, 1420 high before
      // any padding: too short to scroll to 1234.5.
      const float at = scroll->ScrollOffset();
      std::vector<int> inView;
      for (int i = 0; i < Rows; ++i) {
        const UINode& row = reference->Child(i)->Node();
        // The position is that of the row's centre and runs negative downwards. A row 100 high at
        // -50 therefore has its top at 50 - 50 = 0.
        const float top = -row.anchoredPosition.y - 0.5f * row.sizeDelta.y;
        // Both comparisons are strict: a row that merely touches an edge of the viewport is not in
        // view, while one that shows a sliver is.
        if (top + row.sizeDelta.y > at && top < at + ViewportHeight) {
          inView.push_back(i);
        }
      }
      // Without this, two empty lists would agree below and prove nothing.
      EXPECT_FALSE(inView.empty());
      EXPECT_EQ(BoundRows(), inView) << "offset " << offset;
      for (const int i : inView) {
        const UINode* holder = list->RowHolder(i);
        ASSERT_NE(holder, nullptr) << "row " << i;
        const UINode& row = reference->Child(i)->Node();
        EXPECT_FLOAT_EQ(holder->anchoredPosition.x, row.anchoredPosition.x) << "row " << i << ", offset " << offset;
        EXPECT_FLOAT_EQ(holder->anchoredPosition.y, row.anchoredPosition.y) << "row " << i << ", offset " << offset;
        EXPECT_FLOAT_EQ(holder->sizeDelta.x, row.sizeDelta.x) << "row " << i;
        EXPECT_FLOAT_EQ(holder->sizeDelta.y, row.sizeDelta.y) << "row " << i;
      }
      // Catches holders left active after their rows have scrolled out, which the position checks
      // above would miss.
      EXPECT_EQ(ActiveChildren(), static_cast<int>(inView.size()));
    }
    SceneObject::Destroy(referenceView);
  }
}

TEST_F(RecyclableListTest, EmptyAndShortLists) {
  Make(0);
  EXPECT_TRUE(BoundRows().empty());
  // Both indexes are 0 for an empty list as well, so equal indexes do not mean that one row is
  // bound.
  EXPECT_EQ(list->TopItemIndex(), 0);
  EXPECT_EQ(list->BottomItemIndex(), 0);
  list->Refresh();
  EXPECT_EQ(journal.setups, 0);
  Frame();

  // Values that differ from the row indexes; the new rows are bound within the call, before any
  // frame.
  list->UpdateDataObjects({10, 11, 12});
  EXPECT_EQ(BoundRows(), Range(0, 2));
  const int setups = journal.setups;
  // Three rows are 300 high in a view of 600, so there is nothing to scroll and no row may be set
  // up again.
  ScrollTo(RowHeight);
  EXPECT_EQ(BoundRows(), Range(0, 2)) << "a list shorter than the view never scrolls away";
  EXPECT_EQ(journal.setups, setups);
}

TEST_F(RecyclableListTest, UpdateDataObjectsResizesTheListAndScrollsToTheTop) {
  Make(10);
  Frame();
  // Away from the top, with rows 3 to 8 bound, so the update has both an offset to reset and items
  // to take back.
  ScrollTo(RowHeight * 3);
  list->UpdateDataObjects({7, 8, 9, 10});
  EXPECT_FLOAT_EQ(container->anchoredPosition.y, 0);
  EXPECT_EQ(list->HolderCount(), 6) << "holders are kept for later";
  EXPECT_EQ(ActiveChildren(), 4);
  EXPECT_EQ(BoundRows(), Range(0, 3));
  // The content's new height is read only after a frame, unlike the bound rows, which are checked
  // straight after the update.
  Frame();
  EXPECT_FLOAT_EQ(container->Size().y, 4 * RowHeight);

  std::vector<int> longer(20);
  std::iota(longer.begin(), longer.end(), 100);
  list->UpdateDataObjects(longer);
  // Growing from 4 rows to 20 needs no new holder or item: the six from the first list still cover
  // the view.
  EXPECT_EQ(list->HolderCount(), 6);
  EXPECT_EQ(list->RowHolder(19), nullptr);
  EXPECT_EQ(BoundRows(), Range(0, 5));
  Frame();
  EXPECT_FLOAT_EQ(container->Size().y, 20 * RowHeight);
  EXPECT_EQ(list->CreatedItemCount(), 6);
}

TEST_F(RecyclableListTest, RefreshRebindsAndClicksDeliverTheRowData) {
  int clicked = -1;
  std::vector<int> data{5, 6, 7};
  list = std::make_unique<RecyclableListHandler<int>>(data, prefab, container, scroll);
  int created = 0;
  // Both handlers are set before Setup, because that call makes the items and a creation handler
  // set later would miss them.
  list->OnListItemCreated() = [&](RecyclableListItem<int>*) { ++created; };
  list->OnListItemClicked() = [&](const int& value) { clicked = value; };
  list->Setup();
  EXPECT_EQ(created, 3);
  Frame();  // the items start and hook up their buttons
  // Row 1 holds 6, so the check tells the row's data from its index.
  list->ItemAt(1)->Owner()->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(clicked, 6);
  const int setups = journal.setups;
  list->Refresh();
  // One more setup for each of the three rows, although their data did not change.
  EXPECT_EQ(journal.setups, setups + 3);
}
