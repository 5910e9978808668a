/*
 * Checks the saved form of the progress down to its exact text, so key order and number format
 * count too. The first tests work on a level's state alone; the others write a save or play, then
 * compare what a run holds and would write back. Repair has two stages that the tests keep apart:
 * loading drops entries that the catalogue cannot hold and keeps the remaining level states as
 * read, and StartLevel then fits the state of the started level to its grid and pieces. From then
 * on the fitted fields are what is written.
 */
#include <climits>

#include "GameManagerFixture.h"

using namespace GameTest;
using Positions = std::vector<std::optional<CellPos>>;

namespace {

Engine::JsonNode ParseObject(const std::string& json) {
  Engine::JsonParseResult parsed = Engine::JsonNode::Parse(json);
  EXPECT_TRUE(parsed.ok) << json;
  return parsed.root;
}

std::string SaveText(const LevelSaveData& state) { return Utilities::ConvertToJsonString(SaveValue(state.Save())); }

TEST(LevelSaveData, PositionTextsReadInPairsAndDamageIsKeptAsItWasRead) {
  // Numbers are taken two at a time, one pair per piece. An unreadable pair stays in the list as
  // an empty position, so that later pieces keep their index: "x,1,0,0" gives an empty one, then
  // (0,0). A number left over is dropped with one warning, and 99999999999 is too big for an int
  // and counts as unreadable. (-5,3) is kept because no grid is known at this point.
  const struct {
    const char* text;
    Positions positions;
    int warnings;
  } cases[] = {
      {"2,0,-1,-1,0,1", {CellPos(2, 0), std::nullopt, CellPos(0, 1)}, 0},
      {"-1,-1,-1,-1", {std::nullopt, std::nullopt}, 0},
      {"0,0", {CellPos(0, 0)}, 0},
      {"0,-1", {std::nullopt}, 0},  // either coordinate -1 means the tray
      {"-5,3", {CellPos(-5, 3)}, 0},
      {"", {}, 0},
      {"1,2,3", {CellPos(1, 2)}, 1},
      {" 3 , 4", {CellPos(3, 4)}, 0},
      {"x,1,0,0", {std::nullopt, CellPos(0, 0)}, 1},
      {"99999999999,1", {std::nullopt}, 1},
      {",", {std::nullopt}, 1},
  };
  for (const auto& c : cases) {
    LogRecorder log;
    const std::string json =
        std::string(R"({"timestamp":"ts","placed_cell_positions":")") + c.text + R"(","hints_placed":[2,0]})";
    LevelSaveData state(ParseObject(json));
    EXPECT_EQ(state.timestamp, "ts");
    EXPECT_EQ(state.placedCellPositions, c.positions) << c.text;
    EXPECT_EQ(state.hintsPlaced, (std::vector<int>{2, 0}));
    EXPECT_EQ(static_cast<int>(log.warnings.size()), c.warnings) << c.text;
    EXPECT_EQ(SaveText(state), json) << "loaded and saved unchanged";
  }

  LevelSaveData damaged(ParseObject(R"({"timestamp":"ts","placed_cell_positions":"1,2,3","hints_placed":[]})"));
  // TakeIntoPlay gives up the text as it was read: the fields hold the single pair (1,2), so the
  // leftover 3 is gone from the next save.
  damaged.TakeIntoPlay();
  EXPECT_EQ(SaveText(damaged), R"({"timestamp":"ts","placed_cell_positions":"1,2","hints_placed":[]})")
      << "once played, the fields are what is saved";
}

TEST(LevelSaveData, AFreshStateHasEveryPieceInTheTray) {
  LevelData level(TextAsset::FromText("l.txt", ThreePieceLevel), "p", 0);
  const LevelSaveData state(level);
  EXPECT_EQ(state.timestamp, "t1");
  // Positions(3) holds three empty optionals, one for each piece of the level; the writer turns
  // each into -1,-1.
  EXPECT_EQ(state.placedCellPositions, Positions(3));
  EXPECT_EQ(SaveText(state), R"({"timestamp":"t1","placed_cell_positions":"-1,-1,-1,-1,-1,-1","hints_placed":[]})");

  LogRecorder log;
  LevelSaveData hints(ParseObject(R"({"timestamp":"t","placed_cell_positions":"","hints_placed":["x",1.5,2]})"));
  EXPECT_EQ(hints.hintsPlaced, std::vector<int>{2});
  EXPECT_EQ(log.warnings.size(), 2u) << "what is not a piece index is left out";
}

class GameSave : public GameManagerTest {
protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    BundleInfo bundle;
    // Pack(0, 0) is p, Pack(0, 1) is paid and Pack(0, 2) is q. Level ids join the pack id and the
    // index, so p has p_0 to p_2.
    bundle.packInfos = {MakePack("p", 3), MakePack("paid", 2, PackUnlockType::Coins, 100), MakePack("q", 3)};
    catalogue = {bundle};
  }
};

TEST_F(GameSave, TheSectionSurvivesARestart) {
  const auto configure = [](GameManager& game) {
    // An ad needs both the count used up and enough time gone by. The clock stands still during
    // this run, so no ad comes and the count runs on below zero.
    game.numLevelsBetweenAds = 1;
    game.minTimeBetweenAds = 3600;
  };
  StartRun(configure);
  EXPECT_EQ(SectionText(), R"({"unlocked_packs":[],"last_completed":[],"level_save_datas":[],)"
                           R"("num_levels_till_ad":1,"last_ad_timestamp":1700000000000.25})")
      << "a first run: empty lists and fresh ad pacing";

  coins = 100;
  ASSERT_TRUE(manager->TryUnlockPackWithCoins(Pack(0, 1)));
  PackInfo& pack = Pack();
  Complete(pack, 0);
  // Level 2 is still locked with the mark at 0, yet StartLevel takes it, and its state is saved
  // although no piece is moved.
  manager->StartLevel(pack, Level(pack, 2));
  manager->StartLevel(pack, Level(pack, 1));
  const auto& shapes = Level(pack, 1).Shapes();
  // Piece 0 goes to a cell other than its solution (0,0) and piece 1 stays in the tray, so the
  // level remains unfinished and its state stays in the save.
  manager->SetShapePlaced(shapes[0], CellPos(1, 0));
  manager->SetShapePlaced(shapes[2], CellPos(0, 1));
  manager->ActiveLevelSaveData()->hintsPlaced = {2, 0};
  // Three starts take one each from the initial 1: 0, -1, -2.
  EXPECT_EQ(manager->NumLevelsTillAd(), -2);
  // The completed p_0 has left the level states and shows up in level_results, with 0 seconds
  // since the clock did not move. p_1 stands before p_2 although it was started later. Each undo
  // step is five numbers, the piece, where it was and where it went: 0,-1,-1,1,0 takes piece 0
  // from the tray to (1,0).
  EXPECT_EQ(SectionText(),
            R"({"unlocked_packs":["paid"],"last_completed":[{"pack_id":"p","last_completed_level":0}],)"
            R"("level_save_datas":[)"
            R"({"id":"p_1","data":{"timestamp":"t1","placed_cell_positions":"1,0,-1,-1,0,1","hints_placed":[2,0],)"
            R"("undo_steps":"0,-1,-1,1,0,2,-1,-1,0,1"}},)"
            R"({"id":"p_2","data":{"timestamp":"t1","placed_cell_positions":"-1,-1,-1,-1,-1,-1","hints_placed":[]}}],)"
            R"("num_levels_till_ad":-2,"last_ad_timestamp":1700000000000.25,)"
            R"("level_results":[{"id":"p_0","seconds":0,"hinted":false}]})");
  EndRun();
  EXPECT_NE(DecodedSave().find(R"("game":{"unlocked_packs":["paid"])"), std::string::npos) << DecodedSave();

  clock = 0;  // a restored run does not take the clock again
  StartRun(configure);
  EXPECT_EQ(manager->UnlockedPacks(), std::set<std::string>{"paid"});
  EXPECT_FALSE(manager->IsPackLocked(Pack(0, 1)));
  EXPECT_EQ(manager->PackLastCompletedLevel(), (std::map<std::string, int>{{"p", 0}}));
  EXPECT_EQ(manager->NumLevelsTillAd(), -2);
  EXPECT_EQ(manager->LastAdTimestamp(), 1700000000000.25);
  manager->StartLevel(Pack(), Level(Pack(), 1));
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
            (Positions{CellPos(1, 0), std::nullopt, CellPos(0, 1)}));
  EXPECT_EQ(manager->ActiveLevelSaveData()->hintsPlaced, (std::vector<int>{2, 0}));
  EXPECT_EQ(log.warnings.size(), 0u);
}

