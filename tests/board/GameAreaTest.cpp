/*
 * Builds small levels from comma-separated text and checks how a game area lays them out: cell
 * size and position for squares, triangles and two hexagon orientations, nearest-cell lookup, tray
 * slots, piece scale, colours and the return of tiles to their pools. The fixture wires a board, a
 * grid and a tray, builds the tile templates and only then initialises the area, so a test starts
 * from an empty board. Tests either call single stages (containers, grid, tray slots, shapes) or
 * run the whole path through BuildLevel. Stages share state: the slot size left in the tray's
 * layout decides the piece scale, so it must be set before shapes are created. Expected values are
 * worked out by hand from the region sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/TextLabel.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

// A level file whose every cell is its own value (so the caller picks the pieces).
std::shared_ptr<LevelData> Level(int type, bool horizontal, int rows, int columns, const std::vector<int>& cells) {
  // The header order is a leading field, type, orientation, rows, columns, followed by the cells
  // row by row. Level(0, false, 1, 2, {2, 1}) gives "t,0,false,1,2,2,1". In the cells 0 is blank,
  // 1 is a block, and the cells sharing a higher number form one piece. The caller must pass rows
  // * columns values, since nothing here checks the count.
  std::string text = "t," + std::to_string(type) + "," + (horizontal ? "true" : "false") + "," + std::to_string(rows) +
                     "," + std::to_string(columns);
  for (int value : cells) {
    text += "," + std::to_string(value);
  }
  return std::make_shared<LevelData>(TextAsset::FromText("test", text), "test", 0);
}

// Gives all cells the value 2, so the whole board is one piece with no blanks or blocks. Centring
// and size then depend on rows and columns alone.
std::shared_ptr<LevelData> Full(int type, bool horizontal, int rows, int columns) {
  return Level(type, horizontal, rows, columns, std::vector<int>(static_cast<std::size_t>(rows * columns), 2));
}

// Googletest creates a new instance for each test, so changes a test makes to Authored(), the
// layout or the pools do not reach the next one.
class GameAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The echo switch is static and outlives the fixture, which is why TearDown turns it back on.
    Log::SetEcho(false);
    board = SceneObject::Create("board");
    board->Node().sizeDelta = {900, 1600};
    grid = SceneObject::Create("grid", board);
    tray = SceneObject::Create("tray", board);
    layout = tray->AddComponent<GridLayout>();
    SceneObject* holder = SceneObject::Create("templates");
    area = board->AddComponent<GameArea>();
    // The containers and the cell limit are filled in, and the templates built, before Initialize
    // runs. Keep that order when adding authored fields. The limit of 1000 is larger than the
    // 900-wide board, so it has no effect until a test lowers it.
    area->Authored().gridContainer = grid;
    area->Authored().shapesContainer = layout;
    area->Authored().maxCellSize = 1000;
    BoardTemplates::Build(*area, holder);
    area->Initialize();
  }
  void TearDown() override { Log::SetEcho(true); }

  // Bypasses SizeAndPositionContainers, so a test can pick a region that the 900 x 1600 board
  // would not produce by itself.
  void SetGridRegion(Vec2 size) { grid->Node().sizeDelta = size; }
  static Vec2 Position(const GameArea::GridTile& tile) { return tile.tile->Node().anchoredPosition; }
  // Identifies the template a tile was cloned from by comparing pools. The object must carry a
  // PoolObject, because the result of GetComponent is dereferenced unchecked.
  ObjectPool* PoolOf(const SceneObject* object) { return object->GetComponent<PoolObject>()->pool; }

  // As a member it is constructed before SetUp runs and outlives TearDown. The raw pointers below
  // are plain references that the fixture never deletes.
  Scene scene;
  SceneObject* board = nullptr;
  SceneObject* grid = nullptr;
  SceneObject* tray = nullptr;
  GridLayout* layout = nullptr;
  GameArea* area = nullptr;
};

// The tolerance absorbs float rounding from the square-root-of-three factors in the triangle and
// hexagon sizes. The text names the table row that failed, since all rows share these two lines.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

TEST_F(GameAreaTest, SplitsTheBoardIntoASquareGridAndTheTrayBelow) {
  // Positions are measured from the board's centre, with y pointing up, so the board spans -800 to
  // 800. The grid is a 900 square whose top edge is 350 + 450 = 800. The tray runs from -465 - 335
  // = -800 up to -130, which leaves a gap of 30 below the grid's lower edge at -100.
  area->SizeAndPositionContainers();
  EXPECT_EQ(grid->Node().Size(), (Vec2{900, 900}));
  EXPECT_EQ(grid->Node().anchoredPosition, (Vec2{0, 350}));
  EXPECT_EQ(tray->Node().Size(), (Vec2{900, 670}));
  EXPECT_EQ(tray->Node().anchoredPosition, (Vec2{0, -465}));
  // The layers, in drawing order, fill the grid region.
  const char* names[] = {"border_tile_container", "empty_tile_container", "placed_shapes_container",
                         "placed_hints_container"};
  // A fatal check, because the loop below indexes the children and would go wrong with fewer than
  // four.
  ASSERT_EQ(grid->ChildCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(grid->Child(i)->Name(), names[i]);
    EXPECT_EQ(grid->Child(i)->Node().Size(), (Vec2{900, 900}));
  }
}

TEST_F(GameAreaTest, TileSizePerGeometry) {
  // Each geometry tries the width first and uses the height when the rows would not fit. Five
  // triangles span 5/2 + 1/2 = 3 widths, so 900 / 3 = 300, with a height of 300 * 0.866 = 259.8.
  // Four rows in 600 allow only 150 each, so the width becomes 150 / 0.866 = 173.2. Four columns
  // of vertical hexagons need 4.5 widths because odd rows are shifted by half a cell, hence 900 /
  // 4.5 = 200.
  const struct {
    const char* what;
    int type;
    bool horizontal;
    int rows, columns;
    Vec2 region;
    int maxCell;
    Vec2 expected;
  } cases[] = {
      {"square 1x1 takes the whole region", 0, false, 1, 1, {900, 700}, 1000, {700, 700}},
      {"square limited by the max cell", 0, false, 3, 3, {900, 900}, 200, {200, 200}},
      {"square limited by the height", 0, false, 3, 2, {900, 600}, 1000, {200, 200}},
      {"triangle fits the width", 1, false, 2, 5, {900, 900}, 1000, {300, 259.80762f}},
      {"triangle falls back to the height", 1, false, 4, 3, {900, 600}, 1000, {173.20508f, 150}},
      {"triangle limited by the max cell", 1, false, 1, 1, {900, 900}, 100, {100, 86.60254f}},
      {"vertical hexagon fits the width", 2, false, 3, 4, {900, 900}, 1000, {200, 230.9401f}},
      {"vertical hexagon falls back to the height", 2, false, 6, 2, {900, 600}, 1000, {110.85126f, 128}},
      {"vertical hexagon limited by the max cell", 2, false, 1, 1, {900, 900}, 100, {100, 115.47005f}},
      {"horizontal hexagon fits the width", 2, true, 3, 4, {900, 900}, 1000, {282.35297f, 244.52484f}},
      {"horizontal hexagon falls back to the height", 2, true, 2, 6, {900, 300}, 1000, {138.56406f, 120}},
  };
  for (const auto& c : cases) {
    SetGridRegion(c.region);
    // Set for each case because the area keeps the previous value. A leftover limit of 200 would
    // shrink the cases that follow.
    area->Authored().maxCellSize = c.maxCell;
    auto level = Full(c.type, c.horizontal, c.rows, c.columns);
    ExpectNear(area->GetTileSize(*level), c.expected, c.what);
  }
  EXPECT_EQ(area->GetTileSize(*Full(5, false, 1, 1)), (Vec2{0, 0})) << "no geometry for an unknown type";
}

TEST_F(GameAreaTest, CellPositionsPerGeometry) {
  // Width and height differ on purpose, so a formula that mixes up the two cannot pass.
  const Vec2 size{10, 20};
  // Rows go downwards, so y is negative. Vertical hexagon rows are 3/4 of a height apart: cell
  // (2,1) is at x = 2 * 10 + 5 = 25 and y = -0.75 * 20 = -15. Horizontal hexagons swap the roles:
  // cell (1,2) is at x = 0.75 * 10 = 7.5 and y = -(2 * 20 + 10) = -50. These are raw positions,
  // before the grid is centred.
  const struct {
    const char* what;
    int type;
    bool horizontal;
    CellPos cell;
    Vec2 expected;
  } cases[] = {
      {"square", 0, false, {2, 3}, {20, -60}},
      {"triangles overlap by half a width", 1, false, {3, 1}, {15, -20}},
      {"odd rows shift right", 2, false, {2, 1}, {25, -15}},
      {"even rows do not", 2, false, {2, 2}, {20, -30}},
      {"odd columns shift down", 2, true, {1, 2}, {7.5f, -50}},
      {"even columns do not", 2, true, {2, 2}, {15, -40}},
  };
  for (const auto& c : cases) {
    ExpectNear(area->GetTilePosition(*Full(c.type, c.horizontal, 4, 4), c.cell.x, c.cell.y, size), c.expected, c.what);
  }
  EXPECT_EQ(area->GetTilePosition(*Full(5, false, 1, 1), 1, 1, size), (Vec2{0, 0}))
      << "no geometry for an unknown type";
}

TEST_F(GameAreaTest, AOneCellLevelIsCentredAndScaledToItsCell) {
  // The region is not square, so the shorter side decides: the cell is 700 x 700, and the template
  // tile is scaled by 700 / TileSize on both axes.
  SetGridRegion({900, 700});
  area->Authored().maxCellSize = 1000;
  auto level = Full(0, false, 1, 1);
  area->CreateGrid(*level);
  ASSERT_EQ(area->GridTiles().size(), 1u);
  const GameArea::GridTile& cell = *area->GridTiles()[0][0];
  ExpectNear(Position(cell), {0, 0}, "centre");
  ExpectNear(cell.tile->Node().localScale, {700 / BoardTemplates::TileSize, 700 / BoardTemplates::TileSize}, "scale");
  EXPECT_EQ(cell.tileBorder->Node().localScale, cell.tile->Node().localScale) << "the border takes the cell's factors";
  EXPECT_EQ(cell.tileBorder->Node().anchoredPosition, Position(cell));
  // The level's piece covers this cell in the solution, but creating the grid places nothing, so
  // the cell must still be free.
  EXPECT_TRUE(area->Occupancy().IsFree(cell.cellPos));
  EXPECT_EQ(cell.tile->Parent(), area->GridLayers().emptyTiles.Get());
  EXPECT_EQ(cell.tileBorder->Parent(), area->GridLayers().border.Get());
}

TEST_F(GameAreaTest, BlankCellsDoNotCountForTheCentringButBlocksDo) {
  SetGridRegion({900, 900});
  // Without the limit the cells would be 300 wide. At 100 the expected offsets are simply half a
  // cell.
  area->Authored().maxCellSize = 100;
  // Outer ring blank: the middle cell sits in the middle.
  area->CreateGrid(*Level(0, false, 3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0}));
  ExpectNear(Position(*area->GridTiles()[1][1]), {0, 0}, "ring");
  // Blank cells stay in the table as null entries, so GridTiles()[y][x] keeps matching the level's
  // coordinates. Code that walks the table must test for null.
  EXPECT_EQ(area->GridTiles()[0][0], nullptr);
  area->Clear();
  // Leftmost column blank, a block on the right: centred on the two remaining columns.
  area->CreateGrid(*Level(0, false, 2, 3, {0, 2, 1, 0, 2, 2}));
  // Only columns 1 and 2 count, so their shared edge is the centre and the cells lie at -50 and
  // 50. If the blank column counted too, column 1 would sit at 0.
  ExpectNear(Position(*area->GridTiles()[0][1]), {-50, 50}, "left column gone");
  ExpectNear(Position(*area->GridTiles()[1][2]), {50, -50}, "right");
  const GameArea::GridTile& block = *area->GridTiles()[0][2];
  // A block is neither open nor free, and its tile goes into the placed shapes layer, unlike an
  // ordinary cell, whose tile goes into the empty tile layer.
  EXPECT_FALSE(area->Occupancy().IsOpen(block.cellPos));
  EXPECT_FALSE(area->Occupancy().IsFree(block.cellPos));
  EXPECT_EQ(block.tile->Parent(), area->GridLayers().placedShapes.Get());
}

TEST_F(GameAreaTest, TrianglesAlternateTemplatesByTheirGridPosition) {
  SetGridRegion({900, 900});
  area->CreateGrid(*Full(1, false, 3, 3));
  // A triangle is flipped when x + y is odd. The cases cover both parities along rows and columns,
  // and (1,1) and (2,2) show that the sum matters rather than either coordinate alone.
  const struct {
    int x, y;
    bool flipped;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, false}, {1, 0, true}, {0, 1, true}, {2, 2, false}};
  for (const auto& c : cases) {
    const GameArea::GridTile& cell = *area->GridTiles()[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)];
    const GameArea::TilePrefabs& set =
        c.flipped ? area->Authored().triangleFlippedTilePrefabs : area->Authored().triangleTilePrefabs;
    EXPECT_EQ(PoolOf(cell.tile.Get()), set.EmptyGridTilePool.get()) << c.x << "," << c.y;
    EXPECT_EQ(PoolOf(cell.tileBorder.Get()), set.BorderGridTilePool.get()) << c.x << "," << c.y;
  }
  // X triangles span X * w/2 + w/2.
  const float w = area->GetTileSize(*Full(1, false, 3, 3)).x;
  // Neighbouring triangles overlap by half a width, so three of them span 3 * w/2 + w/2 = 2w. Half
  // a width is added on each side because the positions are tile centres.
  const float left = Position(*area->GridTiles()[0][0]).x - w / 2;
  const float right = Position(*area->GridTiles()[0][2]).x + w / 2;
  EXPECT_NEAR(right - left, 3 * w / 2 + w / 2, 1e-3f);
}

TEST_F(GameAreaTest, NearestCellPrefersTheFirstVisitedOnATie) {
  SetGridRegion({200, 200});
  area->CreateGrid(*Full(0, false, 2, 2));  // cells of 100 at (±50, ±50)
  // The second argument turns the orientation filter on and the third selects odd cells (true) or
  // even ones (false). With the filter off the third has no influence here.
  GameArea::GridTile* found = area->GetClosestGridTile({0, 0}, false, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->cellPos, CellPos(0, 0)) << "all four tie: lowest row, then lowest column";
  // (50, 0) is equally far from (1,0) and (1,1), and the lower row wins. In the next check (0,1)
  // and (1,1) tie, and the lower column wins.
  EXPECT_EQ(area->GetClosestGridTile({50, 0}, false, false)->cellPos, CellPos(1, 0));
  EXPECT_EQ(area->GetClosestGridTile({0, -50}, false, false)->cellPos, CellPos(0, 1));
  EXPECT_EQ(area->GetClosestGridTile({40, -60}, false, false)->cellPos, CellPos(1, 1));
  // Orientation filter: exactly on (0,0), which is even, but only odd cells are wanted.
  EXPECT_EQ(area->GetClosestGridTile({-50, 50}, true, true)->cellPos, CellPos(1, 0));
  // The point lies on the odd cell (1,0), which the filter excludes. The even cells (0,0) and
  // (1,1) are both 100 away, so the first visited is returned.
  EXPECT_EQ(area->GetClosestGridTile({50, 50}, true, false)->cellPos, CellPos(0, 0));
  area->Clear();
  EXPECT_EQ(area->GetClosestGridTile({0, 0}, false, false), nullptr);
}

TEST_F(GameAreaTest, DebugLabelShowsTheCellWhenTheTileHasOne) {
  SceneObject* labelled = SceneObject::Create("labelled_empty");
  labelled->Node().sizeDelta = {120, 120};
  SceneObject* label = SceneObject::Create("debug", labelled);
  label->AddComponent<TextLabel>();
  labelled->SetActive(false);
  // Swaps the pool before the grid is created, because tiles are taken from whichever pool is set
  // at that moment. The clones then carry the child label that the debug text needs.
  area->Authored().squareTilePrefabs.EmptyGridTilePool =
      std::make_shared<ObjectPool>(labelled, 1, area->PoolContainer().Get(), ObjectPool::PoolBehaviour::FadeGroup);
  SetGridRegion({900, 900});
  area->CreateGrid(*Level(0, false, 1, 2, {2, 1}));
  const GameArea::GridTile& cell = *area->GridTiles()[0][0];
  // The label starts with the cell's coordinates and a line break. SetDebugText writes after that
  // prefix and keeps it, so the cell stays identifiable.
  EXPECT_EQ(cell.tile->GetComponentInChildren<TextLabel>(true)->text, "[0,0]\n");
  area->SetDebugText(cell, "piece 3");
  EXPECT_EQ(cell.tile->GetComponentInChildren<TextLabel>(true)->text, "[0,0]\npiece 3");
  // Cell (1,0) is a block, so its tile does not come from the replaced pool and has no label. The
  // call must simply do nothing.
  area->SetDebugText(*area->GridTiles()[0][1], "no label, no error");
}

TEST_F(GameAreaTest, TraySlotsGrowARowFirstThenAColumn) {
  tray->Node().sizeDelta = {1000, 600};
  layout->spacing = {10, 20};
  layout->padding = {5, 5, 5, 5};
  // The tray starts at 4 x 1 and grows only when the pieces no longer fit, alternating row and
  // column: 5 pieces give 4 x 2, 9 give 5 x 2, 11 give 5 x 3 and 16 give 6 x 3.
  const struct {
    int pieces;
    int columns;
    int rows;
  } cases[] = {{1, 4, 1}, {4, 4, 1}, {5, 4, 2}, {8, 4, 2}, {9, 5, 2}, {10, 5, 2}, {11, 5, 3}, {15, 5, 3}, {16, 6, 3}};
  for (const auto& c : cases) {
    area->SetupShapesContainer(c.pieces);
    EXPECT_EQ(layout->constraint, GridLayout::Constraint::FixedColumnCount);
    EXPECT_EQ(layout->constraintCount, c.columns) << c.pieces;
    const float columns = static_cast<float>(c.columns);
    const float rows = static_cast<float>(c.rows);
    // Spacing between slots and padding on both sides come off before dividing. For 9 pieces the
    // width is (1000 - 40 - 10) / 5 = 190 and the height is (600 - 20 - 10) / 2 = 285.
    EXPECT_FLOAT_EQ(layout->cellSize.x, (1000 - 10 * (columns - 1) - 10) / columns) << c.pieces;
    EXPECT_FLOAT_EQ(layout->cellSize.y, (600 - 20 * (rows - 1) - 10) / rows) << c.pieces;
  }
}

TEST_F(GameAreaTest, FitFactorTakesTheSideThatOverflowsMoreAndTheHeightOnATie) {
  // One 2 x 1 piece: 240 x 120 in natural tile units.
  auto level = Level(0, false, 1, 2, {2, 2});
  // Overflow is the piece's length minus the slot's. For a 100 x 100 slot it is 140 across and 20
  // down, so the width decides and the factor is 100 / 240. For 300 x 60 the width has room to
  // spare, so the height gives 60 / 120.
  const struct {
    Vec2 cell;
    float expected;
  } cases[] = {
      {{200, 80}, 80.0f / 120},    // both overflow by 40: the height decides
      {{100, 100}, 100.0f / 240},  // wider overflow
      {{300, 60}, 60.0f / 120},    // taller overflow
  };
  for (const auto& c : cases) {
    layout->cellSize = c.cell;
    area->CreateShapes(*level);
    EXPECT_FLOAT_EQ(area->ShapeScale(), c.expected) << c.cell.x << "x" << c.cell.y;
    // Removes this case's piece so that the next CreateShapes starts with an empty tray.
    area->Clear();
  }
}

TEST_F(GameAreaTest, TheLongestPieceSetsOneScaleForTheWholeTray) {
  area->SizeAndPositionContainers();
  // A 5 x 1 bar and a single cell.
  auto level = Level(0, false, 2, 5, {2, 2, 2, 2, 2, 3, 0, 0, 0, 0});
  // Must come before CreateShapes, which reads the slot size to compute the scale.
  area->SetupShapesContainer(2);
  area->CreateShapes(*level);
  ASSERT_EQ(area->ShapeObjects().size(), 2u);
  const Vec2 cell = layout->cellSize;
  // The bar is five natural tiles long and overflows its slot most in width, so it sets the
  // factor. The single cell would fit at a larger scale but gets the same one, which keeps tiles
  // equal in size across the tray.
  const float expected = cell.x / (5 * BoardTemplates::TileSize);
  EXPECT_FLOAT_EQ(area->ShapeScale(), expected);
  // Runs the layout at once, so the slot positions compared below are the arranged ones.
  LayoutPass::RebuildNow(tray->Node());
  for (const auto& piece : area->ShapeObjects()) {
    SceneObject* container = piece->tileContainer.Get();
    EXPECT_EQ(container->Parent(), piece->shapeContainerMarker.Get());
    EXPECT_EQ(container->Node().localScale, (Vec2{expected, expected}));
    EXPECT_EQ(container->Node().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(piece->shapeContainerMarker->Parent(), tray);
    EXPECT_TRUE(piece->isActiveShape);
    // The piece belongs to the solution but still lies in the tray, so the occupancy must not list
    // it as being on the grid.
    EXPECT_FALSE(area->Occupancy().IsOnGrid(piece->shape->index));
  }
  // The slots sit side by side in the tray.
  EXPECT_LT(area->ShapeObjects()[0]->shapeContainerMarker->Node().WorldPosition().x,
            area->ShapeObjects()[1]->shapeContainerMarker->Node().WorldPosition().x);
}

// Inside its container a piece must look exactly as it lies on the grid: the offset from the
// anchor tile to each tile matches the offset between the grid cells (at the grid's tile size).
TEST_F(GameAreaTest, PiecesKeepTheirGridLayoutInEveryGeometry) {
  const struct {
    const char* what;
    int type;
    bool horizontal;
    int rows, columns;
    std::vector<int> cells;
  } cases[] = {
      {"square L", 0, false, 3, 3, {0, 5, 0, 0, 5, 5, 0, 0, 0}},
      // Starts on a flipped triangle (1,0): flipped tiles exactly where x + y is odd.
      {"triangle from an odd cell", 1, false, 2, 4, {0, 5, 5, 5, 0, 5, 5, 0}},
      // Top row is odd: the odd rows keep their half-cell shift.
      {"vertical hexagon from an odd row", 2, false, 4, 3, {0, 0, 0, 0, 5, 5, 0, 5, 0, 0, 5, 0}},
      {"horizontal hexagon from an odd column", 2, true, 3, 4, {0, 5, 5, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto level = Level(c.type, c.horizontal, c.rows, c.columns, c.cells);
    const LevelData::Shape& shape = level->Shapes().at(0);
    layout->cellSize = {300, 300};
    // The last argument is false, so the piece is made without a tray slot, which the null marker
    // check at the end of the loop confirms.
    auto piece = area->CreateShape(*level, shape, false);
    ASSERT_EQ(piece->tiles.size(), shape.cellPositions.size()) << c.what;
    // Both sides of the comparison use the tile's own size, so the container's scale does not
    // enter into it.
    const Vec2 natural = piece->tiles[0]->RectT().Size();
    const Vec2 anchorTile = piece->tiles[0]->RectT().anchoredPosition;
    const Vec2 anchorCell = area->GetTilePosition(*level, shape.Anchor().x, shape.Anchor().y, natural);
    for (std::size_t i = 0; i < shape.cellPositions.size(); ++i) {
      const CellPos cell = shape.cellPositions[i];
      // Subtracting the anchor tile removes the piece's centring and leaves only relative offsets.
      // This relies on the tiles being in the same order as cellPositions, with the anchor first.
      // In the square L, cell (1,1) must lie exactly one tile below the anchor (1,0).
      const Vec2 inPiece = piece->tiles[i]->RectT().anchoredPosition - anchorTile;
      const Vec2 onGrid = area->GetTilePosition(*level, cell.x, cell.y, natural) - anchorCell;
      ExpectNear(inPiece, onGrid, std::string(c.what) + " tile " + cell.ToString());
      if (c.type == 1) {
        // Parity is taken from the cell's position in the level, not inside the piece. A piece
        // that starts on the odd cell (1,0) therefore has to start with a flipped tile.
        const bool odd = (cell.x + cell.y) % 2 != 0;
        const GameArea::TilePrefabs& set =
            odd ? area->Authored().triangleFlippedTilePrefabs : area->Authored().triangleTilePrefabs;
        EXPECT_EQ(PoolOf(piece->tiles[i]->Owner()), set.TilePool.get()) << c.what << " " << cell.ToString();
      }
    }
    EXPECT_EQ(piece->shapeContainerMarker.Get(), nullptr);
  }
}

TEST_F(GameAreaTest, PiecesCycleThroughTheColours) {
  area->Authored().shapeColors = {Color::FromHex("#FF0000"), Color::FromHex("#00FF00"), Color::FromHex("#0000FF")};
  std::vector<int> cells;
  for (int i = 0; i < 7; ++i) {
    // The values start at 10 to show that the colour follows the piece's index and not its cell
    // value. Piece 1 has the value 11 and must still take colour 1, green. With three colours,
    // indices 0, 3 and 6 share the first one.
    cells.push_back(10 + i);
  }
  auto level = Level(0, false, 1, 7, cells);
  area->SizeAndPositionContainers();
  area->SetupShapesContainer(7);
  area->CreateShapes(*level);
  auto colour = [&](int index) {
    return area->ShapeObjects()[static_cast<std::size_t>(index)]->tiles[0]->tileBkg->color;
  };
  EXPECT_EQ(colour(0), colour(3));
  EXPECT_EQ(colour(0), colour(6));
  EXPECT_NE(colour(0), colour(1));
  EXPECT_EQ(colour(1), Color::FromHex("#00FF00"));
}

TEST_F(GameAreaTest, ClearingReturnsEveryTileForTheNextLevel) {
  area->BuildLevel(Full(0, false, 3, 3));
  // PoolObjects lists clones in use as well as free ones, so an unchanged count after the second
  // build means that no new clone was made.
  const std::size_t madeBefore = area->Authored().squareTilePrefabs.EmptyGridTilePool->PoolObjects().size();
  area->Clear();
  // Destruction is deferred until the flush, so the tray's child count is read only afterwards.
  scene.FlushDestroyed();
  EXPECT_TRUE(area->GridTiles().empty());
  EXPECT_TRUE(area->ShapeObjects().empty());
  EXPECT_EQ(tray->ChildCount(), 0);
  area->BuildLevel(Full(0, false, 3, 3));
  EXPECT_EQ(area->Authored().squareTilePrefabs.EmptyGridTilePool->PoolObjects().size(), madeBefore)
      << "tiles were reused";
}

TEST(BoardTemplatesTest, PaletteHasTwelveDistinctColoursOfVaryingLightness) {
  const std::vector<Color> colors = BoardTemplates::PieceColors();
  ASSERT_GE(colors.size(), 12u);
  // Weights the channels by how bright they appear, so green counts far more than blue. Two
  // different hues can still come out too close and fail the check below.
  auto luminance = [](const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  for (std::size_t i = 0; i < colors.size(); ++i) {
    for (std::size_t j = i + 1; j < colors.size(); ++j) {
      EXPECT_NE(colors[i], colors[j]);
    }
    // Neighbouring pieces (consecutive indices) differ clearly in lightness, not only in hue.
    const Color& next = colors[(i + 1) % colors.size()];
    // The index wraps round, so the last colour is also compared with the first. Pieces cycle
    // through the palette, which makes those two neighbours once there are more pieces than
    // colours.
    EXPECT_GT(std::abs(luminance(colors[i]) - luminance(next)), 0.08f) << i;
  }
}

TEST_F(GameAreaTest, SwitchingGeometryGivesEveryTileOfTheOldLevelBack) {
  area->BuildLevel(Full(2, false, 3, 3));
  area->DisplayHint(0);
  const GameArea::TilePrefabs& hexagons = area->Authored().hexagonVerticalTilePrefabs;
  // Confirms that tiles of these pools are really in use first. Otherwise the later check that all
  // of them are back could pass without anything having been returned. The block pool is left out
  // because this level has no blocks.
  for (const ObjectPool* pool :
       {hexagons.TilePool.get(), hexagons.EmptyGridTilePool.get(), hexagons.BorderGridTilePool.get()}) {
    const auto objects = pool->PoolObjects();
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const PoolObject* o) { return !o->isInPool; }));
  }
  // There is no Clear before this call, so BuildLevel itself has to give back the old level's
  // tiles, including those of the displayed hint.
  area->BuildLevel(Full(0, false, 2, 2));
  // Flushed before the pools are inspected, so the old pieces are really gone and a clone left
  // inside one would show up.
  scene.FlushDestroyed();
  for (const ObjectPool* pool : {hexagons.TilePool.get(), hexagons.EmptyGridTilePool.get(),
                                 hexagons.BorderGridTilePool.get(), hexagons.BlockGridTilePool.get()}) {
    for (const PoolObject* object : pool->PoolObjects()) {
      EXPECT_TRUE(object->isInPool) << object->Owner()->Name();
      // Each pool keeps its free clones in its own folder of the pool container.
      ASSERT_NE(object->Owner()->Parent(), nullptr);
      EXPECT_EQ(object->Owner()->Parent()->Parent(), area->PoolContainer().Get())
          << "none was left inside a destroyed piece";
    }
  }
  EXPECT_TRUE(area->HintShapeObjects().empty());
  EXPECT_EQ(area->GridTiles().size(), 2u);
}
