#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

using Tovrek::Tessary::Testing::FindPath;
using Tovrek::Tessary::Testing::GameRun;
using Tovrek::Tessary::Testing::Play;
using Tovrek::Tessary::Testing::RunGame;

// A whole first session and a second one after it: the first level solved by dragging its
// pieces, the next one begun, then a pause (the save) and a restart.
TEST(Session, ProgressCoinsAndAnUnfinishedLevelSurviveARestart) {
  const TempFolder scratch("session");
  const fs::path& dataDir = scratch.Path();

  const GameRun first = Play(dataDir, "first-level.script");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.states.size(), 2u);
  const json& completed = first.states[0];
  EXPECT_EQ(completed["level"], "squares_first_steps_0");
  EXPECT_EQ(completed["popups"], json::array({"level_complete"}));
  EXPECT_EQ(completed["progress"]["squares_first_steps"], 0) << "level 1 done: the pack's mark is its index";
  const json& started = first.states[1];
  EXPECT_EQ(started["header"], "LEVEL 2");
  EXPECT_EQ(started["placed"], json::parse("[[0,0],null]"));
  EXPECT_EQ(started["ads"]["consent"], "non_personalized");

  const GameRun second = Play(dataDir, "come-back.script");
  ASSERT_EQ(second.status, 0);
  ASSERT_EQ(second.states.size(), 2u);
  const int coinsBefore = completed["coins"].get<int>();
  EXPECT_EQ(second.states[0]["coins"], coinsBefore + 7) << "the coins given before the pause were saved";
  EXPECT_EQ(second.states[0]["progress"]["squares_first_steps"], 0);
  EXPECT_EQ(second.states[0]["popups"], json::array()) << "the consent is not asked twice";
  EXPECT_EQ(second.states[1]["level"], "squares_first_steps_1");
  EXPECT_EQ(second.states[1]["placed"], json::parse("[[0,0],null]")) << "the unfinished level's piece is back";
}

// A pack of the player's own, in the data folder's packs/, is the fourth bundle, "My packs": its
// level plays like any other, and its progress is saved under its id and read at the next start.
TEST(Session, APackInTheDataFolderIsPlayedAsMyPacks) {
  const TempFolder scratch("user-pack");
  const fs::path& dataDir = scratch.Path();
  fs::create_directories(dataDir / "packs" / "levels");
  fs::copy_file(fs::path(TESSARY_SOURCE_ASSETS) / "levels" / "squares_first_steps" / "01.txt",
                dataDir / "packs" / "levels" / "01.txt");
  std::ofstream(dataDir / "packs" / "catalogue.json")
      << R"({"bundles": [{"name": "Mine", "packs": [{"id": "home_made", "name": "Home Made",)"
      << R"( "description": "Made by hand", "levels": ["levels/01.txt"]}]}]})";

  const GameRun run = Play(dataDir, "user-pack.script", {}, dataDir);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u) << run.errors;
  EXPECT_EQ(run.states[0]["screen"], "bundles");
  json top = json::object();
  top["children"] = Tovrek::Tessary::Testing::ReadDump(dataDir / "bundles.json");
  const json* bundleName = FindPath(top, "Canvas/Screens/bundles_screen/BundleHeader/BundleName");
  ASSERT_NE(bundleName, nullptr);
  EXPECT_EQ((*bundleName)["text"], "My packs");
  EXPECT_EQ(run.states[1]["level"], "home_made_0");
  EXPECT_EQ(run.states[1]["popups"], json::array({"level_complete"}));
  EXPECT_EQ(run.states[1]["progress"]["home_made"], 0);

  const fs::path again = dataDir / "again.script";
  std::ofstream(again) << "frames 5\nstate\n";
  const GameRun next = RunGame(dataDir, "--script " + again.string());
  ASSERT_EQ(next.status, 0) << next.errors;
  ASSERT_EQ(next.states.size(), 1u);
  EXPECT_EQ(next.states[0]["progress"]["home_made"], 0) << "the pack's progress was saved under its id";
}

// Autoplay started on a pack's level list plays that pack, in every geometry.
TEST(Session, AutoplayPlaysTheFirstPackOfEveryGeometry) {
  const TempFolder scratch("geometry");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "every-geometry.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 1u);
  const json expected = {
      {"squares_first_steps", 2}, {"triangles_first_steps", 2}, {"hexagons_rows", 2}, {"hexagons_columns", 2}};
  EXPECT_EQ(run.states[0]["progress"], expected);
}

