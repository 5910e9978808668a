#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardOccupancy.h"
#include "engine/Log.h"

using namespace Tovrek;
using namespace Tovrek::Tessary;

namespace {

using Kind = BoardOccupancy::CellKind;

std::shared_ptr<LevelData> Level(int type, bool horizontal, int rows, int columns, const std::vector<int>& cells) {
  std::string text = "t," + std::to_string(type) + "," + (horizontal ? "true" : "false") + "," + std::to_string(rows) +
                     "," + std::to_string(columns);
  for (int value : cells) {
    text += "," + std::to_string(value);
  }
  return std::make_shared<LevelData>(TextAsset::FromText("test", text), "test", 0);
}

// The cells as the board draws them: blank cells are none, blocks are blocks, the rest open.
BoardOccupancy Empty(LevelData& level) {
  std::vector<std::vector<Kind>> kinds;
  for (const auto& row : level.GridCellTypes()) {
    auto& kindRow = kinds.emplace_back();
    for (LevelData::CellType type : row) {
      kindRow.push_back(type == LevelData::CellType::Blank   ? Kind::None
                        : type == LevelData::CellType::Block ? Kind::Block
                                                             : Kind::Open);
    }
  }
  return BoardOccupancy(*BoardGeometry::Of(level), kinds, static_cast<int>(level.Shapes().size()));
}

}  // namespace

// A domino (0,0)-(1,0) on a 3 × 3 grid with a block at (2,1) and a blank cell at (0,2); piece 1
// is every other open cell.
TEST(BoardOccupancy, APieceFitsOnlyOnOpenCellsNoOtherPieceCovers) {
  auto level = Level(0, false, 3, 3, {3, 3, 4, 4, 4, 1, 0, 4, 4});
  const LevelData::Shape& domino = level->Shapes()[0];
  const struct {
    const char* what;
    std::optional<CellPos> other;  // where piece 1 lies first
    CellPos target;
    bool fits;
  } cases[] = {
      {"inside the grid", std::nullopt, {1, 0}, true},  {"one column past the right edge", std::nullopt, {2, 0}, false},
      {"onto the block", std::nullopt, {1, 1}, false},  {"onto the blank cell", std::nullopt, {0, 2}, false},
      {"above the grid", std::nullopt, {0, -1}, false}, {"over another piece", CellPos(0, 0), {1, 1}, false},
  };
  for (const auto& c : cases) {
    BoardOccupancy occupancy = Empty(*level);
    if (c.other) {
      occupancy.Place(level->Shapes()[1], *c.other);
    }
    EXPECT_EQ(occupancy.Fits(domino, c.target), c.fits) << c.what;
  }
}

// The cells and the pieces are one record: what a cell says lies on it and where the piece says
// it lies always agree, through a drop, a lift and a drop elsewhere.
TEST(BoardOccupancy, CellsAndPiecesAgreeThroughDropsAndLifts) {
  auto level = Level(0, false, 2, 3, {3, 3, 4, 5, 5, 4});
  const LevelData::Shape& bar = level->Shapes()[0];
  BoardOccupancy occupancy = Empty(*level);
  occupancy.Place(bar, {1, 1});
  EXPECT_EQ(occupancy.PlacedCellPositions(),
            (std::vector<std::optional<CellPos>>{CellPos(1, 1), std::nullopt, std::nullopt}));
  ASSERT_NE(occupancy.CoverAt({2, 1}), nullptr);
  EXPECT_EQ(occupancy.CoverAt({2, 1})->piece, 0);
  EXPECT_EQ(occupancy.CoverAt({2, 1})->pieceCell, CellPos(1, 0)) << "the bar's second cell";
  EXPECT_EQ(occupancy.CoverAt({1, 1})->pieceCell, CellPos(0, 0));
  EXPECT_FALSE(occupancy.IsFree({1, 1}));
  EXPECT_EQ(occupancy.CoverAt({0, 0}), nullptr);

  EXPECT_EQ(occupancy.Lift(0), (std::vector<CellPos>{CellPos(1, 1), CellPos(2, 1)}));
  EXPECT_FALSE(occupancy.IsOnGrid(0));
  EXPECT_EQ(occupancy.CoverAt({1, 1}), nullptr);
  EXPECT_EQ(occupancy.CoverAt({2, 1}), nullptr);
  EXPECT_TRUE(occupancy.Lift(0).empty()) << "a piece in the tray covers nothing";

  occupancy.Place(bar, {0, 0});
  EXPECT_EQ(occupancy.PlaceOf(0), CellPos(0, 0));
  EXPECT_EQ(occupancy.CoverAt({1, 0})->piece, 0);
  EXPECT_EQ(occupancy.CoverAt({2, 1}), nullptr) << "nothing of the earlier drop is left";
}
