/*
 * Drives the game manager through whole levels and checks placements, completion, popup values,
 * gifts, hints, ads and undo. The inherited fixture logs sounds, screens, popups, events and coin
 * movements in order, so a test usually clears that log, performs one action and compares what was
 * added. The catalogue and any save file are prepared before StartRun; StartLevel then makes one
 * level active, and placements, hints and undo work on that level's save state. Several tests
 * write into this state directly to reach a position without playing it.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "GameManagerFixture.h"
#include "engine/Random.h"

using namespace GameTest;
using Positions = std::vector<std::optional<CellPos>>;

namespace {

// The popup's input values as "F,T,T,0,5,5,50"; a value of the wrong type shows as "?".
std::string PopupValues(const std::vector<std::any>& data) {
  std::string text;
  for (std::size_t i = 0; i < data.size(); ++i) {
    text += i > 0 ? "," : "";
    // The position decides the expected type: the first three values are flags, the rest are whole
    // numbers.
    if (i < 3) {
      // Given a pointer, any_cast returns null on a mismatch instead of throwing, so a bad value
      // still prints and the failed comparison shows its place.
      const bool* flag = std::any_cast<bool>(&data[i]);
      text += flag == nullptr ? "?" : (*flag ? "T" : "F");
    } else {
      const int* number = std::any_cast<int>(&data[i]);
      text += number == nullptr ? "?" : std::to_string(*number);
    }
  }
  return text;
}

class GameLevelPlay : public GameManagerTest {
protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    BundleInfo bundle;
    // The order matters, because tests pick packs by number: Pack(0, 1) is the one with 50 levels
    // and Pack(0, 2) the one with 30. Packs that a test appends start at index 3.
    bundle.packInfos = {MakePack("p", 3), MakePack("long", 50), MakePack("other", 30)};
    catalogue = {bundle};
  }
  const LevelData::Shape& Shape(PackInfo& pack, std::size_t level, std::size_t piece) {
    return Level(pack, level).Shapes()[piece];
  }
};

TEST_F(GameLevelPlay, TheLastDropCompletesTheLevelOnceInsideTheDrop) {
  StartRun();
  PackInfo& pack = Pack();
  LevelData& level = Level(pack, 0);
  manager->StartLevel(pack, level);
  EXPECT_EQ(calls, (std::vector<std::string>{"event LevelStarted", "screen game", "interstitial"}))
      << "the ad is asked for on the way into the level, after the screen switch";
  ASSERT_TRUE(manager->IsLevelDataAvailable());
  EXPECT_EQ(manager->ActiveLevelData(), &level);
  EXPECT_EQ(manager->ActivePackInfo(), &pack);
  // Positions(3) is three empty entries, meaning that all three pieces are in the tray.
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, Positions(3));

  calls.clear();
  const auto& shapes = level.Shapes();
  manager->SetShapePlaced(shapes[0], CellPos(0, 0));
  manager->SetShapePlaced(shapes[1], CellPos(1, 0));
  // Taking piece 1 back leaves a gap, so the drop of piece 2 that follows fills the last free
  // piece's turn without completing the level.
  manager->SetShapePlaced(shapes[1], std::nullopt);
  manager->SetShapePlaced(shapes[2], CellPos(0, 1));
  EXPECT_TRUE(calls.empty()) << "a piece back in the tray never completes the level";
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
            (Positions{CellPos(0, 0), std::nullopt, CellPos(0, 1)}));
  // The key is the pack id, an underscore and the level's index in the pack.
  EXPECT_EQ(manager->LevelSaveDatas().count("p_0"), 1u);

  // No frame runs between this drop and the check, so the sound, the popup and the event must all
  // come from within the call, in this order.
  manager->SetShapePlaced(shapes[1], CellPos(1, 0));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"sound level-completed", "popup level_complete", "event ActiveLevelCompleted"}));
  EXPECT_TRUE(manager->IsLevelCompleted(level));
  EXPECT_EQ(manager->LevelSaveDatas().count("p_0"), 0u) << "a completed level keeps no unfinished state";
  // The entry has left the map of unfinished levels, yet the active state must still be readable
  // behind the popup.
  ASSERT_NE(manager->ActiveLevelSaveData(), nullptr) << "the completed level stays active";
  EXPECT_EQ(manager->ActiveLevelData(), &level);
}

TEST_F(GameLevelPlay, ThePopupGetsItsSevenValuesInOrder) {
  // Without this the test could not count on starting at the fifth level.
  StartRun([](GameManager& game) { game.unlockAllLevels = true; });
  PackInfo& pack = Pack(0, 2);  // 30 levels, a gift every 5
  // The fourth value is a high mark, not a tally. Completing index 4 alone lifts it from 0 to 5,
  // so index 2, never played here, already counts as a replay. A gift needs a first completion and
  // a number divisible by 5: 5 and 30 pay, 6 does not, and 30 pays only once.
  const struct {
    std::size_t index;
    const char* values;  // isLast, isFirst, gift, count before, number, every, coins
    int coinsAfter;
  } steps[] = {
      {4, "F,T,T,0,5,5,50", 50},      // first completion of the fifth level: a gift
      {2, "F,F,F,5,3,5,50", 50},      // a replay below the mark
      {5, "F,T,F,5,6,5,50", 50},      // first, but no multiple of 5
      {29, "T,T,T,6,30,5,50", 100},   // the last level of the pack
      {29, "T,F,F,30,30,5,50", 100},  // and again
  };
  for (const auto& step : steps) {
    calls.clear();
    Complete(pack, step.index);
    EXPECT_EQ(PopupValues(popupData), step.values) << "level index " << step.index;
    EXPECT_EQ(coins, step.coinsAfter) << "level index " << step.index;
  }
  calls.clear();
  // Index 9 is level number 10, a multiple of 5, so the whole log of a completion with a gift can
  // be compared.
  Complete(Pack(0, 1), 9);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"event LevelStarted", "screen game", "interstitial", "give coins 50",
                                      "sound level-completed", "popup level_complete", "event ActiveLevelCompleted"}))
      << "the coins are credited before the popup opens";
}

TEST_F(GameLevelPlay, GiftsCountByTheLevelNumberWithinItsOwnPack) {
  StartRun([](GameManager& game) {
    game.unlockAllLevels = true;
    game.numLevelsForGift = 25;
    game.numCoinsPerGift = 40;
  });
  // With a gift every 25 levels, index 24 (number 25) pays 40 and index 23 pays nothing. Repeating
  // index 24 pays nothing either. The third pack pays at its own number 25, whatever was done in
  // the second, and being the last level, as index 29 is, earns no gift by itself.
  const struct {
    std::size_t pack;
    std::size_t index;
    int gift;
  } steps[] = {{1, 23, 0}, {1, 24, 40}, {1, 24, 0}, {1, 25, 0}, {1, 49, 40}, {2, 24, 40}, {2, 29, 0}};
  for (const auto& step : steps) {
    // Coins add up over the steps, so only the difference shows what this one completion paid.
    const int before = coins;
    Complete(Pack(0, step.pack), step.index);
    EXPECT_EQ(coins - before, step.gift) << Pack(0, step.pack).packId << " index " << step.index;
  }

  // The second run uses a pack that the first never touched, so its first level is a first
  // completion whatever the save file kept.
  EndRun();
  StartRun([](GameManager& game) {
    game.unlockAllLevels = true;
    // An interval of 0 must be caught before any remainder is taken, since an integer remainder by
    // zero is undefined.
    game.numLevelsForGift = 0;
  });
  Complete(Pack(0, 0), 0);
  EXPECT_EQ(PopupValues(popupData), "F,T,F,0,1,0,50") << "no gifts at all";
}

TEST_F(GameLevelPlay, AReplayedLevelStartsEmptyAndAChangedLevelFileDropsItsState) {
  // Positions are stored as x,y pairs in piece order, with -1,-1 for the tray. Both entries hold a
  // hint on piece 1; they differ in the timestamp, and only that of p_2 equals the one in the
  // level file.
  WriteSaveJson(
      R"({"game":{"level_save_datas":[)"
      R"({"id":"p_1","data":{"timestamp":"an older file","placed_cell_positions":"0,0,-1,-1,-1,-1","hints_placed":[1]}},)"
      R"({"id":"p_2","data":{"timestamp":"t1","placed_cell_positions":"0,0,-1,-1,0,1","hints_placed":[1]}}]}})");
  coins = 100;
  StartRun();
  PackInfo& pack = Pack();

  // The timestamps match, so pieces and hint come back as saved.
  manager->StartLevel(pack, Level(pack, 2));
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
            (Positions{CellPos(0, 0), std::nullopt, CellPos(0, 1)}));
  EXPECT_EQ(manager->ActiveLevelSaveData()->hintsPlaced, std::vector<int>{1});

  // The saved timestamp is not the level file's, so the state is replaced by an empty one that
  // carries the current timestamp.
  manager->StartLevel(pack, Level(pack, 1));
  EXPECT_EQ(manager->ActiveLevelSaveData()->timestamp, "t1");
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, Positions(3));
  EXPECT_TRUE(manager->ActiveLevelSaveData()->hintsPlaced.empty());
  // The map and the active pointer share one object, so moves made on the active level are the
  // ones that get saved.
  EXPECT_EQ(manager->LevelSaveDatas().at("p_1").get(), manager->ActiveLevelSaveData());

  manager->StartLevel(pack, Level(pack, 0));
  manager->SetShapePlaced(Shape(pack, 0, 0), CellPos(0, 0));
  int hint = -1;
  ASSERT_TRUE(manager->TryUseHint(hint));
  // Anchor() is the piece's place in the solution, so this loop always ends in a completed level.
  for (const auto& shape : Level(pack, 0).Shapes()) {
    manager->SetShapePlaced(shape, shape.Anchor());
  }
  // Kept to show below that completing the same level again does not move the pack's mark.
  const int mark = manager->PackLastCompletedLevel().at("p");
  calls.clear();
  manager->StartLevel(pack, Level(pack, 0));
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, Positions(3));
  EXPECT_TRUE(manager->ActiveLevelSaveData()->hintsPlaced.empty()) << "no hints carried into a replay";
  for (const auto& shape : Level(pack, 0).Shapes()) {
    manager->SetShapePlaced(shape, shape.Anchor());
  }
  // The second flag is F and the count before is already 1: the replay is not a first completion.
  EXPECT_EQ(PopupValues(popupData), "F,F,F,1,1,5,50");
  EXPECT_EQ(manager->PackLastCompletedLevel().at("p"), mark);
}

TEST_F(GameLevelPlay, ThePopupsActionDecidesWhereTheGameGoes) {
  StartRun();
  PackInfo& pack = Pack();
  // The order matters: next_level comes last because it changes the active level. The cancelled
  // case has no data at all, so nothing may be read from it, and the case holding the number 5
  // checks that a value that is no string is ignored.
  const struct {
    bool cancelled;
    std::vector<std::any> data;
    std::vector<std::string> calls;
  } cases[] = {
      {false, {std::string("back_to_level_list")}, {"back"}},
      {false, {std::string("back_to_bundle_list")}, {"back to bundles"}},
      {true, {}, {}},
      {false, {std::string("somewhere_else")}, {}},
      {false, {5}, {}},
      {false, {std::string("next_level")}, {"event LevelStarted", "screen game", "interstitial"}},
  };
  for (const auto& c : cases) {
    // Each case needs a popup of its own, so the level is completed again to get a fresh closing
    // callback.
    Complete(pack, 0);
    ASSERT_TRUE(popupClosed);
    calls.clear();
    popupClosed(c.cancelled, c.data);
    EXPECT_EQ(calls, c.calls);
  }
  EXPECT_EQ(manager->ActiveLevelData(), &Level(pack, 1));

  // Finishing the remaining levels opens the popup on the last one, where the same answer must
  // lead nowhere.
  Complete(pack, 1);
  Complete(pack, 2);
  EXPECT_EQ(PopupValues(popupData).substr(0, 1), "T");
  calls.clear();
  popupClosed(false, {std::string("next_level")});
  EXPECT_TRUE(calls.empty()) << "the last level of a pack has no next level";
  EXPECT_EQ(manager->ActiveLevelData(), &Level(pack, 2));
}

TEST_F(GameLevelPlay, HintsGoOnlyToPiecesAwayFromTheirSolutionAndNeverTwice) {
  // The solution has pieces 0, 1 and 2 on (0,0), (1,0) and (0,1), and a hint costs 25. In the
  // wrong-cell case piece 0 lies on piece 2's cell, so (0,0) is bare and 0 is the only candidate.
  // Coins are asked for only when there is something to sell: the refusal with 20 coins asks once,
  // while the case with no candidate and the free one never ask.
  const struct {
    const char* name;
    Positions positions;
    std::vector<int> hinted;
    bool freeHints;
    int coins;
    bool given;
    std::set<int> candidates;
    int coinsAfter;
    bool asksForCoins;
  } cases[] = {
      {"the one piece in the tray", {CellPos(0, 0), CellPos(1, 0), std::nullopt}, {}, false, 100, true, {2}, 75, true},
      {"the only candidate already hinted",
       {CellPos(0, 0), CellPos(1, 0), std::nullopt},
       {2},
       false,
       100,
       false,
       {},
       100,
       false},
      {"a piece on a wrong cell", {CellPos(0, 1), CellPos(1, 0), std::nullopt}, {2}, false, 100, true, {0}, 75, true},
      {"every piece, free", Positions(3), {}, true, 0, true, {0, 1, 2}, 0, false},
      {"not enough coins", Positions(3), {}, false, 20, false, {}, 20, true},
      {"exactly enough coins", Positions(3), {1}, false, 25, true, {0, 2}, 0, true},
  };
  StartRun();
  PackInfo& pack = Pack();
  for (const auto& c : cases) {
    manager->freeHints = c.freeHints;
    manager->StartLevel(pack, Level(pack, 0));
    LevelSaveData& state = *manager->ActiveLevelSaveData();
    // Written past SetShapePlaced, so a case can start from any position and with any hints
    // already given.
    state.placedCellPositions = c.positions;
    state.hintsPlaced = c.hinted;
    coins = c.coins;
    calls.clear();
    // Neither a valid piece nor -1, so a refusal has to write its -1 to pass.
    int shapeIndex = 99;
    EXPECT_EQ(manager->TryUseHint(shapeIndex), c.given) << c.name;
    EXPECT_EQ(coins, c.coinsAfter) << c.name;
    std::vector<int> hintsAfter = c.hinted;
    if (c.given) {
      EXPECT_EQ(c.candidates.count(shapeIndex), 1u) << c.name << ": " << shapeIndex;
      hintsAfter.push_back(shapeIndex);
    } else {
      EXPECT_EQ(shapeIndex, -1) << c.name;
    }
    EXPECT_EQ(state.hintsPlaced, hintsAfter) << c.name;
    EXPECT_EQ(Count("spend coins 25"), c.asksForCoins ? 1 : 0) << c.name;
  }

  // Once the last candidate is hinted, the next hint is refused for free.
  manager->freeHints = false;
  manager->StartLevel(pack, Level(pack, 0));
  coins = 100;
  manager->ActiveLevelSaveData()->placedCellPositions = {CellPos(0, 0), CellPos(1, 0), std::nullopt};
  manager->ActiveLevelSaveData()->hintsPlaced.clear();
  int shapeIndex = -1;
  EXPECT_TRUE(manager->TryUseHint(shapeIndex));
  // Piece 2 is the only one off its cell, so the random choice has a single outcome.
  EXPECT_EQ(shapeIndex, 2);
  EXPECT_FALSE(manager->TryUseHint(shapeIndex));
  // One hint was paid for, 100 - 25 = 75; the refused one cost nothing.
  EXPECT_EQ(coins, 75);
}

TEST_F(GameLevelPlay, TheHintIsChosenUniformlyAndOnlyAfterTheCoinsArePaid) {
  StartRun([](GameManager& game) { game.freeHints = true; });
  PackInfo& pack = Pack();
  manager->StartLevel(pack, Level(pack, 0));
  std::map<int, int> chosen;
  // The fixed seed makes the counts below the same on every run.
  Engine::Random::Seed(7);
  for (int trial = 0; trial < 600; ++trial) {
    // With the hints left in place, the three pieces would be used up after three trials.
    manager->ActiveLevelSaveData()->hintsPlaced.clear();
    int shapeIndex = -1;
    ASSERT_TRUE(manager->TryUseHint(shapeIndex));
    ++chosen[shapeIndex];
  }
  ASSERT_EQ(chosen.size(), 3u);
  for (const auto& [index, times] : chosen) {
    // An even choice gives 600 / 3 = 200 for each piece. The bounds of 50 either way are more than
    // four standard deviations (about 11.5) wide.
    EXPECT_GT(times, 150) << "piece " << index;
    EXPECT_LT(times, 250) << "piece " << index;
  }

  // A refused spend draws no random number: the same seed gives the same next draw.
  manager->freeHints = false;
  manager->ActiveLevelSaveData()->hintsPlaced.clear();
  coins = 0;
  // The first draw after this seed is recorded, the seed is set again, and the refused hint runs
  // before the second draw. If the refusal drew a number, the two draws would come from different
  // places in the sequence.
  Engine::Random::Seed(11);
  const int expected = Engine::Random::Range(0, 1'000'000);
  Engine::Random::Seed(11);
  int shapeIndex = 0;
  EXPECT_FALSE(manager->TryUseHint(shapeIndex));
  EXPECT_EQ(Engine::Random::Range(0, 1'000'000), expected);
}

TEST_F(GameLevelPlay, ResetEmptiesTheBoardButKeepsThePaidHints) {
  StartRun();
  PackInfo& pack = Pack();
  int shapeIndex = -1;
  // No level is active yet. Each of these three calls must log its error and return without
  // touching any state.
  EXPECT_FALSE(manager->TryUseHint(shapeIndex));
  EXPECT_EQ(shapeIndex, -1);
  manager->ResetActiveLevel();
  manager->SetShapePlaced(Shape(pack, 0, 0), CellPos(0, 0));
  EXPECT_EQ(log.Errors("[GameManager] TryUseHint | Level data is null"), 1);
  EXPECT_EQ(log.Errors("[GameManager] ResetActiveLevel | Level data is null"), 1);
  EXPECT_EQ(log.Errors("[GameManager] SetShapePlaced | Level data is null"), 1);

  coins = 100;
  manager->StartLevel(pack, Level(pack, 0));
  manager->SetShapePlaced(Shape(pack, 0, 0), CellPos(0, 0));
  manager->SetShapePlaced(Shape(pack, 0, 2), CellPos(1, 0));
  ASSERT_TRUE(manager->TryUseHint(shapeIndex));
  manager->ResetActiveLevel();
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, Positions(3));
  // The reset clears the positions but keeps the hint, because coins were spent on it.
  EXPECT_EQ(manager->ActiveLevelSaveData()->hintsPlaced, std::vector<int>{shapeIndex});

  // A piece of another level (the board never sends one) is refused, not written past the end.
  LevelData::Shape stranger = Shape(pack, 0, 0);
  // Valid indexes are 0 to 2, so 3 is the first that would fall outside the position list.
  stranger.index = 3;
  manager->SetShapePlaced(stranger, CellPos(0, 0));
  EXPECT_EQ(log.Warnings("[GameManager] SetShapePlaced | Piece 3"), 1);
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions.size(), 3u);
}

TEST_F(GameLevelPlay, InterstitialsNeedBothTheCountAndTheTime) {
  const double start = clock;
  StartRun([](GameManager& game) {
    game.numLevelsBetweenAds = 3;
    game.minTimeBetweenAds = 60;
  });
  EXPECT_EQ(manager->NumLevelsTillAd(), 3);
  // Exact comparison is fine here: the fixture's clock stands still until the test moves it.
  EXPECT_EQ(manager->LastAdTimestamp(), start) << "a fresh install counts the time from its first start";
  PackInfo& pack = Pack();
  // Each start lowers the count by one, and it goes below zero while the 60 seconds are not over:
  // 2, 1, 0, -1, -2. At 61 s an ad is asked for, but none is ready, so neither count nor time is
  // reset and the next start asks again. At 62 s the ad is shown, which sets the count to 3 and
  // the time to 62. At 400 s the time has long passed, but only one level was started since the
  // last ad.
  const struct {
    double seconds;
    bool adReady;
    int tillAdAfter;
    bool asked;
    double lastAdAfterSeconds;
  } steps[] = {
      {1, true, 2, false, 0},   {2, true, 1, false, 0},    {3, true, 0, false, 0},    // inside the minimum time
      {4, true, -1, false, 0},  {5, true, -2, false, 0},   {61, false, -3, true, 0},  // no ad ready
      {62, true, 3, true, 62},  {63, true, 2, false, 62},  {64, true, 1, false, 62},
      {65, true, 0, false, 62}, {130, true, 3, true, 130}, {400, true, 2, false, 130},  // time alone is not enough
  };
  for (const auto& step : steps) {
    // The clock runs in milliseconds and the table in seconds.
    clock = start + step.seconds * 1000;
    adAvailable = step.adReady;
    calls.clear();
    manager->StartLevel(pack, Level(pack, 0));
    EXPECT_EQ(manager->NumLevelsTillAd(), step.tillAdAfter) << "at " << step.seconds << " s";
    EXPECT_EQ(Count("interstitial"), step.asked ? 1 : 0) << "at " << step.seconds << " s";
    EXPECT_EQ(manager->LastAdTimestamp(), start + step.lastAdAfterSeconds * 1000) << "at " << step.seconds << " s";
  }
}

TEST_F(GameLevelPlay, TheSKeySavesAScreenshotInTheDataFolder) {
  StartRun();
  // Takes and drops any request left by an earlier test, since the device state is global.
  Engine::Device::TakeScreenshotRequest();
  Engine::Device::BeginFrameKeys();
  Engine::Device::PressKey("s");
  const double before = Utilities::SystemTimeInMilliseconds();
  manager->Update();
  // Begins the next key frame, so the second Update below must no longer see the key as newly
  // pressed.
  Engine::Device::BeginFrameKeys();
  const std::string path = Engine::Device::TakeScreenshotRequest();
  const std::string prefix = folder + "/";
  ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
  // Guarantees at least one character between the folder and the ending; all_of would accept an
  // empty name.
  ASSERT_GT(path.size(), prefix.size() + 4);
  EXPECT_EQ(path.substr(path.size() - 4), ".png");
  const std::string digits = path.substr(prefix.size(), path.size() - prefix.size() - 4);
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << digits;
  // The name is the system time in milliseconds, allowed to be 5 seconds away from the time read
  // before the key was handled.
  EXPECT_NEAR(std::stod(digits), before, 5000.0);

  manager->Update();
  EXPECT_EQ(Engine::Device::TakeScreenshotRequest(), "") << "only in the frame the key went down";
}

}  // namespace

// The level is complete when the pieces cover every open cell, not when every piece has a
// position: a damaged save can hold two pieces on one cell, or one on a block.
TEST_F(GameLevelPlay, CompletionNeedsEveryOpenCellCoveredOnce) {
  // The level has three open cells and a block at (1,1). In the failing rows all three pieces have
  // a position, yet (1,0) stays bare. The last row also puts a piece outside the grid, which must
  // not be used to index the cells.
  const struct {
    const char* name;
    Positions before;  // pieces 0 and 1; piece 2 is dropped last, on (0,1)
    bool completes;
  } cases[] = {
      {"every piece on its own cell", {CellPos(0, 0), CellPos(1, 0)}, true},
      {"one-cell twins swapped", {CellPos(1, 0), CellPos(0, 0)}, true},
      {"two pieces on one cell", {CellPos(0, 0), CellPos(0, 0)}, false},
      {"a piece on the block", {CellPos(0, 0), CellPos(1, 1)}, false},
      {"a piece off the grid", {CellPos(0, 0), CellPos(5, 0)}, false},
  };
  StartRun([](GameManager& game) { game.unlockAllLevels = true; });
  PackInfo& pack = Pack(0, 1);  // fifty copies of the three-piece level, one for each case
  std::size_t level = 0;
  for (const auto& c : cases) {
    manager->StartLevel(pack, Level(pack, level));
    // Set directly, because the point is a state as it might come from a save file, not one
    // reached by playing.
    manager->ActiveLevelSaveData()->placedCellPositions = {c.before[0], c.before[1], std::nullopt};
    calls.clear();
    manager->SetShapePlaced(Shape(pack, level, 2), CellPos(0, 1));
    EXPECT_EQ(Count("popup level_complete"), c.completes ? 1 : 0) << c.name;
    EXPECT_EQ(manager->IsLevelCompleted(Level(pack, level)), c.completes) << c.name;
    // Moving to the next level keeps a completion in one case from being read as the result of
    // another.
    ++level;
  }
}

namespace {

// Levels with twin pieces, each with one twin moved onto the other's spot so that one spot is
// left bare.
struct TwinLevel {
  // In the squares row, piece 0 belongs on (0,0) and piece 1 on (0,1). Piece 0 lies on (0,1), so
  // spot 0 is bare although the piece still in the tray is number 1. The hint must therefore name
  // spot 0 and be shown with piece 1.
  const char* name;
  const char* text;
  Positions positions;
  int bareSpot;   // the one spot a hint may show
  int hintPiece;  // the twin the hint stands for
};
const TwinLevel twinLevels[] = {
    // First Steps level 3: two 1 × 3 bars, the first one dragged to the bottom row.
    {"squares", "ff7ec3d523ef8464,0,false,2,3,2,2,2,3,3,3", {CellPos(0, 1), std::nullopt}, 0, 1},
    // Two up-down pairs on the top row, two down-up pairs below; the first pair lies on the
    // second's spot, the bottom pairs swapped.
    {"triangles", "t,1,false,2,4,2,2,3,3,4,4,5,5", {CellPos(2, 0), std::nullopt, CellPos(2, 1), CellPos(0, 1)}, 0, 1},
    // Offset rows: two diagonal pairs in one column, anchors two rows apart.
    {"hexagons", "t,2,false,4,1,2,2,3,3", {CellPos(0, 2), std::nullopt}, 0, 1},
};

}  // namespace

TEST_F(GameLevelPlay, AHintGoesToTheSpotNoTwinCoversAndIsSoldOnce) {
  for (const TwinLevel& twin : twinLevels) {
    // Appended before StartRun; the fixture has already made three packs, hence the 3 + k below.
    catalogue[0].packInfos.push_back(MakePack(twin.name, 1, PackUnlockType::None, 0, twin.text));
  }
  StartRun();
  for (std::size_t k = 0; k < std::size(twinLevels); ++k) {
    const TwinLevel& twin = twinLevels[k];
    PackInfo& pack = Pack(0, 3 + k);
    for (int round = 0; round < 20; ++round) {  // the choice is random: it must never stray
      manager->StartLevel(pack, Level(pack, 0));
      LevelSaveData& state = *manager->ActiveLevelSaveData();
      // Starting the same level again can bring back the last round's state, hint included, so
      // positions, hints and coins are all set anew.
      state.placedCellPositions = twin.positions;
      state.hintsPlaced.clear();
      coins = 100;
      calls.clear();
      EXPECT_TRUE(manager->HasHintLeft()) << twin.name;
      int shapeIndex = -1;
      ASSERT_TRUE(manager->TryUseHint(shapeIndex)) << twin.name;
      EXPECT_EQ(shapeIndex, twin.bareSpot) << twin.name << ": never the spot a twin already covers";
      // Spot and piece are both piece indexes: the spot is the piece whose solution place is bare,
      // and the result is the twin free to go there.
      EXPECT_EQ(GameManager::HintPieceForSpot(Level(pack, 0), GameManager::TwinGroups(Level(pack, 0)),
                                              state.placedCellPositions, shapeIndex),
                twin.hintPiece)
          << twin.name << ": the hint shows the twin still in the tray";
      EXPECT_EQ(coins, 75) << twin.name;
      // The only bare spot now has its hint and the other spots are covered, so nothing is left to
      // sell even though 75 coins remain.
      EXPECT_FALSE(manager->HasHintLeft()) << twin.name;
      EXPECT_FALSE(manager->TryUseHint(shapeIndex)) << twin.name << ": nothing left to hint";
      EXPECT_EQ(shapeIndex, -1) << twin.name;
      EXPECT_EQ(coins, 75) << twin.name << ": and nothing charged for it";
      EXPECT_EQ(Count("spend coins 25"), 1) << twin.name;
    }
  }
}

TEST_F(GameLevelPlay, TwinsHaveTheSameCellsOnEachOthersSpot) {
  // A group is named by its lowest piece index: {0, 0, 2, 2} means that pieces 0 and 1 are twins,
  // and so are 2 and 3. A piece without a twin has its own index, as both pieces do in {0, 1}.
  const struct {
    const char* name;
    const char* text;
    std::vector<int> groups;
  } cases[] = {
      {"two bars", "t,0,false,2,3,2,2,2,3,3,3", {0, 0}},
      {"a bar and an L", "t,0,false,2,2,2,2,3,2", {0, 1}},
      {"an L and a hook of one size", "t,0,false,2,3,2,3,3,2,2,3", {0, 1}},
      {"triangle pairs of one orientation", "t,1,false,2,4,2,2,3,3,4,4,5,5", {0, 0, 2, 2}},
      {"single triangles of both orientations", "t,1,false,1,4,2,3,4,5", {0, 1, 0, 1}},
      // Offset rows: a pair going down from an even row leans the other way than one going down
      // from an odd row, though both are "one cell and the one below".
      {"hexagon pairs, same row parity", "t,2,false,4,1,2,2,3,3", {0, 0}},
      {"hexagon pairs, other row parity", "t,2,false,3,2,2,4,2,3,4,3", {0, 1, 2}},
      // A straight run along the rows is the same piece on either parity.
      {"hexagon bars on both parities", "t,2,false,2,2,2,2,3,3", {0, 0}},
      {"hexagon columns, same column parity", "t,2,true,1,4,2,2,3,3", {0, 0}},
  };
  for (const auto& c : cases) {
    LevelData level(TextAsset::FromText("twins.txt", c.text), "twins", 0);
    // Works on a level alone, so no run has to be started.
    EXPECT_EQ(GameManager::TwinGroups(level), c.groups) << c.name;
  }
}

TEST_F(GameLevelPlay, NoHintIsSoldOnALevelTheBoardCannotDraw) {
  // The second field gives the grid type. It is 7 here, while the drawable levels in these tests
  // use 0, 1 and 2 for squares, triangles and hexagons.
  catalogue[0].packInfos.push_back(MakePack("odd", 1, PackUnlockType::None, 0, "t1,7,false,2,2,2,3,4,1"));
  StartRun();
  PackInfo& pack = Pack(0, 3);
  manager->StartLevel(pack, Level(pack, 0));
  // There is money enough for a hint, so the refusal can only come from the level itself.
  coins = 100;
  calls.clear();
  int shapeIndex = 5;
  EXPECT_FALSE(manager->HasHintLeft());
  EXPECT_FALSE(manager->TryUseHint(shapeIndex));
  EXPECT_EQ(shapeIndex, -1);
  EXPECT_EQ(coins, 100);
  EXPECT_EQ(Count("spend coins 25"), 0);
  EXPECT_TRUE(manager->ActiveLevelSaveData()->hintsPlaced.empty());
}

namespace {

// Undo walks the player's moves back newest first; a drop where the piece already lay is no move,
// a reset and a completion leave nothing to take back, and a completion waits for its popup when
// a pause is set.
class GameUndo : public GameLevelPlay {};

TEST_F(GameUndo, EachMoveIsTakenBackInTurnAndAResetClearsThem) {
  StartRun();
  PackInfo& pack = Pack();
  manager->StartLevel(pack, Level(pack, 0));
  const auto& shapes = Level(pack, 0).Shapes();
  // Reads the active state anew on each call and returns a copy of the positions.
  const auto positions = [this] { return manager->ActiveLevelSaveData()->placedCellPositions; };
  EXPECT_FALSE(manager->TryUndo()) << "nothing done yet";

  manager->SetShapePlaced(shapes[0], CellPos(1, 0));
  manager->SetShapePlaced(shapes[0], CellPos(1, 0));  // picked up and put back on its cell
  manager->SetShapePlaced(shapes[0], CellPos(0, 0));  // moved on the grid
  manager->SetShapePlaced(shapes[1], std::nullopt);   // picked from the tray, dropped back there
  manager->SetShapePlaced(shapes[1], CellPos(1, 0));
  manager->SetShapePlaced(shapes[1], std::nullopt);  // lifted
  // Six calls leave four steps: the second and the fourth put a piece where it already was and
  // record nothing.
  ASSERT_EQ(manager->ActiveLevelSaveData()->undoSteps.size(), 4u);

  // The positions after each undo, newest move first: piece 1 returns to (1,0), then to the tray;
  // piece 0 goes from (0,0) back to (1,0), then to the tray.
  const std::vector<Positions> expected = {
      {CellPos(0, 0), CellPos(1, 0), std::nullopt},
      {CellPos(0, 0), std::nullopt, std::nullopt},
      {CellPos(1, 0), std::nullopt, std::nullopt},
      Positions(3),
  };
  for (const Positions& after : expected) {
    ASSERT_TRUE(manager->TryUndo());
    EXPECT_EQ(positions(), after);
  }
  EXPECT_FALSE(manager->TryUndo());
  EXPECT_EQ(positions(), Positions(3));

  // A real move is made first, so that the reset has a step to clear.
  manager->SetShapePlaced(shapes[2], CellPos(0, 1));
  manager->ResetActiveLevel();
  EXPECT_FALSE(manager->HasUndoStep());
  EXPECT_FALSE(manager->TryUndo());

  Complete(pack, 0);
  EXPECT_FALSE(manager->HasUndoStep()) << "a completed level has nothing to take back";
  EXPECT_FALSE(manager->TryUndo());
}

TEST_F(GameUndo, ACompletionPopupWaitsForThePauseButTheLevelCountsAtOnce) {
  // The delay is set as the run starts; the tests above set none and find the popup already open
  // when the last drop returns.
  StartRun([](GameManager& game) { game.SetLevelCompletePopupDelay(0.6f); });
  PackInfo& pack = Pack();
  Complete(pack, 0);
  EXPECT_TRUE(manager->IsLevelCompleted(Level(pack, 0)));
  EXPECT_TRUE(manager->IsLevelCompletePopupPending());
  EXPECT_EQ(Count("popup level_complete"), 0);
  EXPECT_EQ(Count("event ActiveLevelCompleted"), 1) << "the board hears it at once, to celebrate";
  // 30 frames of 0.016 s make 0.48 s, short of the 0.6 s pause. The 10 frames after that bring it
  // to 0.64 s, just past the end.
  for (int frame = 0; frame < 30; ++frame) {
    scene->RunFrame(0.016f);
  }
  EXPECT_EQ(Count("popup level_complete"), 0) << "not before the pause is over";
  for (int frame = 0; frame < 10; ++frame) {
    scene->RunFrame(0.016f);
  }
  // Exactly one: the popup must not open again in the frames after the pause has ended.
  EXPECT_EQ(Count("popup level_complete"), 1);
  EXPECT_FALSE(manager->IsLevelCompletePopupPending());
}

}  // namespace