namespace {

// A copy of the packaged data whose local ad network answers at once. Its loads take real
// seconds, and a headless run's fixed-step frames can pass the script's waits in far less real
// time than that.
void CopyAssetsWithInstantAds(const fs::path& root) {
  fs::create_directories(root);
  fs::copy(TESSARY_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
  const fs::path settings = root / "assets" / "settings" / "MobileAdsSettings.json";
  std::ifstream in(settings);
  json ads = json::parse(in);
  in.close();
  ads["localAdNetwork"]["loadDelaySeconds"] = 0;
  std::ofstream(settings) << ads.dump();
}

}  // namespace

TEST(Session, ARewardVideoPaysWhenThePlayerIsShortOfCoins) {
  const TempFolder scratch("reward");
  const fs::path& root = scratch.Path();
  CopyAssetsWithInstantAds(root);
  const fs::path dataDir = root / "data";
  const GameRun run = Play(dataDir, "reward-video.script", (root / "assets").string());
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["coins"], 0);
  EXPECT_EQ(run.states[0]["popups"], json::array({"not_enough_coins"})) << "a hint without coins asks for a video";
  EXPECT_EQ(run.states[0]["ads"]["reward"], "loaded");
  EXPECT_EQ(run.states[1]["coins"], 25) << "the video's reward is the authored amount";
  EXPECT_EQ(run.states[1]["popups"], json::array({"reward_ad_granted"}));
}

TEST(Session, TheBackKeyDuringARewardVideoStopsTheVideoAndLeavesTheGameWhereItWas) {
  const TempFolder scratch("video-back");
  const fs::path& root = scratch.Path();
  CopyAssetsWithInstantAds(root);
  const GameRun run = Play(root / "data", "back-key-over-video.script", (root / "assets").string());
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 2u);
  for (const json& state : run.states) {
    EXPECT_EQ(state["screen"], "game");
    EXPECT_EQ(state["backStack"], json::array({"main", "bundles", "pack_levels"}));
    EXPECT_EQ(state["coins"], 0) << "a video stopped before its end earns nothing";
    EXPECT_EQ(state["popups"], json::array());
  }
}

namespace {

// A node's children, by reference: pointers into the tree are handed out.
const json& Children(const json& node) {
  static const json none = json::array();
  const auto found = node.find("children");
  return found != node.end() && found->is_array() ? *found : none;
}

// The rectangle (reference units, y down) of the first node whose path ends with `name`.
std::optional<json> FindRect(const json& node, const std::string& name) {
  const std::string path = node.value("path", "");
  if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
    return node["rect"];
  }
  for (const json& child : Children(node)) {
    if (auto found = FindRect(child, name)) {
      return found;
    }
  }
  return std::nullopt;
}

// The lowest bottom edge of anything drawn under the node. A list's viewport clips its rows, so
// its own edge is what shows.
double LowestEdge(const json& node) {
  double lowest = 0;
  if (node.contains("rect") && node["rect"].is_object()) {
    lowest = node["rect"]["y"].get<double>() + node["rect"]["h"].get<double>();
  }
  const std::string name = node.value("name", "");
  if (name.size() >= 8 && name.compare(name.size() - 8, 8, "Viewport") == 0) {
    return lowest;
  }
  for (const json& child : Children(node)) {
    lowest = std::max(lowest, LowestEdge(child));
  }
  return lowest;
}

}  // namespace