TEST_F(GameSave, MissingValuesInAPresentSectionReadAsZero) {
  // The section exists, so the two ad values it lacks become 0 instead of the fresh ones (3 and
  // the clock) that a first run takes.
  WriteSaveJson(R"({"game":{"unlocked_packs":["paid"]}})");
  StartRun([](GameManager& game) {
    game.numLevelsBetweenAds = 3;
    game.minTimeBetweenAds = 60;
  });
  EXPECT_EQ(manager->NumLevelsTillAd(), 0);
  EXPECT_EQ(manager->LastAdTimestamp(), 0.0);
  manager->StartLevel(Pack(), Level(Pack(), 0));
  EXPECT_EQ(Count("interstitial"), 1) << "the time condition is met at once";
  EXPECT_EQ(manager->NumLevelsTillAd(), 3);
}

TEST_F(GameSave, ASectionThatIsNotAnObjectStartsAfresh) {
  // An array in place of the object is treated like a first run: the count comes from the setting
  // and the time from the clock.
  WriteSaveJson(R"({"game":[1,2,3]})");
  StartRun([](GameManager& game) { game.numLevelsBetweenAds = 4; });
  EXPECT_EQ(manager->NumLevelsTillAd(), 4);
  EXPECT_EQ(manager->LastAdTimestamp(), clock);
}

