/*
 * The first tests drive the record directly, with day numbers and with damaged JSON. The fixture
 * then plays daily puzzles and pack levels through the game manager, and checks coins, popups and
 * streaks. EndRun() followed by StartRun() stands for a restart, so what is read after it comes
 * from saved data. The date is fixed by hand and has to be set before a daily level is started.
 */
#include "puzzle/PlayStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "puzzle/DailyPuzzle.h"

using namespace GameTest;

TEST(PlayStatistics, TheStreakGrowsDayByDayAndStartsAgainAfterAMissedDay) {
  struct Solve {
    int day;
    // The expected return value of RecordDailySolved(): true when this day is solved for the first
    // time.
    bool pays;
    int streak;
    int best;
  };
  const std::vector<Solve> solves = {
      {100, true, 1, 1}, {100, false, 1, 1},                     // the same day again pays nothing and counts nothing
      {101, true, 2, 2}, {102, true, 3, 3},  {104, true, 1, 3},  // 103 was missed
      {105, true, 2, 3}, {103, true, 2, 3},                      // an older day pays once, the streak stays
  };
  PlayStatistics record;
  int solved = 0;
  for (const Solve& solve : solves) {
    EXPECT_EQ(record.RecordDailySolved(solve.day), solve.pays) << "day " << solve.day;
    solved += solve.pays ? 1 : 0;
    EXPECT_EQ(record.dailyStreak, solve.streak) << "day " << solve.day;
    EXPECT_EQ(record.dailyBestStreak, solve.best) << "day " << solve.day;
    EXPECT_EQ(record.dailySolved, solved) << "day " << solve.day;
  }
  // As it stands on later days: kept through the day after the last solve, gone after that.
  EXPECT_EQ(record.StreakOn(105), 2);
  // The last solve still counts as day 105 although 103 was recorded after it; had the older day
  // replaced it, the streak would already be 0 here.
  EXPECT_EQ(record.StreakOn(106), 2);
  EXPECT_EQ(record.StreakOn(107), 0);
  // A day never solved is held as -1, which makes day 0 the day right after it; the answer must
  // still be 0.
  EXPECT_EQ(PlayStatistics().StreakOn(0), 0) << "never solved";
}

TEST(PlayStatistics, DamagedOrUnknownEntriesReadAsNothing) {
  const auto parse = [](const std::string& text) { return Engine::JsonNode::Parse(text).root; };
  PlayStatistics record;
  // Load() takes the level results, the totals and the ids that exist. "gone_0" is not among those
  // ids, one entry has no id, and "p_2" is a bare string and not an object, so two results remain.
  record.Load(parse(R"([{"id":"p_0","seconds":12.5,"hinted":true},{"id":"gone_0","seconds":3},)"
                    R"({"id":"p_1","seconds":-4},{"seconds":9},"p_2"])"),
              parse(R"({"total_play_seconds":-1,"hints_used":-3,"daily_streak":4,"daily_best_streak":2})"),
              {"p_0", "p_1", "p_2"});
  ASSERT_EQ(record.levelResults.size(), 2u);
  EXPECT_DOUBLE_EQ(record.levelResults.at("p_0").seconds, 12.5);
  EXPECT_TRUE(record.levelResults.at("p_0").hinted);
  EXPECT_DOUBLE_EQ(record.levelResults.at("p_1").seconds, 0) << "a negative time is no time";
  EXPECT_DOUBLE_EQ(record.totalPlaySeconds, 0);
  EXPECT_EQ(record.hintsUsed, 0);
  EXPECT_EQ(record.dailyLastSolvedDay, -1) << "absent: never";
  EXPECT_EQ(record.dailyBestStreak, 4) << "the best is never below the current streak";
}

namespace {

class DailyAndStatistics : public GameManagerTest {
protected:
  // The catalogue and the coins are set before a test calls StartRun(), so the manager starts with
  // one pack of three levels and 100 coins.
  void SetUp() override {
    GameManagerTest::SetUp();
    BundleInfo bundle;
    bundle.packInfos = {MakePack("p", 3)};
    catalogue = {bundle};
    coins = 100;
  }
  void TearDown() override {
    // The fixed date outlives the fixture, so it is cleared here to keep it from later tests.
    DailyPuzzle::FixToday(std::nullopt);
    GameManagerTest::TearDown();
  }

  // Plays the day's puzzle to the end with every piece on its solution cell.
  void SolveDaily(int day) {
    DailyPuzzle::FixToday(day);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(manager->TryStartDailyLevel());
    ASSERT_TRUE(manager->IsDailyLevelActive());
    for (const auto& shape : manager->ActiveLevelData()->Shapes()) {
      // Placing the last piece completes the level; no separate call ends it.
      manager->SetShapePlaced(shape, shape.Anchor());
    }
  }
};

}  // namespace

