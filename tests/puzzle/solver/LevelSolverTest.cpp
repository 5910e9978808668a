#include "puzzle/solver/LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "puzzle/LevelGeometry.h"
#include "puzzle/generator/PuzzleGenerator.h"
#include "puzzle/solver/PiecePlacement.h"

namespace Tovrek::Tessary {
namespace {

LevelData Level(const std::string& text) { return LevelData(TextAsset::FromText("test", text), "test", 0); }

struct SolveCase {
  const char* name;
  const char* text;
  std::int64_t asSeen;    // solutions as the player sees them
  std::int64_t labelled;  // covers with every piece told apart
  bool swapsFolded;
};

class LevelSolverCountTest : public testing::TestWithParam<SolveCase> {};

TEST_P(LevelSolverCountTest, CountsSolutionsAsSeenAndLabelled) {
  const SolveCase& c = GetParam();
  LevelData level = Level(c.text);
  const LevelSolver::Result seen = LevelSolver::Solve(level, {.maxSolutions = 0, .foldIdenticalPieces = true});
  ASSERT_TRUE(seen.ok) << seen.error;
  EXPECT_EQ(seen.solutions, c.asSeen);
  EXPECT_TRUE(seen.complete);
  EXPECT_EQ(seen.swapsFolded, c.swapsFolded);
  const LevelSolver::Result labelled = LevelSolver::Solve(level, {.maxSolutions = 0, .foldIdenticalPieces = false});
  EXPECT_EQ(labelled.solutions, c.labelled);
  EXPECT_FALSE(labelled.swapsFolded);
  // Filling cell by cell without looking ahead finds the same pictures.
  const LevelSolver::Result plain = LevelSolver::Solve(level, {.maxSolutions = 0, .fixedOrder = true});
  EXPECT_EQ(plain.solutions, c.asSeen);
  EXPECT_TRUE(plain.complete);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolverCountTest,
                         testing::Values(
                             // Two horizontal dominoes on a 2 x 2 square: one picture, two labelled covers.
                             SolveCase{"TwoIdenticalDominoes", "d,0,false,2,2,2,2,3,3", 1, 2, true},
                             // The worked example of the level format: a domino and an L on a grid with one blank.
                             SolveCase{"WorkedExample", "7,0,false,2,3,2,2,3,0,3,3", 1, 1, false},
                             // Triangles up, down, up: the two-cell piece starts on an upright triangle, so it may not
                             // land on the middle (upside-down) one; without that rule there would be two solutions.
                             SolveCase{"TriangleOrientation", "t,1,false,1,3,2,2,3", 1, 1, false},
                             // Vertical hexagons: the two pieces are the same diagonal pair, one starting on an even
                             // row and one on an odd row. Swapping them moves each by one row, which only works with
                             // the offset correction.
                             SolveCase{"VerticalHexagonOddRowSwap", "h,2,false,3,3,2,0,0,2,3,0,0,0,3", 1, 2, true},
                             // The same for horizontal hexagons, with an odd column move.
                             SolveCase{"HorizontalHexagonOddColumnSwap", "h,2,true,3,3,2,2,0,0,3,0,0,0,3", 1, 2, true},
                             // Four single squares: 4! labelled covers, one picture.
                             SolveCase{"FourSingles", "s,0,false,2,2,2,3,4,5", 1, 24, true},
                             // Three vertical dominoes on 2 x 3: pieces never turn, so there is one picture.
                             SolveCase{"ThreeVerticalDominoes", "v,0,false,2,3,2,3,4,2,3,4", 1, 6, true},
                             // A domino and two singles on 2 x 2: the domino goes on top or at the bottom.
                             SolveCase{"DominoAndTwoSingles", "m,0,false,2,2,2,2,3,4", 2, 4, true},
                             // Nothing to cover: solved as it stands.
                             SolveCase{"OnlyBlocksAndBlanks", "n,0,false,1,2,1,0", 1, 1, false}),
                         [](const testing::TestParamInfo<SolveCase>& testCase) { return testCase.param.name; });

TEST(LevelSolverTest, StopsAtMaxAndReportsTheFirstSolution) {
  // Four singles and a horizontal domino on 2 x 3: three pictures.
  LevelData level = Level("f,0,false,2,3,2,2,3,4,5,6");
  const LevelSolver::Result result = LevelSolver::Solve(level, {.maxSolutions = 2});
  EXPECT_EQ(result.solutions, 2);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.pieces, 5);
  EXPECT_EQ(result.openCells, 6);
  EXPECT_EQ(LevelSolver::Solve(level, LevelSolver::Options{.maxSolutions = 0}).solutions, 4);
  // The first solution is a real cover: every open cell exactly once.
  ASSERT_EQ(result.firstSolution.size(), 5u);
  std::multiset<std::pair<int, int>> covered;
  for (std::size_t p = 0; p < result.firstSolution.size(); ++p) {
    const auto cells =
        PiecePlacement::MapShape(level, level.Shapes()[p], level.Shapes()[p].Anchor(), result.firstSolution[p]);
    ASSERT_TRUE(cells.has_value());
    for (const CellPos& cell : *cells) {
      covered.emplace(cell.x, cell.y);
    }
  }
  EXPECT_EQ(covered.size(), 6u);
  const std::set<std::pair<int, int>> distinct(covered.begin(), covered.end());
  EXPECT_EQ(distinct.size(), 6u);
}

// Every picture is m! labelled covers for each shape that m pieces share, so on levels with
// several solutions and many twins the two counts pin the folding down; --max stops both.
struct TwinCase {
  const char* name;
  LevelData::LevelType type;
  bool vertical;
  int rows, cols, pieces;
};

class TwinFoldingTest : public testing::TestWithParam<TwinCase> {};

TEST_P(TwinFoldingTest, LabelledCoversAreThePicturesTimesTheTwinSwaps) {
  const TwinCase& c = GetParam();
  bool sawTwinsWithChoice = false;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    PuzzleGenerator::Options options;
    options.type = c.type;
    options.isVertHexagons = c.vertical;
    options.rows = c.rows;
    options.cols = c.cols;
    options.pieces = c.pieces;
    options.minSize = 1;
    options.maxSize = 3;
    options.seed = seed;
    const PuzzleGenerator::Result generated = PuzzleGenerator::Generate(options);
    ASSERT_TRUE(generated.ok) << generated.error;
    LevelData level = Level(generated.text);
    std::int64_t swaps = 1;
    const auto groups = LevelSolver::IdenticalPieceGroups(level);
    for (const auto& group : groups) {
      for (std::size_t k = 2; k <= group.size(); ++k) {
        swaps *= static_cast<std::int64_t>(k);
      }
    }
    const LevelSolver::Result seen = LevelSolver::Solve(level, {.maxSolutions = 0, .foldIdenticalPieces = true});
    const LevelSolver::Result labelled = LevelSolver::Solve(level, {.maxSolutions = 0, .foldIdenticalPieces = false});
    ASSERT_TRUE(seen.ok) << seen.error;
    EXPECT_GE(seen.solutions, 1) << generated.text;
    EXPECT_EQ(labelled.solutions, seen.solutions * swaps) << generated.text;
    EXPECT_EQ(seen.swapsFolded, !groups.empty());
    if (seen.solutions > 2) {
      const LevelSolver::Result stopped = LevelSolver::Solve(level, {.maxSolutions = 2});
      EXPECT_EQ(stopped.solutions, 2);
      EXPECT_FALSE(stopped.complete);
    }
    sawTwinsWithChoice = sawTwinsWithChoice || (!groups.empty() && seen.solutions > 1);
  }
  EXPECT_TRUE(sawTwinsWithChoice) << "no level had both twins and several solutions";
}