TEST_F(GameSave, ADamagedLevelStateIsMendedWhereItIsPlayedAndKeptWhereItIsNot) {
  WriteSaveJson(
      R"({"game":{"unlocked_packs":["gone_pack","paid"],)"
      R"("last_completed":[{"pack_id":"gone_pack","last_completed_level":3},{"pack_id":"p","last_completed_level":0},)"
      R"({"pack_id":"p","last_completed_level":2},{"pack_id":"q","last_completed_level":2147483647}],)"
      R"("level_save_datas":[)"
      R"({"id":"gone_7","data":{"timestamp":"x","placed_cell_positions":"1,2,3","hints_placed":[9]}},)"
      R"({"id":"p_9","data":{"timestamp":"t1","placed_cell_positions":"0,0,1,0","hints_placed":[]}},)"
      R"({"id":"p_1","data":{"timestamp":"t1","placed_cell_positions":"0,0,5,7,1,1","hints_placed":[1,7,-2,1]}},)"
      R"({"id":"p_2","data":{"timestamp":"t1","placed_cell_positions":"0,0,1,0,0","hints_placed":[0]}},)"
      R"({"id":"p_0","data":{"timestamp":"t1","placed_cell_positions":"0,0,a,b,-1,-1,0,1","hints_placed":[2]}},)"
      R"({"id":"p_0","data":{"timestamp":"t1","placed_cell_positions":"","hints_placed":[]}}],)"
      R"("num_levels_till_ad":-2147483648,"last_ad_timestamp":"junk"}})");
  StartRun();
  // Of two entries with the same id the first one wins: the mark of p stays 0, not 2, and p_0
  // keeps its filled state.
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | Pack p has a second mark"), 1);
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | Level p_0 has a second saved state"), 1);
  // The one odd text is p_2 with five parts; gone_7 has three but is dropped before its positions
  // are read.
  EXPECT_EQ(log.Warnings("odd number of parts"), 1) << "the state of a level that does not exist is not read";
  EXPECT_EQ(log.Warnings("is not a pair of numbers"), 1);

  // Nothing played yet: what the catalogue has is written as it was read, damage inside the level
  // states included; packs, marks and levels it does not have are dropped.
  const std::string untouched =
      R"({"unlocked_packs":["paid"],)"
      R"("last_completed":[{"pack_id":"p","last_completed_level":0}],)"
      R"("level_save_datas":[)"
      R"({"id":"p_0","data":{"timestamp":"t1","placed_cell_positions":"0,0,a,b,-1,-1,0,1","hints_placed":[2]}},)"
      R"({"id":"p_1","data":{"timestamp":"t1","placed_cell_positions":"0,0,5,7,1,1","hints_placed":[1,7,-2,1]}},)"
      R"({"id":"p_2","data":{"timestamp":"t1","placed_cell_positions":"0,0,1,0,0","hints_placed":[0]}}],)"
      R"("num_levels_till_ad":-2147483648,"last_ad_timestamp":0})";
  EXPECT_EQ(SectionText(), untouched);
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 1 unlocked pack ids that the catalogue does not have"), 1);
  // The two marks are those of gone_pack and of q, whose 2147483647 is far above its last index 2;
  // the second mark of p is reported apart. The two states below are gone_7 and p_9.
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 2 progress marks of unknown packs or outside"), 1);
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 2 saved states of levels that do not exist"), 1);

  // A mark far beyond the pack is no mark at all.
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 2)), 0);
  EXPECT_TRUE(manager->IsLevelLocked(Level(Pack(0, 2), 2)));
  EXPECT_FALSE(manager->IsLevelCompleted(Level(Pack(0, 2), 0)));

  PackInfo& pack = Pack();
  log.warnings.clear();
  adAvailable = false;
  manager->StartLevel(pack, Level(pack, 1));
  EXPECT_EQ(manager->NumLevelsTillAd(), INT_MIN) << "the count does not wrap around";
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, (Positions{CellPos(0, 0), std::nullopt, std::nullopt}))
      << "(5,7) is off the grid and (1,1) is a block";
  // Of the hints 1, 7, -2, 1 the first remains: pieces run from 0 to 2, and the repeat is skipped.
  EXPECT_EQ(manager->ActiveLevelSaveData()->hintsPlaced, std::vector<int>{1});
  EXPECT_EQ(log.Warnings("which is not an open cell of the grid"), 2);
  EXPECT_EQ(log.Warnings("a hint for piece 7 is skipped"), 1);
  EXPECT_EQ(log.Warnings("a hint for piece -2 is skipped"), 1);
  EXPECT_EQ(log.Warnings("the hint for piece 1 is saved twice"), 1);

  manager->StartLevel(pack, Level(pack, 0));
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, (Positions{CellPos(0, 0), std::nullopt, std::nullopt}))
      << "an extra position is dropped";
  EXPECT_EQ(manager->ActiveLevelSaveData()->hintsPlaced, std::vector<int>{2});

  manager->StartLevel(pack, Level(pack, 2));
  EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
            (Positions{CellPos(0, 0), CellPos(1, 0), std::nullopt}))
      << "a missing position is a piece in the tray";
  EXPECT_EQ(log.Warnings("the saved state has 2 positions for 3 pieces"), 1);
  calls.clear();
  // Pieces 0 and 1 already lie on (0,0) and (1,0) from the save, so this one fills the last open
  // cell of the 2 × 2 grid.
  manager->SetShapePlaced(Level(pack, 2).Shapes()[2], CellPos(0, 1));
  EXPECT_EQ(Count("popup level_complete"), 1) << "the level completes with its last piece, not before";

  // p_0 and p_1 were started and are now written in their mended form; p_2 is completed, so its
  // state is gone, the mark moves from 0 to 2 and its saved hint makes the result `hinted`.
  EXPECT_EQ(SectionText(),
            R"({"unlocked_packs":["paid"],)"
            R"("last_completed":[{"pack_id":"p","last_completed_level":2}],)"
            R"("level_save_datas":[)"
            R"({"id":"p_0","data":{"timestamp":"t1","placed_cell_positions":"0,0,-1,-1,-1,-1","hints_placed":[2]}},)"
            R"({"id":"p_1","data":{"timestamp":"t1","placed_cell_positions":"0,0,-1,-1,-1,-1","hints_placed":[1]}}],)"
            R"("num_levels_till_ad":-2147483648,"last_ad_timestamp":0,)"
            R"("level_results":[{"id":"p_2","seconds":0,"hinted":true}]})");

  // The pack whose mark was dropped starts from its first level.
  Complete(Pack(0, 2), 0);
  // at() and any_cast throw on a missing entry or another type, so these lines also fix the layout
  // of the popup data: an int at 3, a bool at 1.
  EXPECT_EQ(std::any_cast<int>(popupData.at(3)), 0);
  EXPECT_TRUE(std::any_cast<bool>(popupData.at(1)));
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 2)), 1);
  EXPECT_TRUE(log.errors.empty());
}

