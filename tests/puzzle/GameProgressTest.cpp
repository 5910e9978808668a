/*
 * Checks how one stored number per pack, the index of its highest completed level, decides which
 * levels are open, completed and counted, and how pack locks work beside it. SetUp lays down a
 * catalogue and a save with marks for three of the four packs; each test then calls StartRun to
 * load them, one of them after replacing the catalogue with priced packs.
 */
#include "GameManagerFixture.h"

using namespace GameTest;

namespace {

class GameProgress : public GameManagerTest {
protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    BundleInfo bundle;
    // Tests address the packs by this order: Pack(0, 0) is `fresh`, which gets no mark in the save
    // below, and Pack(0, 2) is `four` with mark 4.
    bundle.packInfos = {MakePack("fresh", 10), MakePack("one", 10), MakePack("four", 10), MakePack("two", 10)};
    catalogue = {bundle};
    WriteSaveJson(R"({"game":{"last_completed":[{"pack_id":"one","last_completed_level":0},)"
                  R"({"pack_id":"four","last_completed_level":4},{"pack_id":"two","last_completed_level":2}]}})");
  }
};

TEST_F(GameProgress, TheLockTableFollowsTheHighWaterMark) {
  const struct {
    std::size_t pack;
    std::size_t level;
    bool unlockAllLevels;
    bool locked;
    bool completed;
  } cases[] = {
      {0, 0, false, false, false},  // a pack without any entry: the first level is open
      {0, 1, false, true, false},   //
      {0, 9, true, false, false},   // every level open, none completed
      {1, 0, false, false, true},   // mark 0
      {1, 1, false, false, false},  //
      {1, 2, false, true, false},   //
      {2, 4, false, false, true},   // mark 4: 0 to 5 open, 6 locked
      {2, 5, false, false, false},  //
      {2, 6, false, true, false},   //
      {2, 6, true, false, false},   //
  };
  for (const bool unlockAll : {false, true}) {
    StartRun([unlockAll](GameManager& game) { game.unlockAllLevels = unlockAll; });
    for (const auto& c : cases) {
      if (c.unlockAllLevels != unlockAll) {
        // The flag is set once per run, so the rows are split between two runs instead of
        // restarting for each row.
        continue;
      }
      LevelData& level = Level(Pack(0, c.pack), c.level);
      EXPECT_EQ(manager->IsLevelLocked(level), c.locked) << level.Id() << " unlockAllLevels " << unlockAll;
      EXPECT_EQ(manager->IsLevelCompleted(level), c.completed) << level.Id();
    }
  }
  // These reads happen in the run left over from the loop, where unlockAllLevels is true, so they
  // also show that open levels are not counted as completed.
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 0)), 0);
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 1)), 1);
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 2)), 5);
  // Mark 2 means that levels 0, 1 and 2 are done: 3 of 10.
  EXPECT_FLOAT_EQ(manager->GetPackProgress(Pack(0, 3)), 0.3f);
  EXPECT_FLOAT_EQ(manager->GetPackProgress(Pack(0, 0)), 0.0f);
}

TEST_F(GameProgress, CompletingOpensTheNextLevelAndProgressNeverGoesBack) {
  StartRun();
  PackInfo& fresh = Pack(0, 0);
  Complete(fresh, 0);
  EXPECT_TRUE(manager->IsLevelCompleted(Level(fresh, 0)));
  EXPECT_FALSE(manager->IsLevelLocked(Level(fresh, 1)));
  EXPECT_TRUE(manager->IsLevelLocked(Level(fresh, 2)));
  EXPECT_EQ(manager->GetNumCompletedLevels(fresh), 1);

  PackInfo& four = Pack(0, 2);
  Complete(four, 2);
  EXPECT_EQ(manager->PackLastCompletedLevel().at("four"), 4) << "a replay below the mark changes nothing";
  Complete(four, 5);
  EXPECT_EQ(manager->PackLastCompletedLevel().at("four"), 5);
  EXPECT_FALSE(manager->IsLevelLocked(Level(four, 6)));
}

TEST_F(GameProgress, WithEveryLevelOpenACompletionMovesTheMarkStraightThere) {
  StartRun([](GameManager& game) { game.unlockAllLevels = true; });
  PackInfo& fresh = Pack(0, 0);
  // The mark is a single highest index, so levels 0 to 6 become completed without having been
  // played, and the count is 7 + 1 = 8.
  Complete(fresh, 7);
  for (std::size_t k = 0; k <= 7; ++k) {
    EXPECT_TRUE(manager->IsLevelCompleted(Level(fresh, k))) << k;
  }
  EXPECT_FALSE(manager->IsLevelCompleted(Level(fresh, 8)));
  EXPECT_EQ(manager->GetNumCompletedLevels(fresh), 8);
}

TEST_F(GameProgress, PackLocksAndBuyingWithCoins) {
  BundleInfo bundle;
  bundle.packInfos = {MakePack("paid", 3, PackUnlockType::Coins, 200), MakePack("free", 3, PackUnlockType::None, 200),
                      MakePack("odd", 3, static_cast<PackUnlockType>(7), 200)};
  catalogue = {bundle};
  StartRun();
  PackInfo& paid = Pack(0, 0);
  EXPECT_TRUE(manager->IsPackLocked(paid));
  EXPECT_FALSE(manager->IsPackLocked(Pack(0, 1))) << "a free pack ignores its price";
  EXPECT_FALSE(manager->IsPackLocked(Pack(0, 2))) << "an unknown unlock type is never locked";

  coins = 199;
  EXPECT_FALSE(manager->TryUnlockPackWithCoins(paid));
  EXPECT_EQ(coins, 199);
  EXPECT_TRUE(manager->IsPackLocked(paid));
  EXPECT_TRUE(manager->UnlockedPacks().empty());

  coins = 200;
  EXPECT_TRUE(manager->TryUnlockPackWithCoins(paid));
  EXPECT_EQ(coins, 0);
  EXPECT_FALSE(manager->IsPackLocked(paid));
  // Both attempts reached the coin service and the first was refused; nothing else was asked of
  // the game, neither a sound nor a popup.
  EXPECT_EQ(calls, (std::vector<std::string>{"spend coins 200", "spend coins 200"}));
  EXPECT_TRUE(manager->IsLevelLocked(Level(paid, 1))) << "pack locks and level locks are independent";

  // `paid` refers into the manager that ends here, so the pack is fetched anew after the restart.
  EndRun();
  StartRun();
  EXPECT_FALSE(manager->IsPackLocked(Pack(0, 0))) << "bought for good";

  EndRun();
  catalogue[0].packInfos.push_back(MakePack("later", 2, PackUnlockType::Coins, 300));
  StartRun([](GameManager& game) { game.unlockAllPacks = true; });
  EXPECT_FALSE(manager->IsPackLocked(Pack(0, 3)));
  EXPECT_TRUE(manager->UnlockedPacks().count("later") == 0) << "open without being bought";
}

}  // namespace
