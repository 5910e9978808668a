#include "puzzle/solver/ExactCover.h"

#include <gtest/gtest.h>

#include <algorithm>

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

struct PublishedCount {
  const char* name;
  std::vector<std::string> board;
  bool reduceBySymmetry;
  std::int64_t raw;
  std::int64_t distinct;
};

class PentominoTilingTest : public testing::TestWithParam<PublishedCount> {};

TEST_P(PentominoTilingTest, ReproducesThePublishedCount) {
  const PublishedCount& count = GetParam();
  const Testing::TilingCount found = Testing::CountTilings(count.board, Testing::Pentominoes(), count.reduceBySymmetry);
  EXPECT_EQ(found.raw, count.raw);
  EXPECT_EQ(found.distinct, count.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PentominoTilingTest,
    // Every tiling enumerated for the square; the rectangle, whose full count takes
    // seconds, is counted by classes here and in full by the benchmark.
    testing::Values(PublishedCount{"Rectangle6x10", Testing::Rectangle(6, 10), true, 9356, 2339},
                    PublishedCount{"Square8x8CentreHole", Testing::SquareWithCentreHole(), true, 520, 65},
                    PublishedCount{"Square8x8CentreHoleEveryTiling", Testing::SquareWithCentreHole(), false, 520, 65}),
    [](const testing::TestParamInfo<PublishedCount>& info) { return info.param.name; });

}  // namespace
}  // namespace Tovrek::Tessary