TEST_F(DailyAndStatistics, TheDailyPuzzlePaysOncePerDayAndItsStreakSurvivesARestart) {
  const int day = *DailyPuzzle::ParseDate("2026-12-24");
  StartRun();
  SolveDaily(day);
  EXPECT_EQ(Count("popup level_complete"), 1);
  EXPECT_EQ(Count("give coins 30"), 1) << "the first solve of the day pays";
  // The size has to be certain before the entries are indexed. The casts need the exact stored
  // type, as std::any_cast throws on any other.
  ASSERT_EQ(popupData.size(), 7u);
  EXPECT_TRUE(std::any_cast<bool>(popupData[0])) << "no next level after the day's one";
  EXPECT_TRUE(std::any_cast<bool>(popupData[2])) << "the gift box brings the day's coins";
  EXPECT_EQ(std::any_cast<int>(popupData[6]), 30);
  EXPECT_TRUE(manager->PackLastCompletedLevel().empty()) << "the day's puzzle is no pack's progress";
  popupClosed(false, {std::any(std::string("back_to_bundle_list"))});
  EXPECT_EQ(calls.back(), "back") << "back to the daily screen, wherever the button points";

  // Clearing the calls makes the counts below cover the second solve alone.
  calls.clear();
  SolveDaily(day);
  EXPECT_EQ(Count("popup level_complete"), 1);
  EXPECT_EQ(Count("give coins 30"), 0) << "a second solve on the same day pays nothing";
  EXPECT_EQ(manager->Statistics().dailyStreak, 1);
  EndRun();

  StartRun();
  EXPECT_EQ(manager->Statistics().StreakOn(day + 1), 1) << "the streak is saved";
  SolveDaily(day + 1);
  EXPECT_EQ(Count("give coins 30"), 1);
  EXPECT_EQ(manager->Statistics().dailyStreak, 2);
  EndRun();

  StartRun();
  // The last solve was on day + 1, so day + 2 is the gap. The next solve starts again at 1 while
  // the best stays at 2.
  EXPECT_EQ(manager->Statistics().StreakOn(day + 3), 0) << "a day was missed";
  SolveDaily(day + 3);
  EXPECT_EQ(manager->Statistics().dailyStreak, 1);
  EXPECT_EQ(manager->Statistics().dailyBestStreak, 2);
  EXPECT_EQ(manager->Statistics().dailySolved, 3);
  // Three paid solves at 30 coins on top of the starting 100; the repeated one added nothing.
  EXPECT_EQ(coins, 190);
}

TEST_F(DailyAndStatistics, AnUnfinishedDailyPuzzleComesBackTheSameDayAndNotTheNext) {
  const int day = *DailyPuzzle::ParseDate("2027-01-05");
  StartRun();
  DailyPuzzle::FixToday(day);
  ASSERT_TRUE(manager->TryStartDailyLevel());
  // A copy, because the piece's anchor is still needed after EndRun() has closed this run.
  const LevelData::Shape first = manager->ActiveLevelData()->Shapes()[0];
  manager->SetShapePlaced(first, first.Anchor());
  EndRun();

  StartRun();
  // The date fixed in the first run is still in force, so this asks for the same day's puzzle.
  ASSERT_TRUE(manager->TryStartDailyLevel());
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions[0], first.Anchor()) << "kept through the restart";
  EndRun();

  StartRun();
  DailyPuzzle::FixToday(day + 1);
  ASSERT_TRUE(manager->TryStartDailyLevel());
  // Each entry is an optional cell, and one without a value is a piece not yet placed.
  for (const auto& position : manager->ActiveLevelSaveData()->placedCellPositions) {
    EXPECT_FALSE(position.has_value()) << "the next day's puzzle starts empty";
  }
}

TEST_F(DailyAndStatistics, CompletedLevelsKeepWhetherHintsHelpedAndHintsAreCounted) {
  StartRun();
  Complete(Pack(), 0);
  // The hint applies to the level being played, so level 1 is started before the hint and
  // completed after it.
  manager->StartLevel(Pack(), Level(Pack(), 1));
  int hinted = -1;
  ASSERT_TRUE(manager->TryUseHint(hinted));
  Complete(Pack(), 1);
  EndRun();

  StartRun();
  const auto& results = manager->Statistics().levelResults;
  // Both completed levels must be present before at() is used, which throws for a missing id.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results.at("p_0").hinted);
  EXPECT_TRUE(results.at("p_1").hinted);
  EXPECT_EQ(results.count("p_2"), 0u) << "not completed";
  EXPECT_EQ(manager->Statistics().hintsUsed, 1);
}
