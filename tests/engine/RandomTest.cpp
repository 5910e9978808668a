/*
 * Checks that seeding the static generator replays its draws and that ranges keep to their bounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Random.h"

using namespace Tovrek::Engine;

TEST(Random, TheSameSeedRepeatsTheSameSequence) {
  auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(Random::Range(0, 1000));
    }
    return values;
  };
  Random::Seed(42);
  const auto first = draw();
  Random::Seed(42);
  EXPECT_EQ(draw(), first);
  Random::Seed(43);
  EXPECT_NE(draw(), first);
}

// Range leaves out its upper bound, so Range(-2, 3) has five possible results. With 2000 draws
// each should turn up, and the fixed seed makes the outcome the same on every run.
TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
    const float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LT(unit, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(Random::RangeInclusive(9, 9), 9);
}
