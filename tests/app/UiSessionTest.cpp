#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "TempFolder.h"

// Sessions that catch what the player sees and touches while something moves on the screen: the
// real game, headless, driven by a script through the pointer path.

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Tovrek::Tessary::Testing::FindPath;
using Tovrek::Tessary::Testing::GameRun;
using Tovrek::Tessary::Testing::ReadDump;

// Runs the script in the data folder, so that its `dump` files land there.
GameRun PlayIn(const fs::path& dataDir, const std::string& script) {
  return Tovrek::Tessary::Testing::Play(dataDir, script, {}, dataDir);
}

std::string CoinCounter(const json& dump) {
  const json* amount = FindPath(dump, "Canvas/TopBar/Coins/Amount");
  return amount != nullptr ? (*amount)["text"].get<std::string>() : std::string("(none)");
}

}  // namespace

TEST(UiSession, NothingLeavingTheScreenTakesATap) {
  const struct {
    const char* script;
    const char* screen;  // where the player is when the tap is made
    json backStack;
  } cases[] = {
      {"tap-on-paged-away-list.script", "bundles", json::array({"main"})},
      {"tap-on-departing-screen.script", "main", json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const TempFolder scratch("leaving");
    const fs::path& dataDir = scratch.Path();
    const GameRun run = PlayIn(dataDir, c.script);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["screen"], c.screen);
    EXPECT_EQ(run.states[0]["popups"], json::array()) << "the tap reached a locked pack on its way out";
    EXPECT_EQ(run.states[0]["backStack"], c.backStack);
  }
}

TEST(UiSession, TheGiftIsCountedWhenItsCoinsAppearAndItsCelebrationTakesTheTaps) {
  const TempFolder scratch("gift");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = PlayIn(dataDir, "gift-celebration.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 3u);
  const json& opened = run.states[0];
  ASSERT_EQ(opened["popups"], json::array({"level_complete"}));
  const int balance = opened["coins"].get<int>();
  EXPECT_EQ(CoinCounter(ReadDump(dataDir / "gift-opened.json")), std::to_string(balance - 50))
      << "the gift is credited, but not shown before the box is opened";

  const json& celebrating = run.states[1];
  EXPECT_EQ(celebrating["popups"], json::array({"level_complete"})) << "a tap under the celebration went through";
  EXPECT_EQ(celebrating["level"], opened["level"]);
  EXPECT_NE(FindPath(ReadDump(dataDir / "gift-celebrating.json"), "Canvas/Popups/LevelCompletePopup/GiftOverlay"),
            nullptr);

  const json over = ReadDump(dataDir / "gift-over.json");
  EXPECT_EQ(CoinCounter(over), std::to_string(balance)) << "counted up once the coins came out";
  EXPECT_EQ(FindPath(over, "Canvas/Popups/LevelCompletePopup/GiftOverlay"), nullptr);
  const json* box = FindPath(over, "Canvas/Popups/LevelCompletePopup/Panel/GiftBox");
  ASSERT_NE(box, nullptr) << "the gift box is back beside the bar";
  EXPECT_NEAR((*box)["alpha"].get<float>(), 1.0f, 0.01f);
  EXPECT_NE(FindPath(over, "Canvas/Popups/LevelCompletePopup/Panel/GiftBox/Lid"), nullptr) << "closed again";
}

// The gift waits in the middle of the screen to be opened: a press on the celebration (here
// where NEXT LEVEL lies beneath it) opens it and reaches nothing under it; left alone it is
// still closed a moment later, its coins not yet shown.
TEST(UiSession, TheGiftWaitsForATapThatReachesNothingBeneath) {
  const struct {
    const char* script;
    bool opened;
  } cases[] = {
      {"gift-tap.script", true},
      {"gift-wait.script", false},
  };
  const std::string box = "Canvas/Popups/LevelCompletePopup/GiftOverlay/GiftBox";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const TempFolder scratch("gift-tap");
    const fs::path& dataDir = scratch.Path();
    const GameRun run = PlayIn(dataDir, c.script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["popups"], json::array({"level_complete"})) << "the press went through";
    EXPECT_EQ(run.states[0]["level"], "squares_first_steps_4");
    const int balance = run.states[0]["coins"].get<int>();

    const json waiting = ReadDump(dataDir / "gift-waiting.json");
    ASSERT_NE(FindPath(waiting, box), nullptr) << "arrived in the middle";
    EXPECT_NE(FindPath(waiting, box + "/Lid"), nullptr) << "closed while it waits";

    const json later = ReadDump(dataDir / "gift-later.json");
    EXPECT_EQ(FindPath(later, box + "/Lid") == nullptr, c.opened);
    EXPECT_EQ(FindPath(later, box + "/Contents") != nullptr, c.opened);
    EXPECT_EQ(CoinCounter(later), std::to_string(c.opened ? balance : balance - 50));
  }
}