INSTANTIATE_TEST_SUITE_P(Geometries, TwinFoldingTest,
                         testing::Values(TwinCase{"Square", LevelData::LevelType::Square, true, 4, 5, 8},
                                         TwinCase{"Triangle", LevelData::LevelType::Triangle, true, 4, 6, 9},
                                         TwinCase{"VerticalHexagon", LevelData::LevelType::Hexagon, true, 4, 5, 8},
                                         TwinCase{"HorizontalHexagon", LevelData::LevelType::Hexagon, false, 5, 4, 8}),
                         [](const testing::TestParamInfo<TwinCase>& testCase) { return testCase.param.name; });

TEST(LevelSolverTest, AnUnreadableLevelIsAnErrorNotZeroSolutions) {
  LevelData level = Level("x,0,false,2,2,2,2");  // too few cells
  const LevelSolver::Result result = LevelSolver::Solve(level);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

TEST(LevelSolverTest, GroupsPiecesOfTheSameShapeOnly) {
  // Two horizontal dominoes and a vertical one on a 3 x 3 grid with a ring of singles.
  LevelData level = Level("g,0,false,3,3,2,2,4,3,3,4,5,6,7");
  const auto groups = LevelSolver::IdenticalPieceGroups(level);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], (std::vector<int>{0, 2}));     // the horizontal dominoes
  EXPECT_EQ(groups[1], (std::vector<int>{3, 4, 5}));  // the singles
}