// A save once held millions of junk pack ids, every one of them kept and written back. Reading
// keeps what the catalogue (p: 3 levels, paid: 2, q: 3) can hold, exactly as it was, and drops
// the rest, so the next write is small again.
TEST_F(GameSave, EntriesTheCatalogueCannotHoldAreDroppedAndTheRestKeptAsTheyWere) {
  enum List { Packs, Marks, States };
  const char* state = R"("data":{"timestamp":"t1","placed_cell_positions":"0,0,-1,-1,1,0","hints_placed":[2]})";
  // The kept rows stand in the order in which the writer puts them out, because their texts are
  // joined into the expected section. A level id has to match exactly: p_01 is dropped although 01
  // reads as 1, a level that p has.
  const struct {
    List list;
    std::string json;
    bool kept;
  } rows[] = {
      {Packs, R"("p")", true},  // a free pack: useless but harmless
      {Packs, R"("paid")", true},
      {Packs, R"("gone_pack")", false},
      {Packs, R"("")", false},
      {Packs, R"(12)", false},
      {Packs, R"(["paid"])", false},
      {Marks, R"({"pack_id":"p","last_completed_level":2})", true},  // the pack's last level
      {Marks, R"({"pack_id":"paid","last_completed_level":0})", true},
      {Marks, R"({"pack_id":"q","last_completed_level":3})", false},  // one past q's last level
      {Marks, R"({"pack_id":"q","last_completed_level":-1})", false},
      {Marks, R"({"pack_id":"q","last_completed_level":-7})", false},
      {Marks, R"({"pack_id":"gone","last_completed_level":0})", false},
      {Marks, R"({"last_completed_level":0})", false},
      {States, std::string(R"({"id":"p_0",)") + state + "}", true},
      {States, std::string(R"({"id":"paid_1",)") + state + "}", true},
      {States, std::string(R"({"id":"q_2",)") + state + "}", true},
      {States, std::string(R"({"id":"p_3",)") + state + "}", false},  // p has levels 0 to 2
      {States, std::string(R"({"id":"paid_2",)") + state + "}", false},
      {States, std::string(R"({"id":"p_-1",)") + state + "}", false},
      {States, std::string(R"({"id":"p_01",)") + state + "}", false},
      {States, std::string(R"({"id":"p_",)") + state + "}", false},
      {States, std::string(R"({"id":"gone_0",)") + state + "}", false},
      {States, std::string(R"({"id":5,)") + state + "}", false},
      {States, R"({"id":"q_0","data":[1,2]})", false},
  };
  std::string lists[3];
  std::string keptLists[3];
  for (const auto& row : rows) {
    for (std::string* list : {&lists[row.list], row.kept ? &keptLists[row.list] : nullptr}) {
      if (list != nullptr) {
        *list += (list->empty() ? "" : ",") + row.json;
      }
    }
  }
  // The bloat itself: the save that grew to 148 MB held 4.5 million ids like these.
  std::string junk;
  for (int i = 0; i < 100000; ++i) {
    junk += ",\"junk_" + std::to_string(i) + "\"";
  }
  // Builds input and expected output alike, so the comparison rests on the rows and not on how the
  // section is laid out. 12.5 is exact in binary and comes back as the same text.
  const auto section = [](const std::string& packs, const std::string& marks, const std::string& states) {
    return R"({"unlocked_packs":[)" + packs + R"(],"last_completed":[)" + marks + R"(],"level_save_datas":[)" + states +
           R"(],"num_levels_till_ad":2,"last_ad_timestamp":12.5})";
  };
  WriteSaveJson(R"({"game":)" + section(lists[Packs] + junk, lists[Marks], lists[States]) + "}");
  StartRun();
  const std::string kept = section(keptLists[Packs], keptLists[Marks], keptLists[States]);
  EXPECT_EQ(SectionText(), kept);
  // 100000 junk ids and the four dropped rows: gone_pack, the empty id, the number 12 and the
  // array.
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 100004 unlocked pack ids that the catalogue does not have are "
                         "dropped"),
            1)
      << "one line, not one per id";
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 5 progress marks of unknown packs or outside their pack's levels "
                         "are dropped"),
            1);
  EXPECT_EQ(log.Warnings("[GameManager] LoadSave | 8 saved states of levels that do not exist are dropped"), 1);
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 0)), 3);
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 1)), 1);
  EXPECT_EQ(manager->GetNumCompletedLevels(Pack(0, 2)), 0);

  EndRun();
  EXPECT_EQ(DecodedSave().find("junk"), std::string::npos) << "the next write has shrunk";
  log.warnings.clear();
  StartRun();
  EXPECT_EQ(SectionText(), kept) << "and reads back whole";
  EXPECT_TRUE(log.warnings.empty());
}

}  // namespace

