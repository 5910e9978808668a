/*
 * Checks the numbers that grid and stack layouts write into their children (anchors, positions and
 * sizes) and the height of a node fitted to its content. A test builds a small tree under the
 * canvas, sets the layout's fields, runs a pass through Frame or LayoutPass and compares the
 * result with figures worked out by hand. Positions count from the parent's top-left corner, so x
 * grows to the right and y is negative going down. The table-driven tests share one scene, so a
 * case destroys its tree and runs a frame before the next one builds its own.
 */
#include <vector>

#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutSlot.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VerticalLayout.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

// Children builds the nodes before a pass and ExpectPositions reads them after it. The two use
// different anchors on purpose, so a child that the layout skipped fails even if its position
// happens to match.
class LayoutTest : public UiTestScene {
protected:
  // Children of the given sizes (stretched anchors: the layout must keep their size).
  std::vector<SceneObject*> Children(SceneObject* parent, const std::vector<Vec2>& sizes, Vec2 pivot = {0.5f, 0.5f}) {
    std::vector<SceneObject*> made;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      SceneObject* child = SceneObject::Create("child" + std::to_string(i), parent);
      UINode& node = child->Node();
      node.SetAnchors({0, 0}, {0, 1});
      // With anchors stretched in y the real height is the parent's height plus sizeDelta.y, so
      // the parent's height is taken off first: 30 tall in a 400 tall grid gives -370. The parent
      // therefore needs its size before its children are made here.
      node.sizeDelta = {sizes[i].x, sizes[i].y - parent->Node().GetRect().height};
      node.pivot = pivot;
      made.push_back(child);
    }
    return made;
  }
  static void ExpectPositions(const std::vector<SceneObject*>& children, const std::vector<Vec2>& expected, Vec2 size) {
    // Stops this helper before the loop can index past the shorter list; the calling test itself
    // goes on.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      const UINode& node = children[i]->Node();
      // Both anchors on the top-left corner show that the layout replaced the stretched ones.
      // Under point anchors anchoredPosition is a plain offset of the pivot from that corner,
      // which is what the expected values hold.
      EXPECT_EQ(node.anchorMin, (Vec2{0, 1})) << "child " << i;
      EXPECT_EQ(node.anchorMax, (Vec2{0, 1})) << "child " << i;
      EXPECT_NEAR(node.anchoredPosition.x, expected[i].x, 1e-3) << "child " << i;
      EXPECT_NEAR(node.anchoredPosition.y, expected[i].y, 1e-3) << "child " << i;
      // A zero size, passed as {}, skips this check for callers whose children differ in size.
      if (size.x > 0) {
        EXPECT_NEAR(node.Size().x, size.x, 1e-3) << "child " << i;
        EXPECT_NEAR(node.Size().y, size.y, 1e-3) << "child " << i;
      }
    }
  }
};

}  // namespace

