#include "puzzle/solver/ExactCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "puzzle/solver/PolyominoTiling.h"

namespace Tovrek::Tessary {
namespace {

// The classic seven-column example: rows {C,E,F} {A,D,G} {B,C,F} {A,D} {B,G} {D,E,G}; the only
// cover is rows 3, 0, 4 ({A,D}, {C,E,F}, {B,G}).
ExactCover SevenColumnExample() {
  ExactCover cover(7, 0);
  cover.AddRow({2, 4, 5});
  cover.AddRow({0, 3, 6});
  cover.AddRow({1, 2, 5});
  cover.AddRow({0, 3});
  cover.AddRow({1, 6});
  cover.AddRow({3, 4, 6});
  return cover;
}

TEST(ExactCoverTest, FindsTheOnlyCoverOfTheSevenColumnExample) {
  ExactCover cover = SevenColumnExample();
  const ExactCover::Result result = cover.Solve(0);
  EXPECT_EQ(result.solutions, 1);
  EXPECT_TRUE(result.complete);
  std::vector<int> rows = result.firstSolution;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int>{0, 3, 4}));
  EXPECT_GT(result.nodes, 0);
  // The links are restored: a second search sees the same problem.
  EXPECT_EQ(cover.Solve(0).solutions, 1);
}

TEST(ExactCoverTest, StopsAtTheLimitAndSaysSo) {
  // Four columns, every single-column row and every pair: covers are the set partitions of
  // {0,1,2,3} into blocks of size 1 or 2, of which there are 10.
  ExactCover cover(4, 0);
  for (int a = 0; a < 4; ++a) {
    cover.AddRow({a});
    for (int b = a + 1; b < 4; ++b) {
      cover.AddRow({a, b});
    }
  }
  EXPECT_EQ(cover.Solve(0).solutions, 10);
  const ExactCover::Result limited = cover.Solve(3);
  EXPECT_EQ(limited.solutions, 3);
  EXPECT_FALSE(limited.complete);
  int calls = 0;
  const ExactCover::Result stopped = cover.Solve(0, [&](const std::vector<int>&) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(stopped.complete);
  // A node limit stops the search as incomplete, and lifting it counts everything again.
  cover.SetNodeLimit(4);
  const ExactCover::Result cut = cover.Solve(0);
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(cut.nodes, 4);
  EXPECT_LT(cut.solutions, 10);
  cover.SetNodeLimit(0);
  EXPECT_EQ(cover.Solve(0).solutions, 10);
}

TEST(ExactCoverTest, SecondaryColumnsAreCoveredAtMostOnce) {
  // Two primary columns, each coverable by two rows; rows 0 and 2 share a secondary column,
  // which rules out exactly one of the four combinations.
  ExactCover cover(2, 1);
  cover.AddRow({0, 2});
  cover.AddRow({0});
  cover.AddRow({1, 2});
  cover.AddRow({1});
  EXPECT_EQ(cover.Solve(0).solutions, 3);
}

TEST(ExactCoverTest, RejectsBadRows) {
  ExactCover cover(2, 1);
  EXPECT_EQ(cover.AddRow({0, 3}), -1);
  EXPECT_EQ(cover.AddRow({-1}), -1);
  EXPECT_EQ(cover.AddRow({1, 1}), -1);
  EXPECT_EQ(cover.RowCount(), 0);
  EXPECT_EQ(cover.AddRow({0, 1, 2}), 0);
}

TEST(ExactCoverTest, AnUncoverableColumnMeansNoCover) {
  ExactCover cover(3, 0);
  cover.AddRow({0, 1});
  EXPECT_EQ(cover.Solve(0).solutions, 0);
}

// A strip of cells, each coverable by a monomino; inside some runs of cells dominoes may also
// be laid. Each run of n cells can be tiled in Fib(n + 1) ways, independently of the others,
// so the counts are known for strips of any width, and runs placed across word boundaries and
// past the fourth word catch masks read from the wrong word or the wrong bit.
struct StripRun {
  int start;
  int length;
};

struct StripCase {
  const char* name;
  int cells;
  std::vector<StripRun> runs;
};

std::int64_t RunTilings(int length) {
  std::int64_t previous = 1;  // tilings of a strip one cell shorter
  std::int64_t current = 1;
  for (int i = 1; i < length; ++i) {
    const std::int64_t next = previous + current;
    previous = current;
    current = next;
  }
  return current;
}

TEST(ExactCoverTest, CountsEveryTilingOfAStripAndStopsAtTheLimit) {
  const std::vector<StripCase> cases{StripCase{"OneWord", 40, {{3, 9}}},
                                     StripCase{"AcrossTheFirstWordBoundary", 100, {{57, 12}}},
                                     StripCase{"TwoRunsInTheLastOfFourWords", 256, {{200, 6}, {246, 10}}},
                                     StripCase{"FiveWords", 300, {{60, 6}, {126, 4}, {250, 8}, {292, 6}}}};
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExactCover cover(c.cells, 0);
    std::vector<std::vector<int>> rowCells;
    auto add = [&](const std::vector<int>& cells) {
      EXPECT_EQ(cover.AddRow(cells), static_cast<int>(rowCells.size()));
      rowCells.push_back(cells);
    };
    std::int64_t expected = 1;
    for (const StripRun& run : c.runs) {
      for (int i = run.start; i + 1 < run.start + run.length; ++i) {
        add({i + 1, i});
      }
      expected *= RunTilings(run.length);
    }
    for (int i = 0; i < c.cells; ++i) {
      add({i});
    }
    const ExactCover::Result all = cover.Solve(0);
    EXPECT_EQ(all.solutions, expected);
    EXPECT_TRUE(all.complete);
    // The first cover really is one: every cell exactly once.
    std::vector<int> covered(static_cast<std::size_t>(c.cells), 0);
    for (int row : all.firstSolution) {
      for (int cell : rowCells[static_cast<std::size_t>(row)]) {
        ++covered[static_cast<std::size_t>(cell)];
      }
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), c.cells);

    const std::int64_t limit = std::min<std::int64_t>(expected - 1, 7);
    const ExactCover::Result limited = cover.Solve(limit);
    EXPECT_EQ(limited.solutions, limit);
    EXPECT_FALSE(limited.complete);
  }
}