namespace {

// The moves to take back are saved with the level's state; a history that does not lead to the
// saved board step by step is dropped whole, the board itself is kept.
TEST_F(GameSave, UndoStepsSurviveARestartAndADamagedHistoryIsDropped) {
  // The saved board has piece 0 on (0,0), piece 1 on (1,0) and piece 2 in the tray. A history is
  // kept if undoing it from there fits at each step. The second row does: piece 1 leaves (1,0),
  // piece 0 goes back from (0,0) to (1,0), then to the tray. The fourth row puts piece 0 down from
  // the tray twice with no lift between, so the earlier step finds it in the tray.
  const struct {
    const char* steps;
    bool kept;
  } cases[] = {
      {"1,-1,-1,1,0,0,-1,-1,0,0", true},
      {"0,-1,-1,1,0,0,1,0,0,0,1,-1,-1,1,0", true},  // piece 0 moved on the grid
      {"1,-1,-1,0,0", false},                       // piece 1 does not lie where the step put it
      {"0,-1,-1,0,0,0,-1,-1,0,0", false},
      {"7,-1,-1,0,0", false},  // no such piece
      {"0,-1,-1,0", false},
      {"0,-1,-1,0,x", false},
      {"0,0,0,0,0", false},  // no move at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    WriteSaveJson(std::string(R"({"game":{"level_save_datas":[{"id":"p_0","data":{"timestamp":"t1",)") +
                  R"("placed_cell_positions":"0,0,1,0,-1,-1","hints_placed":[],"undo_steps":")" + c.steps +
                  R"("}}]}})");
    StartRun();
    PackInfo& pack = Pack();
    manager->StartLevel(pack, Level(pack, 0));
    EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
              (Positions{CellPos(0, 0), CellPos(1, 0), std::nullopt}));
    EXPECT_EQ(manager->HasUndoStep(), c.kept);
    if (!c.kept) {
      EndRun();
      continue;
    }
    manager->SetShapePlaced(Level(pack, 0).Shapes()[1], std::nullopt);
    EndRun();
    StartRun();
    manager->StartLevel(Pack(), Level(Pack(), 0));
    ASSERT_TRUE(manager->TryUndo()) << "the lift made in the last session";
    EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions,
              (Positions{CellPos(0, 0), CellPos(1, 0), std::nullopt}));
    // The work happens in the condition. The bound of 10 ends the loop even if TryUndo kept
    // returning true; the longest kept history has three steps left here.
    for (int step = 0; step < 10 && manager->TryUndo(); ++step) {
    }
    EXPECT_EQ(manager->ActiveLevelSaveData()->placedCellPositions, Positions(3)) << "back to the fresh board";
    EndRun();
  }
}

}  // namespace