TEST(Session, TheBannerShowsBesideTheMenusClearOfTheirContentAndNeverOverTheBoard) {
  const TempFolder scratch("banner");
  const fs::path& root = scratch.Path();
  CopyAssetsWithInstantAds(root);
  const GameRun run = Play(root / "data", "banner.script", (root / "assets").string(), root);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 5u);
  const struct {
    const char* screen;
    const char* banner;
    const char* dump;  // the screen's UI tree, when the script took one
  } expected[] = {
      {"main", "shown", "banner-main.json"},
      {"bundles", "shown", "banner-bundles.json"},
      {"pack_levels", "shown", "banner-levels.json"},
      {"game", "loaded", nullptr},
      {"pack_levels", "shown", nullptr},
  };
  for (std::size_t i = 0; i < run.states.size(); ++i) {
    SCOPED_TRACE(expected[i].screen);
    EXPECT_EQ(run.states[i]["screen"], expected[i].screen);
    EXPECT_EQ(run.states[i]["ads"]["banner"], expected[i].banner);
    if (expected[i].dump == nullptr) {
      continue;
    }
    std::ifstream in(root / expected[i].dump);
    const json tree = json::parse(in, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    json top = json::object();
    top["children"] = tree.is_array() ? tree : json::array({tree});
    const std::optional<json> strip = FindRect(top, "LocalAdNetwork Banner/Strip");
    ASSERT_TRUE(strip) << "the banner is on screen";
    const double bannerTop = (*strip)["y"].get<double>();
    EXPECT_GT((*strip)["h"].get<double>(), 0);
    const std::string screenPath = std::string("Canvas/Screens/") + expected[i].screen + "_screen";
    const json* screen = FindPath(top, screenPath);
    ASSERT_NE(screen, nullptr) << screenPath;
    EXPECT_LE(LowestEdge(*screen), bannerTop + 0.5) << "nothing of the screen lies under the banner";
  }
}

// With the minimum time between ads set to nothing, the pacing alone decides: the third level
// start shows an interstitial, and autoplay closes it once it may.
TEST(Session, TheThirdLevelStartShowsAnInterstitial) {
  const TempFolder scratch("ads");
  const fs::path& root = scratch.Path();
  CopyAssetsWithInstantAds(root);
  const fs::path settings = root / "assets" / "settings" / "GameSettings.json";
  std::ifstream in(settings);
  json game = json::parse(in);
  in.close();
  game["minTimeBetweenAds"] = 0;
  std::ofstream(settings) << game.dump();

  const GameRun run = Play(root / "data", "interstitial.script", (root / "assets").string());
  ASSERT_EQ(run.status, 0);
  int closed = 0;
  for (const std::string& line : run.lines) {
    closed += line == "autoplay: closed an interstitial ad" ? 1 : 0;
  }
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["numLevelsTillAd"], 3) << "the count starts again after the ad";
  const json next = run.states[0]["ads"]["interstitial"];
  EXPECT_TRUE(next == "loading" || next == "loaded") << "the next one is fetched after the close, not " << next;
}

// Broken level files in a copy of the packaged data: the game starts, shows the broken levels on
// the list, explains each on a tap and never lays one out on the board.
TEST(Session, BrokenLevelsAreExplainedAndNeverStarted) {
  const TempFolder scratch("broken");
  const fs::path& root = scratch.Path();
  fs::copy(TESSARY_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
  const fs::path pack = root / "assets" / "levels" / "squares_first_steps";
  const std::vector<std::pair<const char*, const char*>> broken = {
      {"02.txt", "92ccd611f8b6a2c4,0,false,2,3,\n2,3,3,\n2"},  // cut short
      {"03.txt", "t,0,false,2,3,2,3,3,2,x,3"},                 // a cell that is not a number
      {"04.txt", "t,0,false,4,4,2,2,3"},                       // more cells declared than given
      {"05.txt", "t,0,false,100000,100000,2,2"},               // huge
  };
  for (const auto& [name, text] : broken) {
    std::ofstream(pack / name, std::ios::trunc) << text;
  }
  const GameRun run = Play(root / "data", "broken-level.script", (root / "assets").string());
  ASSERT_EQ(run.status, 0) << "the game keeps running";
  ASSERT_EQ(run.states.size(), 6u);
  EXPECT_EQ(run.states[0]["screen"], "pack_levels") << "NEXT LEVEL into a broken level goes back to the list";
  EXPECT_EQ(run.states[0]["popups"], json::array());
  EXPECT_EQ(run.states[0]["progress"]["squares_first_steps"], 0);
  for (std::size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(run.states[i]["screen"], "pack_levels") << "tap on level " << i + 1;
    EXPECT_EQ(run.states[i]["popups"], json::array({"level_broken"})) << "tap on level " << i + 1;
  }
  EXPECT_EQ(run.states[5]["screen"], "game");
  EXPECT_EQ(run.states[5]["level"], "squares_first_steps_0");
}

TEST(Session, TheConsentAnswerCanBeChangedFromTheSettingsAndIsKept) {
  const TempFolder scratch("choices");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "ad-choices.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["ads"]["consent"], "non_personalized");
  EXPECT_EQ(run.states[0]["popups"], json::array({"settings", "consent"})) << "the question is asked again";
  EXPECT_EQ(run.states[1]["ads"]["consent"], "personalized");
  EXPECT_EQ(run.states[1]["popups"], json::array({"settings"}));
  EXPECT_TRUE(run.states[1]["ads"]["initialized"]);

  const GameRun next = Play(dataDir, "quiet-start.script");
  ASSERT_EQ(next.status, 0);
  ASSERT_EQ(next.states.size(), 1u);
  EXPECT_EQ(next.states[0]["ads"]["consent"], "personalized") << "the new answer was saved";
  EXPECT_EQ(next.states[0]["popups"], json::array());
}

TEST(Session, ALockedPackOpensWhenBought) {
  const TempFolder scratch("buy");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "buy-pack.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["popups"], json::array({"purchase_pack"}));
  EXPECT_EQ(run.states[0]["unlockedPacks"], json::array());
  EXPECT_EQ(run.states[1]["unlockedPacks"], json::array({"squares_blocks"}));
  EXPECT_EQ(run.states[0]["coins"].get<int>() - run.states[1]["coins"].get<int>(), 300) << "the pack's price";
}

TEST(Session, ABadScriptNamesItsLineAndExitsWithTwo) {
  const TempFolder scratch("bad");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "no-such-button.script");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
}

