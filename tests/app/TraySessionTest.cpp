// Sessions of the real game on the tray and board's own ways of play: a tray of pages, the keys,
// the mouse against a finger, and the game screen in a landscape window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

using Tovrek::Tessary::Testing::FindPath;
using Tovrek::Tessary::Testing::GameRun;
using Tovrek::Tessary::Testing::Play;
using Tovrek::Tessary::Testing::ReadDump;
using Tovrek::Tessary::Testing::RunGame;

namespace {

// A copy of the packaged data under `root`, with one of its JSON files changed.
std::string AssetsWith(const fs::path& root, const std::string& file, const std::function<void(json&)>& edit) {
  fs::create_directories(root);
  fs::copy(TESSARY_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
  const fs::path path = root / "assets" / file;
  std::ifstream in(path);
  json value = json::parse(in);
  in.close();
  edit(value);
  std::ofstream(path) << value.dump();
  return (root / "assets").string();
}

// A game whose only level is the largest triangle level, open from the start.
std::string OnlyTheLargestTriangleLevel(const fs::path& root) {
  return AssetsWith(root, "catalogue.json", [](json& catalogue) {
    json bundle = catalogue["bundles"][1];
    json pack = bundle["packs"][3];
    ASSERT_EQ(pack["id"], "triangles_master");
    pack["levels"] = json::array({"levels/triangles_master/22.txt"});
    pack["price"] = 0;
    pack["unlock"] = "none";
    bundle["packs"] = json::array({pack});
    catalogue["bundles"] = json::array({bundle});
  });
}

}  // namespace

// The tray of the largest level is paged at 540 x 960; `place` turns it to each piece with the
// arrows, from the last page back to the second and on to the third, and autoplay plays the rest.
TEST(TraySession, PlaceAndAutoplayWorkWithAPagedTray) {
  const TempFolder scratch("paged-tray");
  const std::string assets = OnlyTheLargestTriangleLevel(scratch.Path() / "data");
  const GameRun run = Play(scratch.Path() / "save", "paged-tray-play.script", assets);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  const json& placed = run.states[0]["placed"];
  ASSERT_EQ(placed.size(), 22u);
  EXPECT_EQ(placed[21], json::parse("[5,7]")) << "from the last page";
  EXPECT_EQ(placed[7], json::parse("[4,2]")) << "from the second page";
  EXPECT_EQ(placed[13], json::parse("[3,4]")) << "from the third page";
  EXPECT_EQ(run.states[1]["popups"], json::array({"level_complete"}));
  EXPECT_EQ(run.states[1]["progress"]["triangles_master"], 0);
}

TEST(TraySession, AutoplayFromTheCommandLineFinishesALevelWithAPagedTray) {
  const TempFolder scratch("paged-autoplay");
  const std::string assets = OnlyTheLargestTriangleLevel(scratch.Path() / "data");
  const GameRun run = RunGame(scratch.Path() / "save", "--assets " + assets + " --autoplay 1");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "autoplay: 1 levels completed, 0 failed");
}

// The arrows choose the piece and the cell, Enter lays the piece, Backspace takes it back, and
// the level is finished without a pointer on the board.
TEST(TraySession, KeyboardOnlyPlayCompletesALevel) {
  const TempFolder scratch("keyboard");
  const GameRun run = Play(scratch.Path(), "keyboard-play.script", {}, scratch.Path());
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(run.states[0]["placed"], json::parse("[[0,0],null]")) << "the first piece on the first free cell";
  EXPECT_EQ(run.states[1]["placed"], json::parse("[null,null]")) << "lifted again";
  EXPECT_EQ(run.states[2]["placed"], json::parse("[[0,0],[1,0]]"));
  EXPECT_EQ(run.states[2]["popups"], json::array({"level_complete"}));
}

// The same press and the same path: the mouse holds the piece at the point it took (its top cell
// ends under the cursor, on the grid's first cell), a finger carries it above itself (it lands
// only when the finger stops a piece's height lower).
TEST(TraySession, TheMouseHoldsThePieceWhereItTookItAndAFingerAboveItself) {
  const TempFolder scratch("grab");
  const GameRun run = Play(scratch.Path(), "grab-point.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(run.states[0]["placed"], json::parse("[[0,0],null]")) << "mouse, released over the first cell";
  EXPECT_EQ(run.states[1]["placed"], json::parse("[null,null]")) << "finger, same path: the piece hangs above";
  EXPECT_EQ(run.states[2]["placed"], json::parse("[[0,0],null]")) << "finger, released a piece's height lower";
}

// The screenshots of the tray, the colour patterns and the landscape game screen, taken by the
// scripts that make docs/screenshots: they run to the end, the patterns switch is saved, and the
// landscape level is on the game screen.
TEST(TraySession, TheTrayScreenshotScriptsRunAndShowWhatTheySay) {
  const TempFolder scratch("tray-shots");
  const std::string assets = AssetsWith(scratch.Path() / "data", "settings/GameSettings.json", [](json& settings) {
    settings["unlockAllPacks"] = true;
    settings["unlockAllLevels"] = true;
  });
  const GameRun portrait = Play(scratch.Path() / "portrait", "tray-screenshots.script", assets, scratch.Path());
  ASSERT_EQ(portrait.status, 0) << portrait.errors;
  ASSERT_EQ(portrait.states.size(), 3u);
  EXPECT_EQ(portrait.states[0]["level"], "triangles_master_21");
  EXPECT_EQ(portrait.states[2]["placed"][0], json::parse("[5,0]"));
  for (const char* picture : {"tray-largest-triangle-level.png", "tray-second-page.png", "tray-colour-patterns.png"}) {
    EXPECT_GT(fs::file_size(scratch.Path() / picture), 10000u) << picture;
  }
  const GameRun landscape =
      RunGame(scratch.Path() / "landscape",
              "--window 1600x900 --assets " + assets + " --script " + TESSARY_TEST_SCRIPTS + "/tray-landscape.script",
              scratch.Path());
  ASSERT_EQ(landscape.status, 0) << landscape.errors;
  ASSERT_EQ(landscape.states.size(), 1u);
  EXPECT_EQ(landscape.states[0]["screen"], "game");
  EXPECT_EQ(landscape.states[0]["placed"][1], json::parse("[8,0]"));
  EXPECT_GT(fs::file_size(scratch.Path() / "tray-landscape.png"), 10000u);
  // Side by side: the grid at the left, the tray at its right at the same height, the buttons
  // under the tray; the screen reaches across the whole wide window (3413 units at 1600 x 900).
  const json dump = ReadDump(scratch.Path() / "tray-landscape.json");
  const json* board = FindPath(dump, "Canvas/Screens/game_screen/Board");
  const json* grid = FindPath(dump, "Canvas/Screens/game_screen/Board/Grid");
  const json* tray = FindPath(dump, "Canvas/Screens/game_screen/Board/Tray");
  const json* hint = FindPath(dump, "Canvas/Screens/game_screen/HintButton");
  ASSERT_TRUE(board && grid && tray && hint);
  EXPECT_GT((*board)["rect"]["w"].get<float>(), 3000);
  EXPECT_LT((*grid)["rect"]["x"].get<float>() + (*grid)["rect"]["w"].get<float>(), (*tray)["rect"]["x"].get<float>());
  EXPECT_EQ((*grid)["rect"]["y"], (*tray)["rect"]["y"]);
  EXPECT_GT((*hint)["rect"]["x"].get<float>(), (*tray)["rect"]["x"].get<float>());
}
