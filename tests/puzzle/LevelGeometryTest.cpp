#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "puzzle/LevelGeometry.h"

using namespace Tovrek;
using namespace Tovrek::Tessary;
using LevelType = LevelData::LevelType;

namespace {

std::vector<CellPos> Sorted(std::vector<CellPos> cells) {
  std::sort(cells.begin(), cells.end(), [](CellPos a, CellPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return cells;
}

}  // namespace

TEST(LevelGeometry, NeighboursPerGeometry) {
  const struct {
    LevelType type;
    bool vertical;
    CellPos cell;
    std::vector<CellPos> expected;
  } cases[] = {
      {LevelType::Square, true, {2, 2}, {{2, 1}, {1, 2}, {3, 2}, {2, 3}}},
      // Upright triangle (x + y even) meets the row below; the flipped one the row above.
      {LevelType::Triangle, true, {2, 2}, {{1, 2}, {3, 2}, {2, 3}}},
      {LevelType::Triangle, true, {1, 2}, {{1, 1}, {0, 2}, {2, 2}}},
      // Vertical hexagons: odd rows are shifted right.
      {LevelType::Hexagon, true, {2, 2}, {{1, 1}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}}},
      {LevelType::Hexagon, true, {2, 1}, {{2, 0}, {3, 0}, {1, 1}, {3, 1}, {2, 2}, {3, 2}}},
      // Horizontal hexagons: odd columns are shifted down.
      {LevelType::Hexagon, false, {2, 2}, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {2, 3}}},
      {LevelType::Hexagon, false, {1, 2}, {{1, 1}, {0, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sorted(LevelGeometry::Neighbours(c.type, c.vertical, c.cell)), Sorted(c.expected))
        << static_cast<int>(c.type) << " " << c.vertical << " " << c.cell.ToString();
  }
  EXPECT_TRUE(LevelGeometry::Neighbours(static_cast<LevelType>(5), true, {0, 0}).empty());
}

TEST(LevelGeometry, ConnectednessDependsOnTheGeometry) {
  // Diagonal cells are apart on squares; on vertical hexagons the odd row's shift decides.
  const std::vector<CellPos> diagonal{{0, 0}, {0, 1}};
  EXPECT_TRUE(LevelGeometry::IsConnected(LevelType::Square, true, diagonal));
  EXPECT_FALSE(LevelGeometry::IsConnected(LevelType::Square, true, {{0, 0}, {1, 1}}));
  EXPECT_TRUE(LevelGeometry::IsConnected(LevelType::Hexagon, true, {{1, 0}, {0, 1}}));
  EXPECT_FALSE(LevelGeometry::IsConnected(LevelType::Hexagon, true, {{0, 0}, {1, 1}}));
  EXPECT_TRUE(LevelGeometry::IsConnected(LevelType::Hexagon, false, {{0, 1}, {1, 0}}));
  EXPECT_FALSE(LevelGeometry::IsConnected(LevelType::Hexagon, false, {{0, 0}, {1, 1}}));
  // Flipped triangle (1,0) touches (1,-1) only; upright (0,0) touches (0,1).
  EXPECT_TRUE(LevelGeometry::IsConnected(LevelType::Triangle, true, {{0, 0}, {0, 1}}));
  EXPECT_FALSE(LevelGeometry::IsConnected(LevelType::Triangle, true, {{1, 0}, {1, 1}}));
}