namespace {

struct DumpedRect {
  float x;
  float y;
  bool operator==(const DumpedRect&) const = default;
};

// The centres of the dumped UI nodes whose parent (and grandparent, when given) have these names.
std::vector<DumpedRect> CentresUnder(const json& nodes, const std::string& parent, const std::string& grandparent) {
  std::vector<DumpedRect> centres;
  std::vector<const json*> stack;
  for (const json& node : nodes) {
    stack.push_back(&node);
  }
  while (!stack.empty()) {
    const json& node = *stack.back();
    stack.pop_back();
    const std::string path = node.value("path", "");
    const std::string tail =
        "/" + (grandparent.empty() ? "" : grandparent + "/") + parent + "/" + node.value("name", "");
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
      const json& r = node["rect"];
      centres.push_back({r["x"].get<float>() + r["w"].get<float>() / 2, r["y"].get<float>() + r["h"].get<float>() / 2});
    }
    for (const json& child : node["children"]) {
      stack.push_back(&child);
    }
  }
  return centres;
}

// What a run printed on standard error, line by line.
std::vector<std::string> StandardError(const fs::path& dataDir, const std::string& script, const std::string& extra) {
  const GameRun run = RunGame(dataDir, extra + " --script " + std::string(TESSARY_TEST_SCRIPTS) + "/" + script);
  std::vector<std::string> lines;
  std::istringstream errors(run.errors);
  for (std::string line; std::getline(errors, line);) {
    lines.push_back(line);
  }
  return lines;
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) {
    count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  }
  return count;
}

}  // namespace