// Between the last drop and the popup the board celebrates; a gift earned by that drop is
// credited at once but not shown in the counter before the box opens.
TEST(UiSession, TheGiftsCoinsStayHiddenThroughTheCelebrationBeforeThePopup) {
  const TempFolder scratch("gift-pause");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = PlayIn(dataDir, "gift-pause.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  const int before = run.states[0]["coins"].get<int>();
  const json& completed = run.states[1];
  EXPECT_EQ(completed["progress"]["squares_first_steps"], 4) << "the fifth level is completed";
  EXPECT_EQ(completed["popups"], json::array()) << "the popup waits for the celebration";
  EXPECT_EQ(completed["coins"].get<int>(), before + 50) << "the gift is credited at once";
  EXPECT_EQ(CoinCounter(ReadDump(dataDir / "gift-pause.json")), std::to_string(before));
}

TEST(UiSession, ABarClosedMidAnimationAgreesWithTheCounterOfTheNextShowing) {
  const TempFolder scratch("bar");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = PlayIn(dataDir, "bar-after-early-close.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 1u);
  ASSERT_EQ(run.states[0]["popups"], json::array({"level_complete"}));
  const json dump = ReadDump(dataDir / "bar-after-replay.json");
  const json* counter = FindPath(dump, "Canvas/Popups/LevelCompletePopup/Panel/GiftCounter");
  const json* track = FindPath(dump, "Canvas/Popups/LevelCompletePopup/Panel/GiftProgress");
  const json* fill = FindPath(dump, "Canvas/Popups/LevelCompletePopup/Panel/GiftProgress/Fill");
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(track, nullptr);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ((*counter)["text"], "0 / 5");
  // At 0 the fill is at its smallest (and not drawn): the height of the track, not its width.
  EXPECT_NEAR((*fill)["rect"]["w"].get<float>(), (*track)["rect"]["h"].get<float>(), 0.5f);
}

// The first level's hand shows until the player has put the first piece on its spot, stays away
// after a restart and comes back when the tips are asked for again in the settings; the first
// triangle and hexagon levels each explain themselves in a line until played to their end.
TEST(UiSession, TheGuidesShowUntilTheyHaveDoneTheirWorkAndAgainWhenAskedFor) {
  struct Expected {
    const char* dump;
    bool hand;
    const char* line;  // empty: no line
  };
  const struct {
    std::vector<const char*> scripts;  // on one data folder, one after the other
    std::vector<Expected> dumps;
  } runs[] = {
      {{"guide-hand.script", "guide-hand-again.script"},
       {{"guide-shown.json", true, ""},
        {"guide-still-shown.json", true, ""},
        {"guide-done.json", false, ""},
        {"guide-after-restart.json", false, ""},
        {"guide-asked-again.json", true, ""}}},
      {{"guide-lines.script"},
       {{"triangles-first.json", false, "Triangles only fit triangles pointing the same way"},
        {"triangles-second.json", false, ""},
        {"triangles-replay.json", false, ""},
        {"hexagons-first.json", false, "Pieces keep their shape wherever they go"}}},
  };
  const std::string hand = "Canvas/Screens/game_screen/Board/guide_hand";
  const std::string line = "Canvas/Screens/game_screen/GuideLine";
  for (const auto& run : runs) {
    const TempFolder scratch("guides");
    const fs::path& dataDir = scratch.Path();
    for (const char* script : run.scripts) {
      const GameRun played = PlayIn(dataDir, script);
      ASSERT_EQ(played.status, 0) << script << ": " << played.errors;
    }
    for (const Expected& e : run.dumps) {
      SCOPED_TRACE(e.dump);
      const json dump = ReadDump(dataDir / e.dump);
      ASSERT_NE(FindPath(dump, "Canvas/Screens/game_screen/Board"), nullptr) << "on the board";
      EXPECT_EQ(FindPath(dump, hand) != nullptr, e.hand);
      const json* shown = FindPath(dump, line);
      EXPECT_EQ(shown != nullptr ? (*shown)["text"].get<std::string>() : std::string(), e.line);
    }
  }
}
