/*
 * Checks the daily puzzle's calendar and its levels. Dates become day numbers counted from
 * 1970-01-01 and turn back into text, and a day number is all that the generator is given.
 * Generated text then passes through the level parser and the solver, as proof that it is
 * playable.
 */
#include "puzzle/DailyPuzzle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"
#include "puzzle/solver/LevelSolver.h"

using namespace Tovrek::Tessary;

TEST(DailyPuzzle, DatesReadAsDayNumbersAndBack) {
  const struct {
    const char* text;
    int day;
  } dates[] = {
      {"1970-01-01", 0},     {"1970-03-01", 59},    {"2000-02-29", 11016}, {"2000-03-01", 11017},
      {"2024-12-31", 20088}, {"2026-12-24", 20811}, {"2100-03-01", 47541}, {"9999-12-31", 2932896},
  };
  // Both directions are checked for each row. For example, 1970-03-01 is 31 + 28 = 59 days after
  // day 0.
  for (const auto& date : dates) {
    EXPECT_EQ(DailyPuzzle::ParseDate(date.text), date.day) << date.text;
    EXPECT_EQ(DailyPuzzle::DateText(date.day), date.text) << date.day;
  }
  // Every day of a leap-year span comes back as the same text it was made from.
  for (int day = 10900; day < 11400; ++day) {
    // The span holds all of the year 2000, whose 29 February is day 11016.
    EXPECT_EQ(DailyPuzzle::ParseDate(DailyPuzzle::DateText(day)), day) << DailyPuzzle::DateText(day);
  }
}

TEST(DailyPuzzle, TextsThatAreNotADayAreRefused) {
  // Includes near misses: 2100 is no leap year, and the last text has the right ten characters but
  // no dashes.
  for (const char* text : {"", "2026-12-4", "2026-12-244", "2026/12/24", "2026-02-29", "2100-02-29", "2026-13-01",
                           "2026-00-10", "2026-04-31", "2026-04-00", "1969-12-31", "+026-01-01", "2026-+1-01",
                           "2026-1a-01", "abcd-ef-gh", "20261224  "}) {
    EXPECT_EQ(DailyPuzzle::ParseDate(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DailyPuzzle, TodayIsTheFixedDayWhenOneIsSet) {
  DailyPuzzle::FixToday(12345);
  EXPECT_EQ(DailyPuzzle::Today(), 12345);
  // Clearing the fixed day also keeps it from leaking into later tests, since the setting is
  // static.
  DailyPuzzle::FixToday(std::nullopt);
  EXPECT_GT(DailyPuzzle::Today(), 20000) << "the real calendar, well after 2024";
}

// Each day's level is made again identically, has one solution as the player sees it, is no
// beginner's level, and the next day is another grid.
TEST(DailyPuzzle, EachDayHasItsOwnUniqueLevelAndTheGridsTakeTurns) {
  std::set<std::string> levels;
  const int first = *DailyPuzzle::ParseDate("2026-12-20");
  for (int day = first; day < first + 8; ++day) {
    const PuzzleGenerator::Result made = DailyPuzzle::Generate(day);
    ASSERT_TRUE(made.ok) << DailyPuzzle::DateText(day) << ": " << made.error;
    EXPECT_EQ(DailyPuzzle::Generate(day).text, made.text) << "the same day, the same level";
    // insert reports false in second when the text is already in the set.
    EXPECT_TRUE(levels.insert(made.text).second) << DailyPuzzle::DateText(day) << " repeats an earlier day";

    LevelData level(TextAsset::FromText("daily", made.text), DailyPuzzle::PackId, 0);
    ASSERT_TRUE(level.TryParse()) << level.ParseError();
    const LevelSolver::Result solved = LevelSolver::Solve(level);
    EXPECT_EQ(solved.solutions, 1) << DailyPuzzle::DateText(day);
    EXPECT_GE(level.Shapes().size(), 9u) << DailyPuzzle::DateText(day) << " is too easy for a daily puzzle";

    const PuzzleGenerator::Options today = DailyPuzzle::OptionsFor(day);
    const PuzzleGenerator::Options tomorrow = DailyPuzzle::OptionsFor(day + 1);
    // Two days share a grid only if both values agree, so a change of orientation alone is enough.
    EXPECT_FALSE(today.type == tomorrow.type && today.isVertHexagons == tomorrow.isVertHexagons)
        << DailyPuzzle::DateText(day) << " and the next day share a grid";
  }
}