// One twin on the other's spot: HINT draws the hint on the bare spot and charges once; a second
// HINT has nothing left, charges nothing and the button shows as spent. Squares, triangles and
// hexagons.
TEST(Session, HintsTreatTwinsAsInterchangeable) {
  const TempFolder scratch("twins");
  const fs::path& root = scratch.Path();
  fs::copy(TESSARY_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
  const fs::path settings = root / "assets" / "settings" / "GameSettings.json";
  std::ifstream in(settings);
  json game = json::parse(in);
  in.close();
  game["unlockAllLevels"] = true;
  std::ofstream(settings) << game.dump();

  const GameRun run = Play(root / "data", "hint-twins.script", (root / "assets").string(), root);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 9u);
  const char* levels[] = {"squares_first_steps_2", "triangles_first_steps_2", "hexagons_rows_0"};
  for (std::size_t k = 0; k < 3; ++k) {
    const json& before = run.states[3 * k];
    const json& hinted = run.states[3 * k + 1];
    const json& again = run.states[3 * k + 2];
    EXPECT_EQ(before["level"], levels[k]);
    EXPECT_EQ(before["hints"], json::array()) << levels[k];
    EXPECT_EQ(hinted["hints"], json::array({0})) << levels[k] << ": the spot no twin covers";
    EXPECT_EQ(before["coins"].get<int>() - hinted["coins"].get<int>(), 25) << levels[k];
    EXPECT_EQ(again["hints"], hinted["hints"]) << levels[k] << ": nothing left to hint";
    EXPECT_EQ(again["coins"], hinted["coins"]) << levels[k] << ": and nothing charged";
  }

  for (const char* dumpName : {"hint-spent-squares.json", "hint-spent-hexagons.json"}) {
    std::ifstream dumpFile(root / dumpName);
    const json dump = json::parse(dumpFile, nullptr, false);
    ASSERT_TRUE(dump.is_array()) << dumpName;
    const std::vector<DumpedRect> hint = CentresUnder(dump, "tile_container", "placed_hints_container");
    const std::vector<DumpedRect> placed = CentresUnder(dump, "tile_container", "placed_shapes_container");
    const std::vector<DumpedRect> cells = CentresUnder(dump, "empty_tile_container", "");
    ASSERT_FALSE(hint.empty()) << dumpName << ": the hint is drawn";
    for (const DumpedRect& tile : hint) {
      EXPECT_NE(std::find(cells.begin(), cells.end(), tile), cells.end()) << dumpName << ": on a cell";
      EXPECT_EQ(std::find(placed.begin(), placed.end(), tile), placed.end())
          << dumpName << ": never over the twin already lying right";
    }
    json top = json::object();
    top["children"] = dump;
    const json* button = FindPath(top, "Canvas/Screens/game_screen/HintButton");
    ASSERT_NE(button, nullptr) << dumpName;
    EXPECT_LT((*button)["alpha"].get<float>(), 1.0f) << dumpName << ": the spent button is dimmed";
    EXPECT_EQ(FindPath(top, "Canvas/Screens/game_screen/HintButton/Face/Price"), nullptr)
        << dumpName << ": and shows no price";
  }
}

// A first start with the shipped data, and one with ads switched off, is nothing to worry about:
// no error and no warning, whatever the level asked for; the level decides what else is printed.
TEST(Session, ANormalStartPrintsNoErrorAndTheLogLevelChoosesTheRest) {
  const TempFolder scratch("quiet");
  const fs::path& root = scratch.Path();
  fs::copy(TESSARY_SOURCE_ASSETS, root / "no-ads", fs::copy_options::recursive);
  const fs::path settings = root / "no-ads" / "settings" / "MobileAdsSettings.json";
  std::ifstream in(settings);
  json ads = json::parse(in);
  in.close();
  ads["adsEnabled"] = false;
  std::ofstream(settings) << ads.dump();

  const struct {
    const char* name;
    std::string options;
    bool infoShown;
    bool debugShown;
  } cases[] = {
      {"shipped, headless default", "", true, false},
      {"ads off", "--assets " + (root / "no-ads").string(), true, false},
      {"warning", "--log-level warning", false, false},
      {"error", "--log-level error", false, false},
      {"debug", "--log-level debug", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "data");
    const std::vector<std::string> lines = StandardError(root / "data", "quiet-start.script", c.options);
    EXPECT_EQ(CountPrefix(lines, "error:"), 0) << ::testing::PrintToString(lines);
    EXPECT_EQ(CountPrefix(lines, "warning:"), 0) << ::testing::PrintToString(lines);
    EXPECT_EQ(CountPrefix(lines, "info:") > 0, c.infoShown) << ::testing::PrintToString(lines);
    EXPECT_EQ(CountPrefix(lines, "debug:") > 0, c.debugShown) << ::testing::PrintToString(lines);
  }
}

// A script with no command in it still ends the run, at once and cleanly.
TEST(Session, AScriptWithoutCommandsEndsTheRun) {
  for (const char* script : {"empty.script", "comments-only.script"}) {
    const TempFolder scratch("empty");
    const fs::path& dataDir = scratch.Path();
    const GameRun run = Play(dataDir, script);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << script << ": status " << run.status << " (124: still running after two minutes)";
  }
}

TEST(Session, TapTextRefusesATextThatSomethingCovers) {
  const TempFolder scratch("covered");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "covered-play.script");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_NE(run.errors.find("script line 4: the text 'PLAY' is covered at its centre by "), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("ConsentPopup"), std::string::npos) << "it names what covers the text: " << run.errors;
  EXPECT_TRUE(run.states.empty()) << "the script stops at the refused tap, and no consent was given by it";
}