TEST(ExactCoverTest, AColumnWithMoreRowsThanATableHoldsIsSearchedRowByRow) {
  // Column 0 pairs with any one of the 70 others, or stands alone: 71 covers.
  ExactCover cover(71, 0);
  cover.AddRow({0});
  for (int k = 1; k <= 70; ++k) {
    cover.AddRow({0, k});
    cover.AddRow({k});
  }
  EXPECT_EQ(cover.Solve(0).solutions, 71);
  const ExactCover::Result limited = cover.Solve(5);
  EXPECT_EQ(limited.solutions, 5);
  EXPECT_FALSE(limited.complete);
}

// Two identical dominoes (columns 4 and 5) on a strip of four cells: the two labelled covers
// are one picture. Padding rows that cover every cell with one domino column can never finish
// a cover; enough of them make column 0 too long for the table lookup.
TEST(ExactCoverTest, CountsTwinsOnceAndUsesThemInTheGivenOrder) {
  for (const int padding : {0, 40}) {
    SCOPED_TRACE(padding);
    auto build = [&](bool fold) {
      ExactCover cover(6, 0);
      for (int i = 0; i < padding; ++i) {
        cover.AddRow({0, 1, 2, 3, 4});
        cover.AddRow({0, 1, 2, 3, 5});
      }
      for (int at = 0; at < 3; ++at) {
        cover.AddRow({at, at + 1, 4});
        cover.AddRow({at, at + 1, 5});
      }
      if (fold) {
        EXPECT_TRUE(cover.AddInterchangeableColumns({5, 4}));
      }
      return cover;
    };
    ExactCover labelled = build(false);
    EXPECT_EQ(labelled.Solve(0).solutions, 2);
    ExactCover folded = build(true);
    const ExactCover::Result result = folded.Solve(0);
    EXPECT_EQ(result.solutions, 1);
    // Column 5 comes first in the set, so the domino placed first holds it (odd rows after the
    // padding), the other one column 4.
    ASSERT_EQ(result.firstSolution.size(), 2u);
    EXPECT_EQ((result.firstSolution[0] - 2 * padding) % 2, 1);
    EXPECT_EQ((result.firstSolution[1] - 2 * padding) % 2, 0);
    EXPECT_GE(result.firstSolution[1], 2 * padding);
  }
}

TEST(ExactCoverTest, RejectsBadInterchangeableColumns) {
  ExactCover cover(4, 1);
  EXPECT_FALSE(cover.AddInterchangeableColumns({0, 4}));  // secondary
  EXPECT_FALSE(cover.AddInterchangeableColumns({0, 9}));  // out of range
  EXPECT_FALSE(cover.AddInterchangeableColumns({1, 1}));  // repeated
  EXPECT_TRUE(cover.AddInterchangeableColumns({0, 1}));
  EXPECT_FALSE(cover.AddInterchangeableColumns({1, 2}));  // already in a set
  EXPECT_TRUE(cover.AddInterchangeableColumns({2, 3}));
}

struct PublishedCount {
  const char* name;
  std::vector<std::string> board;
  bool reduceBySymmetry;
  bool fixedOrder;
  std::int64_t raw;
  std::int64_t distinct;
};

class PentominoTilingTest : public testing::TestWithParam<PublishedCount> {};

TEST_P(PentominoTilingTest, ReproducesThePublishedCount) {
  const PublishedCount& count = GetParam();
  const Testing::TilingCount found =
      Testing::CountTilings(count.board, Testing::Pentominoes(), count.reduceBySymmetry, count.fixedOrder);
  EXPECT_EQ(found.raw, count.raw);
  EXPECT_EQ(found.distinct, count.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PentominoTilingTest,
    // Every tiling enumerated for the square; the rectangle, whose full count takes
    // seconds, is counted by classes here and in full by the benchmark.
    // The fixed-order search (no look-ahead, as the level difficulty uses it) finds the same.
    testing::Values(
        PublishedCount{"Rectangle6x10", Testing::Rectangle(6, 10), true, false, 9356, 2339},
        PublishedCount{"Square8x8CentreHole", Testing::SquareWithCentreHole(), true, false, 520, 65},
        PublishedCount{"Square8x8CentreHoleEveryTiling", Testing::SquareWithCentreHole(), false, false, 520, 65},
        PublishedCount{"Square8x8CentreHoleFixedOrder", Testing::SquareWithCentreHole(), true, true, 520, 65}),
    [](const testing::TestParamInfo<PublishedCount>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace Tovrek::Tessary