// The column count decides the rest. A flexible grid 600 wide fits five cells of 100 with gaps of
// 10 (540), as six would need 650. Two fixed rows for five children give three columns, still
// filled row by row, so the second row holds two.
TEST_F(LayoutTest, GridPlacesCellsRowByRowFromTheTopLeftCorner) {
  using C = GridLayout::Constraint;
  struct Case {
    const char* name;
    C constraint;
    int count;
    int children;
    Vec2 cell;
    Vec2 spacing;
    Padding padding;
    ChildAlignment alignment;
    Vec2 pivot;
    std::vector<Vec2> expected;  // anchored positions: the pivot's offset from the top-left corner
  };
  // Padding reads left, right, top, bottom. In the first case the first centre is x = 5 + 50 = 55
  // and y = -(7 + 25) = -32; the next column is 100 + 10 further right and the next row 50 + 20
  // further down. The centred block is 320 × 120 in a padded area of 595 × 393, so it starts 137.5
  // and 136.5 inside it: x = 5 + 137.5 + 50 = 192.5. Two children in four columns count as 210
  // wide, so at the right they start at 390 and the first centre is 440.
  const Case cases[] = {
      {"three columns",
       C::FixedColumnCount,
       3,
       5,
       {100, 50},
       {10, 20},
       {5, 0, 7, 0},
       ChildAlignment::UpperLeft,
       {0.5f, 0.5f},
       {{55, -32}, {165, -32}, {275, -32}, {55, -102}, {165, -102}}},
      {"pivots at the top-left give the cells' corners",
       C::FixedColumnCount,
       3,
       4,
       {100, 50},
       {10, 20},
       {5, 0, 7, 0},
       ChildAlignment::UpperLeft,
       {0, 1},
       {{5, -7}, {115, -7}, {225, -7}, {5, -77}}},
      {"block centred in the padded area",
       C::FixedColumnCount,
       3,
       5,
       {100, 50},
       {10, 20},
       {5, 0, 7, 0},
       ChildAlignment::MiddleCenter,
       {0.5f, 0.5f},
       {{192.5f, -168.5f}, {302.5f, -168.5f}, {412.5f, -168.5f}, {192.5f, -238.5f}, {302.5f, -238.5f}}},
      {"fewer children than columns align as the columns they fill",
       C::FixedColumnCount,
       4,
       2,
       {100, 50},
       {10, 0},
       {},
       ChildAlignment::LowerRight,
       {0.5f, 0.5f},
       {{440, -375}, {550, -375}}},
      {"flexible: as many columns as fit",
       C::Flexible,
       0,
       7,
       {100, 100},
       {10, 10},
       {},
       ChildAlignment::UpperLeft,
       {0.5f, 0.5f},
       {{50, -50}, {160, -50}, {270, -50}, {380, -50}, {490, -50}, {50, -160}, {160, -160}}},
      {"fixed rows",
       C::FixedRowCount,
       2,
       5,
       {100, 100},
       {},
       {},
       ChildAlignment::UpperLeft,
       {0.5f, 0.5f},
       {{50, -50}, {150, -50}, {250, -50}, {50, -150}, {150, -150}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* grid = Box("grid", canvas, {0, 0, 600, 400});
    auto* layout = grid->AddComponent<GridLayout>();
    layout->constraint = c.constraint;
    layout->constraintCount = c.count;
    layout->cellSize = c.cell;
    layout->spacing = c.spacing;
    layout->padding = c.padding;
    layout->childAlignment = c.alignment;
    // The children start at 30 × 30, unlike any cell in the table, so matching sizes can only come
    // from the grid.
    const auto children = Children(grid, std::vector<Vec2>(static_cast<std::size_t>(c.children), {30, 30}), c.pivot);
    Frame();
    ExpectPositions(children, c.expected, c.cell);
    SceneObject::Destroy(grid);
    Frame();
  }
}

TEST_F(LayoutTest, GridSkipsInactiveChildrenAndFitsItsHeight) {
  SceneObject* grid = Box("grid", canvas, {0, 0, 600, 50});
  auto* layout = grid->AddComponent<GridLayout>();
  layout->constraintCount = 2;
  layout->spacing = {0, 10};
  layout->padding = {0, 0, 5, 15};
  layout->fitContentHeight = true;
  auto children = Children(grid, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  children[1]->SetActive(false);
  Frame();
  // The inactive child takes no cell, so the third child moves up into the second one. Dropping it
  // here keeps the list in step with the expected positions.
  children.erase(children.begin() + 1);
  ExpectPositions(children, {{50, -55}, {150, -55}, {50, -165}}, {100, 100});
  // Three active children in two columns make two rows: 5 + 100 + 10 + 100 + 15 = 230, up from the
  // 50 the node began with. The width is not fitted and stays 600.
  EXPECT_FLOAT_EQ(grid->Node().Size().y, 5 + 100 + 10 + 100 + 15);
  EXPECT_FLOAT_EQ(grid->Node().Size().x, 600);
}

// Walks through the stack: centres lie at 40 + 50 = 90, then 40 + 100 + 10 + 25 = 175, then 40 +
// 160 + 10 + 100 = 310. The stack is 370 tall in a padded height of 960, so centring it adds 295
// to the first, giving 385. In two columns the second child shares the first row and hangs from
// its top (40 + 25 = 65), and the third starts below the taller neighbour: 40 + 100 + 10 + 100 =
// 250.
TEST_F(LayoutTest, VerticalStacksChildrenAtTheirOwnHeights) {
  struct Case {
    const char* name;
    bool controlWidth;
    ChildAlignment alignment;
    std::vector<Vec2> expected;
    float width;
    int columns = 1;
  };
  // Children 100, 50 and 200 tall and 300 wide, spacing 10, padding left 20 right 30 top 40 in a
  // 600 × 1000 node; two columns are 250 wide with 50 between them, a row as tall as its tallest.
  const Case cases[] = {
      {"top-left", false, ChildAlignment::UpperLeft, {{170, -90}, {170, -175}, {170, -310}}, 300},
      {"stretched to the width", true, ChildAlignment::UpperLeft, {{295, -90}, {295, -175}, {295, -310}}, 550},
      {"right", false, ChildAlignment::UpperRight, {{420, -90}, {420, -175}, {420, -310}}, 300},
      {"middle: the stack is centred", false, ChildAlignment::MiddleLeft, {{170, -385}, {170, -470}, {170, -605}}, 300},
      {"two columns, stretched", true, ChildAlignment::UpperLeft, {{145, -90}, {445, -65}, {145, -250}}, 250, 2},
      {"two columns", false, ChildAlignment::UpperLeft, {{170, -90}, {470, -65}, {170, -250}}, 300, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* column = Box("column", canvas, {0, 0, 600, 1000});
    auto* layout = column->AddComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->padding = {20, 30, 40, 0};
    layout->childAlignment = c.alignment;
    layout->controlChildWidth = c.controlWidth;
    layout->columns = c.columns;
    layout->columnSpacing = 50;
    auto children = Children(column, {{300, 100}, {300, 50}, {300, 200}});
    // An inactive child must add neither height nor spacing. The centred case would show it: 999
    // more units in the stack would move the other three up.
    SceneObject* hidden = SceneObject::Create("hidden", column);
    hidden->Node().sizeDelta = {300, 999};
    hidden->SetActive(false);
    Frame();
    ExpectPositions(children, c.expected, {});
    // Width follows controlChildWidth, while the height stays the child's own in both modes.
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_FLOAT_EQ(children[i]->Node().Size().x, c.width);
      EXPECT_FLOAT_EQ(children[i]->Node().Size().y, (std::vector<float>{100, 50, 200})[i]);
    }
    SceneObject::Destroy(column);
    Frame();
  }
}

// Sizes depend on each other in both directions here: the grid's width comes from the list, and
// the list's height comes from the grid. One pass has to resolve both, or the interface would show
// a wrong frame first.
TEST_F(LayoutTest, NestedFittedLayoutsSettleInOnePass) {
  // A list content node: anchored at its parent's top, pivot at its top, fitted to its rows.
  SceneObject* viewport = Box("viewport", canvas, {0, 0, 800, 1000});
  SceneObject* content = SceneObject::Create("content", viewport);
  content->Node().SetAnchors({0, 1}, {1, 1});
  content->Node().pivot = {0.5f, 1};
  content->Node().sizeDelta = {0, 0};
  auto* column = content->AddComponent<VerticalLayout>();
  column->controlChildWidth = true;
  column->fitContentHeight = true;
  column->spacing = 20;
  SceneObject* header = SceneObject::Create("header", content);
  header->Node().sizeDelta = {10, 100};
  SceneObject* grid = SceneObject::Create("grid", content);
  grid->Node().sizeDelta = {10, 0};
  auto* cells = grid->AddComponent<GridLayout>();
  cells->constraintCount = 2;
  cells->cellSize = {100, 100};
  cells->spacing = {10, 10};
  cells->childAlignment = ChildAlignment::UpperCenter;
  cells->fitContentHeight = true;
  const auto tiles = Children(grid, {{1, 1}, {1, 1}, {1, 1}});

  // Run is called once and directly, so a second pass in a later frame cannot hide a result that
  // was not settled.
  LayoutPass::Run(scene);
  EXPECT_FLOAT_EQ(grid->Node().Size().y, 210) << "the inner grid fitted first";
  EXPECT_FLOAT_EQ(content->Node().Size().y, 100 + 20 + 210) << "then the list around it, in the same pass";
  EXPECT_FLOAT_EQ(grid->Node().Size().x, 800) << "the list gave the grid its width";
  // The grid's centre is below the header (100), the gap (20) and half its own height (105), so at
  // -225.
  EXPECT_NEAR(grid->Node().anchoredPosition.y, -(120 + 105), 1e-3);
  // Two cells and their gap are 210 wide. Centred in 800 they start at 295, which puts the first
  // tile's centre at 345; with the grid's initial width of 10 it would land elsewhere.
  EXPECT_NEAR(tiles[0]->Node().anchoredPosition.x, (800 - 210) / 2 + 50, 1e-3)
      << "and the grid centred its cells in that width, still in the same pass";
  EXPECT_FLOAT_EQ(content->Node().anchoredPosition.y, 0) << "fitting keeps the top edge where it is";
}

TEST_F(LayoutTest, RebuildNowPlacesNewChildrenAtOnce) {
  SceneObject* content = Box("content", canvas, {0, 0, 500, 100});
  auto* layout = content->AddComponent<VerticalLayout>();
  layout->fitContentHeight = true;
  Frame();
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 4; ++i) {
    SceneObject* row = SceneObject::Create("list_item", content);
    row->Node().sizeDelta = {500, 80};
    rows.push_back(row);
  }
  EXPECT_EQ(rows[3]->Node().anchoredPosition, (Vec2{0, 0})) << "not placed before a pass";
  // Four rows of 80 without spacing put the centres 80 apart from -40 and fit the node to 320,
  // with no frame run since the rows were made.
  LayoutPass::RebuildNow(content->Node());
  ExpectPositions(rows, {{250, -40}, {250, -120}, {250, -200}, {250, -280}}, {500, 80});
  EXPECT_FLOAT_EQ(content->Node().Size().y, 320);

  content->SetActive(false);
  // A marker position the layout would not produce: a rebuild that did run would put the row back
  // at (250, -40).
  rows[0]->Node().anchoredPosition = {1, 1};
  LayoutPass::RebuildNow(content->Node());
  EXPECT_EQ(rows[0]->Node().anchoredPosition, (Vec2{1, 1})) << "an inactive subtree is left alone";
}

// With slots a layout sizes itself for all of them but places only the children that stand for
// one, each at its slot, whatever their order among the children; other children stay put.
TEST_F(LayoutTest, SlotsSizeTheNodeForEverySlotAndPlaceOnlyTheSlottedChildren) {
  struct Case {
    const char* name;
    bool grid;
    float height;                // the fitted height for 1 000 slots
    std::vector<Vec2> expected;  // where slots 999, 0 and 500 go
    int columns = 1;             // of a stack
  };
  // Slots are 80 tall and 10 apart, so a row starts at 5 + 90 × row and its centre is 40 lower. In
  // two columns slot 999 is row 499, right column (x = 250 + 125 = 375), and slot 500 is row 250,
  // left column.
  const Case cases[] = {
      {"stack",
       false,
       5 + 1000 * 80 + 999 * 10 + 15,
       {{250, -(5 + 999 * 90 + 40)}, {250, -45}, {250, -(5 + 500 * 90 + 40)}}},
      {"grid of two columns",
       true,
       5 + 500 * 80 + 499 * 10 + 15,
       {{375, -(5 + 499 * 90 + 40)}, {125, -45}, {125, -(5 + 250 * 90 + 40)}}},
      {"stack of two columns",
       false,
       5 + 500 * 80 + 499 * 10 + 15,
       {{375, -(5 + 499 * 90 + 40)}, {125, -45}, {125, -(5 + 250 * 90 + 40)}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* content = Box("content", canvas, {0, 0, 500, 100});
    LayoutGroup* layout = nullptr;
    if (c.grid) {
      auto* grid = content->AddComponent<GridLayout>();
      grid->cellSize = {250, 80};
      grid->spacing = {0, 10};
      layout = grid;
    } else {
      auto* stack = content->AddComponent<VerticalLayout>();
      stack->spacing = 10;
      stack->controlChildWidth = true;
      stack->columns = c.columns;
      layout = stack;
    }
    layout->padding = {0, 0, 5, 15};
    layout->fitContentHeight = true;
    layout->SetSlots(1000, {250, 80});
    std::vector<SceneObject*> slotted;
    // Created out of slot order, so placing the rows by their order among the children would fail.
    for (const int index : {999, 0, 500}) {
      SceneObject* row = SceneObject::Create("row", content);
      row->AddComponent<LayoutSlot>()->index = index;
      slotted.push_back(row);
    }
    SceneObject* loose = SceneObject::Create("loose", content);
    loose->Node().anchoredPosition = {7, 7};
    SceneObject* outside = SceneObject::Create("outside", content);
    // Valid indices run from 0 to 999 for 1000 slots, so this is the first one outside.
    outside->AddComponent<LayoutSlot>()->index = 1000;
    outside->Node().anchoredPosition = {8, 8};
    Frame();
    EXPECT_FLOAT_EQ(content->Node().Size().y, c.height);
    ExpectPositions(slotted, c.expected, c.grid || c.columns == 2 ? Vec2{250, 80} : Vec2{500, 80});
    EXPECT_EQ(loose->Node().anchoredPosition, (Vec2{7, 7})) << "a child without a slot is left alone";
    EXPECT_EQ(outside->Node().anchoredPosition, (Vec2{8, 8})) << "a slot past the last is no place";
    // SlotRect measures y downwards from the top, to the slot's upper edge and not its centre,
    // hence no 40 and no minus sign here.
    const Rect last = layout->SlotRect(999);
    EXPECT_FLOAT_EQ(last.y, 5 + (c.grid || c.columns == 2 ? 499 : 999) * 90.0f);
    EXPECT_FLOAT_EQ(last.height, 80);

    // The LayoutSlot components stay on their objects. Once the slots are cleared they no longer
    // matter, and all five children count, the loose and outside ones included.
    layout->ClearSlots();
    Frame();
    // The three rows of 80 and two loose children of 100; two stacked columns pair them up, the
    // row of a row and a loose child as tall as the loose one.
    const float unslotted = c.grid           ? 5 + 3 * 80 + 2 * 10 + 15
                            : c.columns == 2 ? 5 + 80 + 100 + 100 + 2 * 10 + 15
                                             : 5 + 3 * 80 + 2 * 100 + 4 * 10 + 15;
    EXPECT_FLOAT_EQ(content->Node().Size().y, unslotted) << "without slots the children that exist count again";
    SceneObject::Destroy(content);
    Frame();
  }
}