// Each autoplay counts the levels it played itself, each once, when it sees them completed.
TEST(Session, AutoplayCountsOnlyTheLevelsItCompleted) {
  const TempFolder scratch("counts");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = Play(dataDir, "autoplay-counts.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> levelLines;
  std::vector<std::string> summaries;
  for (const std::string& line : run.lines) {
    if (line.rfind("autoplay: level ", 0) == 0) {
      levelLines.push_back(line);
    } else if (line.find("levels completed") != std::string::npos) {
      summaries.push_back(line);
    }
  }
  EXPECT_EQ(levelLines, (std::vector<std::string>{"autoplay: level squares_first_steps_1 completed (1/1)",
                                                  "autoplay: level squares_first_steps_2 completed (1/1)",
                                                  "autoplay: level squares_first_steps_3 completed (1/1)"}));
  EXPECT_EQ(summaries, std::vector<std::string>(3, "autoplay: 1 levels completed, 0 failed"));
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["progress"]["squares_first_steps"], 3) << "levels 1 to 4 are done";
}

// One open pack of one level and a pack nobody can afford: the second level asked for cannot be
// played, which is a failed level (exit 1), not a usage error (exit 2).
TEST(Session, AutoplayExitsWithOneWhenALevelFails) {
  const TempFolder scratch("fails");
  const fs::path& root = scratch.Path();
  CopyAssetsWithInstantAds(root);
  const fs::path assets = root / "assets";
  std::ofstream(assets / "levels" / "only.txt") << "t1,0,false,1,2,\n2,3";
  std::ofstream(assets / "catalogue.json") << R"({"bundles": [
      {"name": "Alpha", "packListItem": "pack_list_item_squares", "packs": [
        {"id": "a_open", "name": "Open Pack", "description": "One level.", "unlock": "none", "price": 0,
         "levels": ["levels/only.txt"]},
        {"id": "a_locked", "name": "Dear Pack", "description": "For coins.", "unlock": "coins", "price": 100000,
         "levels": ["levels/only.txt"]}]}]})";

  const GameRun run = RunGame(root / "data", "--assets " + assets.string() + " --autoplay 2");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.errors;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "autoplay: 1 levels completed, 1 failed");
  const bool named = std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& line) {
    return line == "autoplay: level ? failed: every pack is finished or too dear (2/2)";
  });
  EXPECT_TRUE(named) << "the failed level's line says why";
}

TEST(Session, AnAutoplayCountOutOfRangeIsBadUsage) {
  const TempFolder scratch("too-many");
  const fs::path& dataDir = scratch.Path();
  const GameRun run = RunGame(dataDir, "--autoplay 2147483647");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_NE(run.errors.find("--autoplay takes 1 to 10000 levels"), std::string::npos) << run.errors;
}

// Undo takes back placements and lifts one at a time, newest first, in one session and after a
// restart; a reset leaves nothing to take back. The moves are piece 1 placed, lifted back to the
// tray and piece 0 placed.
TEST(Session, UndoTakesBackEveryMoveInTurnAlsoAfterARestart) {
  const json placedOne = json::parse("[null,[1,0]]");
  const json none = json::parse("[null,null]");
  const json placedZero = json::parse("[[0,0],null]");
  struct Case {
    const char* name;
    std::vector<const char*> scripts;  // run one after the other on one data folder
    std::vector<json> placed;          // by `state` line of the last script
  };
  const std::vector<Case> cases = {
      {"one session", {"undo.script"}, {placedOne, none, placedZero, none, placedOne, none, none, none}},
      {"after a restart", {"undo-moves.script", "undo-come-back.script"}, {placedZero, none, placedOne, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder scratch("undo");
    GameRun run;
    for (const char* script : c.scripts) {
      run = Play(scratch.Path(), script);
      ASSERT_EQ(run.status, 0) << script << ": " << run.errors;
    }
    ASSERT_EQ(run.states.size(), c.placed.size());
    for (std::size_t i = 0; i < c.placed.size(); ++i) {
      EXPECT_EQ(run.states[i]["placed"], c.placed[i]) << "state " << i;
      EXPECT_EQ(run.states[i]["level"], "squares_first_steps_0") << "state " << i;
    }
  }
}
