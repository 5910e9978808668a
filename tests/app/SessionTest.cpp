#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct GameRun {
  int status = -1;
  std::vector<json> states;        // every `state` line the script printed
  std::vector<std::string> lines;  // everything else it printed
  std::string errors;              // what it wrote to stderr
};

// Runs the real game headless with these arguments, as automation outside the code does. A run
// that hangs is stopped after two minutes (exit status 124), so that it fails instead of hanging.
GameRun RunGame(const fs::path& dataDir, const std::string& arguments) {
  fs::create_directories(dataDir);
  const fs::path errorFile = dataDir / "stderr.txt";
  const std::string command = "timeout 120 " + std::string(TESSARY_BINARY) + " --headless --data-dir " +
                              dataDir.string() + " " + arguments + " 2>" + errorFile.string();
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::string line;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      if (line.front() == '{') {
        run.states.push_back(json::parse(line, nullptr, false));
      } else {
        run.lines.push_back(line.substr(0, line.size() - 1));
      }
      line.clear();
    }
  }
  run.status = pclose(pipe);
  std::ifstream errors(errorFile);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}

// Runs one of the test scripts.
GameRun Play(const fs::path& dataDir, const std::string& script, const std::string& assets = {}) {
  return RunGame(dataDir, (assets.empty() ? std::string() : "--assets " + assets + " ") + "--script " +
                              std::string(TESSARY_TEST_SCRIPTS) + "/" + script);
}

}  // namespace

// A whole first session and a second one after it: the first level solved by dragging its
// pieces, the next one begun, then a pause (the save) and a restart.
TEST(Session, ProgressCoinsAndAnUnfinishedLevelSurviveARestart) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-session-" + std::to_string(getpid()));
  fs::remove_all(dataDir);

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
  fs::remove_all(dataDir);
}

// Autoplay started on a pack's level list plays that pack, in every geometry.
TEST(Session, AutoplayPlaysTheFirstPackOfEveryGeometry) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-geometry-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  const GameRun run = Play(dataDir, "every-geometry.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 1u);
  const json expected = {
      {"squares_first_steps", 2}, {"triangles_first_steps", 2}, {"hexagons_rows", 2}, {"hexagons_columns", 2}};
  EXPECT_EQ(run.states[0]["progress"], expected);
  fs::remove_all(dataDir);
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
  const fs::path root = fs::temp_directory_path() / ("tessary-reward-" + std::to_string(getpid()));
  fs::remove_all(root);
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
  fs::remove_all(root);
}

// With the minimum time between ads set to nothing, the pacing alone decides: the third level
// start shows an interstitial, and autoplay closes it once it may.
TEST(Session, TheThirdLevelStartShowsAnInterstitial) {
  const fs::path root = fs::temp_directory_path() / ("tessary-ads-" + std::to_string(getpid()));
  fs::remove_all(root);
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
  fs::remove_all(root);
}

TEST(Session, ALockedPackOpensWhenBought) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-buy-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  const GameRun run = Play(dataDir, "buy-pack.script");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["popups"], json::array({"purchase_pack"}));
  EXPECT_EQ(run.states[0]["unlockedPacks"], json::array());
  EXPECT_EQ(run.states[1]["unlockedPacks"], json::array({"squares_blocks"}));
  EXPECT_EQ(run.states[0]["coins"].get<int>() - run.states[1]["coins"].get<int>(), 300) << "the pack's price";
  fs::remove_all(dataDir);
}

TEST(Session, ABadScriptNamesItsLineAndExitsWithTwo) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-bad-" + std::to_string(getpid()));
  const GameRun run = Play(dataDir, "no-such-button.script");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  fs::remove_all(dataDir);
}

// A script with no command in it still ends the run, at once and cleanly.
TEST(Session, AScriptWithoutCommandsEndsTheRun) {
  for (const char* script : {"empty.script", "comments-only.script"}) {
    const fs::path dataDir = fs::temp_directory_path() / ("tessary-empty-" + std::to_string(getpid()));
    fs::remove_all(dataDir);
    const GameRun run = Play(dataDir, script);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << script << ": status " << run.status << " (124: still running after two minutes)";
    fs::remove_all(dataDir);
  }
}

TEST(Session, TapTextRefusesATextThatSomethingCovers) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-covered-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  const GameRun run = Play(dataDir, "covered-play.script");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_NE(run.errors.find("script line 4: the text 'PLAY' is covered at its centre by "), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("ConsentPopup"), std::string::npos) << "it names what covers the text: " << run.errors;
  EXPECT_TRUE(run.states.empty()) << "the script stops at the refused tap, and no consent was given by it";
  fs::remove_all(dataDir);
}

// Each autoplay counts the levels it played itself, each once, when it sees them completed.
TEST(Session, AutoplayCountsOnlyTheLevelsItCompleted) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-counts-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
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
  fs::remove_all(dataDir);
}

// One open pack of one level and a pack nobody can afford: the second level asked for cannot be
// played, which is a failed level (exit 1), not a usage error (exit 2).
TEST(Session, AutoplayExitsWithOneWhenALevelFails) {
  const fs::path root = fs::temp_directory_path() / ("tessary-fails-" + std::to_string(getpid()));
  fs::remove_all(root);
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
  fs::remove_all(root);
}

TEST(Session, AnAutoplayCountOutOfRangeIsBadUsage) {
  const fs::path dataDir = fs::temp_directory_path() / ("tessary-too-many-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  const GameRun run = RunGame(dataDir, "--autoplay 2147483647");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_NE(run.errors.find("--autoplay takes 1 to 10000 levels"), std::string::npos) << run.errors;
  fs::remove_all(dataDir);
}