// The placement rule keeps every piece's shape: wherever it may land, the cells that touched
// before still touch, in the level's own geometry. A wrong offset correction shears hexagon
// pieces, a missing orientation check flips triangles; both break this.
struct GeometryCase {
  const char* name;
  LevelData::LevelType type;
  bool vertical;
  const char* orientationWord;
};

class PlacementKeepsShapeTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(PlacementKeepsShapeTest, NeighboursStayNeighbours) {
  const GeometryCase& c = GetParam();
  // A 6 x 7 grid; piece 2 is a bent four-cell piece around (2,2), everything else singles.
  const int rows = 6;
  const int cols = 7;
  std::vector<CellPos> pieceCells{{2, 2}, {3, 2}};
  // Bend it out of its row at both ends, whichever way the geometry allows.
  for (const CellPos from : {CellPos{3, 2}, CellPos{2, 2}}) {
    for (const CellPos& next : LevelGeometry::Neighbours(c.type, c.vertical, from)) {
      if (next.y != 2 && std::find(pieceCells.begin(), pieceCells.end(), next) == pieceCells.end()) {
        pieceCells.push_back(next);
        break;
      }
    }
  }
  ASSERT_TRUE(LevelGeometry::IsConnected(c.type, c.vertical, pieceCells));
  std::string text = std::string("k,") + std::to_string(static_cast<int>(c.type)) + "," + c.orientationWord + "," +
                     std::to_string(rows) + "," + std::to_string(cols);
  int single = 3;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const bool inPiece = std::find(pieceCells.begin(), pieceCells.end(), CellPos{x, y}) != pieceCells.end();
      text += "," + std::to_string(inPiece ? 2 : single++);
    }
  }
  LevelData level = Level(text);
  const auto& shapes = level.Shapes();
  const auto found =
      std::find_if(shapes.begin(), shapes.end(), [](const LevelData::Shape& s) { return s.cellPositions.size() > 1; });
  ASSERT_NE(found, shapes.end());
  const LevelData::Shape& shape = *found;
  ASSERT_EQ(shape.cellPositions.size(), 4u);
  auto adjacency = [&](const std::vector<CellPos>& cells) {
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t a = 0; a < cells.size(); ++a) {
      for (const CellPos& next : LevelGeometry::Neighbours(c.type, c.vertical, cells[a])) {
        const auto it = std::find(cells.begin(), cells.end(), next);
        if (it != cells.end()) {
          pairs.emplace(a, static_cast<std::size_t>(it - cells.begin()));
        }
      }
    }
    return pairs;
  };
  const auto original = adjacency(shape.cellPositions);
  const auto placements = PiecePlacement::AllPlacements(level, shape.index);
  ASSERT_GT(placements.size(), 8u);
  bool sawOddMove = false;
  for (const auto& placement : placements) {
    EXPECT_EQ(adjacency(placement.cells), original) << "anchor at " << placement.anchorCell.ToString();
    EXPECT_EQ(placement.cells.front(), placement.anchorCell);
    sawOddMove = sawOddMove || (placement.anchorCell.y - shape.Anchor().y) % 2 != 0 ||
                 (placement.anchorCell.x - shape.Anchor().x) % 2 != 0;
    if (c.type == LevelData::LevelType::Triangle) {
      EXPECT_EQ((placement.anchorCell.x + placement.anchorCell.y) % 2, (shape.Anchor().x + shape.Anchor().y) % 2);
    }
  }
  EXPECT_TRUE(sawOddMove);
}

INSTANTIATE_TEST_SUITE_P(Geometries, PlacementKeepsShapeTest,
                         testing::Values(GeometryCase{"Square", LevelData::LevelType::Square, true, "false"},
                                         GeometryCase{"Triangle", LevelData::LevelType::Triangle, true, "false"},
                                         GeometryCase{"VerticalHexagon", LevelData::LevelType::Hexagon, true, "false"},
                                         GeometryCase{"HorizontalHexagon", LevelData::LevelType::Hexagon, false,
                                                      "true"}),
                         [](const testing::TestParamInfo<GeometryCase>& testCase) { return testCase.param.name; });

TEST(PiecePlacementTest, NothingLeavesTheGridOrCoversBlanksAndBlocks) {
  // Row 0: open, open, block; row 1: open, blank, open. A horizontal domino fits only at (0,0).
  LevelData level = Level("b,0,false,2,3,2,2,1,3,0,4");
  const auto placements = PiecePlacement::AllPlacements(level, 0);
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0].anchorCell, (CellPos{0, 0}));
  // Mapped one column to the right, the domino's second cell runs past the edge.
  EXPECT_FALSE(PiecePlacement::MapShape(level, level.Shapes()[0], {0, 0}, {2, 0}).has_value());
}

}  // namespace
}  // namespace Tovrek::Tessary
