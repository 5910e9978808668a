/*
 * Checks how puzzle pieces get their colours and patterns. Small levels are written as text by
 * Level and Singles, and ExpectReadableColours holds the rules that an assignment must keep, using
 * the palette's own neighbour lists. The tests first check the palette and the neighbour lists
 * themselves, then apply the rules to made-up grids and to the level files on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/PiecePalette.h"
#include "engine/Log.h"
#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

// Joins the header and cell values into one comma-separated line: type 0, 1 row, 2 columns and
// cells 2 and 3 give "t,0,false,1,2,2,3".
std::shared_ptr<LevelData> Level(int type, int rows, int columns, const std::vector<int>& cells) {
  std::string text = "t," + std::to_string(type) + ",false," + std::to_string(rows) + "," + std::to_string(columns);
  for (int value : cells) {
    text += "," + std::to_string(value);
  }
  return std::make_shared<LevelData>(TextAsset::FromText("test", text), "test", 0);
}

// A grid of one-cell pieces, numbered row by row.
std::shared_ptr<LevelData> Singles(int type, int rows, int columns) {
  // Every cell gets a value of its own, so no two cells join into one piece. Piece index is row *
  // columns + column.
  std::vector<int> cells;
  for (int i = 0; i < rows * columns; ++i) {
    cells.push_back(2 + i);
  }
  return Level(type, rows, columns, cells);
}

// What every level's colours must keep to: pieces side by side never share a colour, and no
// colour comes twice while another is still unused.
void ExpectReadableColours(LevelData& level, const std::vector<Color>& colors, const std::string& what) {
  const std::vector<int> assigned = PiecePalette::Assign(level, colors);
  // Stops this helper before a wrong size could lead to reads past the end; the calling test still
  // goes on with its next case.
  ASSERT_EQ(assigned.size(), level.Shapes().size()) << what;
  const auto neighbours = PiecePalette::Neighbours(level);
  for (std::size_t piece = 0; piece < assigned.size(); ++piece) {
    for (int other : neighbours[piece]) {
      EXPECT_NE(assigned[piece], assigned[static_cast<std::size_t>(other)])
          << what << ": pieces " << piece << " and " << other << " touch";
    }
  }
  const std::set<int> used(assigned.begin(), assigned.end());
  // Seven pieces and three colours must use all 3. With no more pieces than colours, the count
  // only matches if no colour repeats.
  EXPECT_EQ(used.size(), std::min(assigned.size(), colors.size())) << what;
}

}  // namespace

TEST(PiecePalette, SixteenColoursWithADistinctPatternEach) {
  const auto& colors = PiecePalette::Colors();
  const auto& patterns = PiecePalette::Patterns();
  ASSERT_EQ(patterns.size(), colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    EXPECT_LE(patterns[i].size(), static_cast<std::size_t>(PiecePalette::MaxMarks)) << i;
    // Starting at i + 1 compares each pair once and never a colour with itself.
    for (std::size_t j = i + 1; j < colors.size(); ++j) {
      EXPECT_GT(PiecePalette::Distance(colors[i], colors[j]), 30) << i << " and " << j << " look alike";
    }
    for (const PiecePalette::Mark& mark : patterns[i]) {
      // Every stroke stays inside the circle it is drawn in, so no pattern spills out of a tile.
      const bool round = mark.kind == PiecePalette::Mark::Kind::Dot || mark.kind == PiecePalette::Mark::Kind::Ring;
      const float centre = std::hypot(mark.centre.x, mark.centre.y);
      // Round marks reach half their width past their centre. For an unrotated bar the farthest
      // corner is exact: centre (-2, 0) and size (2, 8) give hypot(3, 4) = 5. A rotated bar uses
      // centre distance plus half its diagonal, which no angle can exceed.
      const float reach = round                ? centre + mark.size.x / 2
                          : mark.rotation == 0 ? std::hypot(std::fabs(mark.centre.x) + mark.size.x / 2,
                                                            std::fabs(mark.centre.y) + mark.size.y / 2)
                                               : centre + std::hypot(mark.size.x, mark.size.y) / 2;
      EXPECT_LE(reach, PiecePalette::PatternRadius) << "pattern " << i;
    }
  }
}

TEST(PiecePalette, NeighboursFollowEachGeometry) {
  const struct {
    const char* what;
    int type;
    std::vector<int> expected;  // the neighbours of the middle piece of a 3 x 3 grid of singles
  } cases[] = {
      {"squares share edges with four", 0, {1, 3, 5, 7}},
      // (1,1) is an upright triangle: its flat side is at the bottom.
      {"an upright triangle with three", 1, {3, 5, 7}},
      {"a hexagon in offset rows with six", 2, {1, 2, 3, 5, 7, 8}},
  };
  for (const auto& c : cases) {
    auto level = Singles(c.type, 3, 3);
    // Index 4 is row 1, column 1. The lists are compared as vectors, so neighbours must also come
    // in rising order.
    EXPECT_EQ(PiecePalette::Neighbours(*level)[4], c.expected) << c.what;
  }
}

TEST(PiecePalette, PiecesGetColoursOfTheirOwnAndNeighboursNeverMatch) {
  Log::SetEcho(false);
  const std::vector<Color> three = {Color::FromHex("#FF0000"), Color::FromHex("#00FF00"), Color::FromHex("#0000FF")};
  // The cases cover piece counts below and above the number of colours, and all three cell
  // geometries.
  const struct {
    const char* what;
    std::shared_ptr<LevelData> level;
    std::vector<Color> colors;
  } cases[] = {
      {"a row of seven with three colours", Singles(0, 1, 7), three},
      {"a square of sixteen, one colour each", Singles(0, 4, 4), PiecePalette::Colors()},
      {"twenty-five squares, more than the palette", Singles(0, 5, 5), PiecePalette::Colors()},
      {"thirty triangles", Singles(1, 5, 6), PiecePalette::Colors()},
      {"thirty hexagons", Singles(2, 5, 6), PiecePalette::Colors()},
  };
  for (const auto& c : cases) {
    ExpectReadableColours(*c.level, c.colors, c.what);
  }
  // Reached even after a failed case, since an ASSERT inside the helper leaves only the helper.
  Log::SetEcho(true);
}

TEST(PiecePalette, ATouchingPieceTakesTheFreeColourFarthestFromItsNeighbour) {
  const std::vector<Color> colors = {Color::FromHex("#0000FF"), Color::FromHex("#1010F0"), Color::FromHex("#FFFF00"),
                                     Color::FromHex("#2020E0")};
  auto level = Singles(0, 1, 2);
  // Piece 0 takes colour 0. Taking simply the next unused colour would give piece 1 colour 1, a
  // near match; index 2 shows that distance decides.
  EXPECT_EQ(PiecePalette::Assign(*level, colors), (std::vector<int>{0, 2})) << "yellow beside blue, not another blue";
}

// Every shipped level: neighbours differ and no colour repeats while the palette lasts.
TEST(PiecePalette, EveryShippedLevelIsColouredReadably) {
  // Counts checked files, because a folder without levels would otherwise pass with nothing
  // tested.
  int levels = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(TESSARY_SOURCE_ASSETS) + "/levels")) {
    // The walk yields folders as well as files; only .txt entries go on to be parsed.
    if (entry.path().extension() != ".txt") {
      continue;
    }
    LevelData level(TextAsset::FromFile(entry.path().filename().string(), entry.path().string()), "shipped", 0);
    // Colouring needs a parsed level, so the first file that fails to parse ends the whole test
    // and names its path.
    ASSERT_TRUE(level.TryParse()) << entry.path();
    ExpectReadableColours(level, PiecePalette::Colors(), entry.path().string());
    ++levels;
  }
  EXPECT_GT(levels, 0) << "the shipped levels were found";
}
