#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "TempFolder.h"
#include "services/SaveText.h"

namespace fs = std::filesystem;
using nlohmann::json;

using Tovrek::Tessary::Testing::GameRun;
using Tovrek::Tessary::Testing::RunGame;

namespace {

GameRun PlayOn(const fs::path& dataDir, const std::string& script, const std::string& date) {
  return RunGame(dataDir, "--date " + date + " --script " + std::string(TESSARY_TEST_SCRIPTS) + "/" + script);
}

void WriteSave(const fs::path& dataDir, const json& save) {
  fs::create_directories(dataDir);
  ASSERT_TRUE(Tovrek::Testing::WriteSaveText((dataDir / "save.txt").string(), save.dump()));
}

// A player who answered the ads question and has done `lastLevel + 1` levels of the first pack.
json PlayerSave(int lastLevel) {
  return {{"mobile_ads_manager", {{"consent_status", 2}}},
          {"game",
           {{"unlocked_packs", json::array()},
            {"last_completed", {{{"pack_id", "squares_first_steps"}, {"last_completed_level", lastLevel}}}},
            {"level_save_datas", json::array()},
            {"num_levels_till_ad", 3},
            {"last_ad_timestamp", 0}}}};
}

// Every node of a dump with this name, depth first.
void FindNamed(const json& nodes, const std::string& name, std::vector<const json*>& found) {
  for (const json& node : nodes) {
    if (node.value("name", "") == name) {
      found.push_back(&node);
    }
    FindNamed(node["children"], name, found);
  }
}

const json* Child(const json& node, const std::string& name) {
  for (const json& child : node["children"]) {
    if (child.value("name", "") == name) {
      return &child;
    }
  }
  return nullptr;
}

json DecodedSave(const fs::path& dataDir) {
  return json::parse(Tovrek::Testing::ReadSaveText((dataDir / "save.txt").string()), nullptr, false);
}

}  // namespace

// Everyone gets the same puzzle on the same day, without a server: two players on one date, and
// one on the next.
TEST(DailyPuzzleSession, TheSameDateGivesTheSameLevelAndTheNextDayAnother) {
  const TempFolder scratch("daily-same");
  const struct {
    const char* player;
    const char* date;
  } runs[] = {{"first", "2027-03-01"}, {"second", "2027-03-01"}, {"next-day", "2027-03-02"}};
  json levels[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const GameRun run = PlayOn(scratch.Path() / runs[i].player, "daily-puzzle.script", runs[i].date);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 1u);
    const json& state = run.states[0];
    EXPECT_EQ(state["screen"], "game");
    EXPECT_EQ(state["level"], "daily_0");
    EXPECT_EQ(state["daily"]["date"], runs[i].date);
    ASSERT_TRUE(state["daily"].contains("level")) << state.dump();
    levels[i] = state["daily"]["level"];
  }
  EXPECT_EQ(levels[0], levels[1]) << "one date, one puzzle";
  EXPECT_NE(levels[0], levels[2]) << "the next day has a puzzle of its own";
}

// One player over several days: the streak is saved, grows on the next day, and is gone when a
// day is missed; the coins come with the first solve of each day.
TEST(DailyPuzzleSession, TheStreakSurvivesARestartAndBreaksAfterAMissedDay) {
  const TempFolder scratch("daily-streak");
  const fs::path& dataDir = scratch.Path();
  const struct {
    const char* script;
    const char* date;
    int streakBefore;
    int streakAfter;
    int bestAfter;
  } days[] = {
      {"daily-first-solve.script", "2027-03-01", 0, 1, 1},
      {"daily-solve.script", "2027-03-02", 1, 2, 2},
      {"daily-solve.script", "2027-03-04", 0, 1, 2},  // the 3rd was missed
  };
  int coins = -1;
  for (const auto& day : days) {
    const GameRun run = PlayOn(dataDir, day.script, day.date);
    ASSERT_EQ(run.status, 0) << day.date << ": " << run.errors;
    ASSERT_EQ(run.states.size(), 3u) << day.date;
    const json& before = run.states[0];
    const json& solved = run.states[1];
    const json& back = run.states[2];
    EXPECT_EQ(before["screen"], "daily") << day.date;
    EXPECT_EQ(before["daily"]["streak"], day.streakBefore) << day.date;
    EXPECT_EQ(solved["popups"], json::array({"level_complete"})) << day.date;
    EXPECT_EQ(solved["daily"]["streak"], day.streakAfter) << day.date;
    EXPECT_EQ(solved["daily"]["bestStreak"], day.bestAfter) << day.date;
    EXPECT_EQ(solved["daily"]["solvedToday"], true) << day.date;
    if (coins >= 0) {
      EXPECT_EQ(before["coins"], coins) << day.date << ": the coins were saved";
    }
    EXPECT_EQ(back["coins"].get<int>(), before["coins"].get<int>() + 30) << day.date << ": the day's coins";
    EXPECT_EQ(back["screen"], "daily") << day.date << ": back on the daily screen";
    EXPECT_EQ(back["progress"], json::object()) << day.date << ": no pack's progress moved";
    coins = back["coins"].get<int>();
  }
}

// A save written by the build before the daily puzzle, the statistics and the level times (the
// fixture and the script that made it are in tests/app/saves/): everything in it loads, and a
// save written after a session without play keeps every old section exactly as it was.
TEST(Session, ASaveFromBeforeTheDailyPuzzleLoadsWithAllItsProgress) {
  const TempFolder scratch("older-save");
  const fs::path& dataDir = scratch.Path();
  const fs::path fixture = fs::path(TESSARY_TEST_SCRIPTS) / ".." / "saves" / "older-player-save.txt";
  fs::copy_file(fixture, dataDir / "save.txt");
  const json old = DecodedSave(dataDir);
  ASSERT_TRUE(old.is_object()) << "the fixture decodes";

  const GameRun run = PlayOn(dataDir, "older-save.script", "2027-03-01");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  const json& start = run.states[0];
  EXPECT_EQ(start["popups"], json::array()) << "the consent was given before";
  EXPECT_EQ(start["coins"], 550);
  EXPECT_EQ(start["music"], false);
  EXPECT_EQ(start["progress"], json({{"squares_first_steps", 5}}));
  EXPECT_EQ(start["unlockedPacks"], json::array({"squares_blocks"}));
  EXPECT_EQ(start["numLevelsTillAd"], -4);
  EXPECT_EQ(start["reducedMotion"], false);
  EXPECT_EQ(start["daily"]["streak"], 0);
  EXPECT_EQ(start["daily"]["solved"], 0);
  EXPECT_EQ(start["statistics"]["hintsUsed"], 0);
  EXPECT_EQ(start["statistics"]["levels"], json::object()) << "no times were kept then";
  EXPECT_EQ(run.states[1]["screen"], "statistics");

  const json saved = DecodedSave(dataDir);
  ASSERT_TRUE(saved.is_object());
  for (const char* section : {"game", "currency_manager", "sound_manager", "mobile_ads_manager"}) {
    EXPECT_EQ(saved[section], old[section]) << section << " changed by merely loading it";
  }
  EXPECT_EQ(saved["game"]["level_save_datas"][0]["id"], "squares_first_steps_6") << "the unfinished level is kept";
  EXPECT_EQ(saved["settings"], json({{"reduced_motion", false}, {"color_blind_patterns", false}}));
}

// The level list of a pack the player is thirty levels into: it opens with the 31st level in
// view and ringed, and the completed levels show their times and whether hints helped.
TEST(LevelListSession, TheListOpensAtTheNextLevelAndShowsTimesAndHints) {
  const TempFolder scratch("list-next");
  const fs::path& dataDir = scratch.Path();
  json save = PlayerSave(29);
  save["game"]["level_results"] = {{{"id", "squares_first_steps_28"}, {"seconds", 7.9}, {"hinted", false}},
                                   {{"id", "squares_first_steps_29"}, {"seconds", 83.4}, {"hinted", true}}};
  WriteSave(dataDir, save);
  const GameRun run = Tovrek::Tessary::Testing::Play(dataDir, "level-list-next.script", {}, dataDir);
  ASSERT_EQ(run.status, 0) << run.errors;
  const json dump = Tovrek::Tessary::Testing::ReadDump(dataDir / "level-list.json");
  std::vector<const json*> viewports;
  FindNamed(dump, "LevelListViewport", viewports);
  ASSERT_EQ(viewports.size(), 1u);
  const json& view = (*viewports[0])["rect"];
  const float viewTop = view["y"];
  const float viewBottom = viewTop + view["h"].get<float>();

  std::vector<const json*> items;
  FindNamed(dump, "level_list_item", items);
  ASSERT_FALSE(items.empty());
  struct Seen {
    bool inView = false;
    bool ringed = false;
    json time;
    bool hintMark = false;
  };
  std::map<std::string, Seen> byNumber;
  for (const json* item : items) {
    const json* number = Child(*item, "Number");
    if (number == nullptr || !(*number)["text"].is_string()) {
      continue;
    }
    const json& rect = (*item)["rect"];
    const float top = rect["y"];
    const float bottom = top + rect["h"].get<float>();
    const json* time = Child(*item, "Time");
    byNumber[(*number)["text"]] = {top >= viewTop && bottom <= viewBottom, Child(*item, "NextRing") != nullptr,
                                   time != nullptr ? (*time)["text"] : json(), Child(*item, "HintMark") != nullptr};
  }
  ASSERT_EQ(byNumber.count("31"), 1u) << "level 31 is on the list";
  EXPECT_TRUE(byNumber["31"].inView) << "the list opens where the player is";
  EXPECT_TRUE(byNumber["31"].ringed);
  for (const auto& [number, seen] : byNumber) {
    EXPECT_EQ(seen.ringed, number == "31") << "level " << number;
  }
  EXPECT_EQ(byNumber.count("1"), 0u) << "the top of the list is scrolled away";
  const struct {
    const char* number;
    json time;
    bool hintMark;
  } completed[] = {{"29", "0:07", false}, {"30", "1:23", true}, {"28", nullptr, false}, {"31", nullptr, false}};
  for (const auto& level : completed) {
    ASSERT_EQ(byNumber.count(level.number), 1u) << "level " << level.number << " is in view";
    EXPECT_EQ(byNumber[level.number].time, level.time) << "level " << level.number;
    EXPECT_EQ(byNumber[level.number].hintMark, level.hintMark) << "level " << level.number;
  }
}

// Reduced motion: the switch is kept through a restart, and with it on a screen change is over
// at once where it otherwise slides.
TEST(ReducedMotionSession, TheSwitchIsKeptAndScreensChangeAtOnce) {
  const TempFolder scratch("reduced-motion");
  const fs::path player = scratch.Path() / "player";
  const GameRun turnedOn = Tovrek::Tessary::Testing::Play(player, "reduced-motion.script", {}, player);
  ASSERT_EQ(turnedOn.status, 0) << turnedOn.errors;
  ASSERT_EQ(turnedOn.states.size(), 1u);
  EXPECT_EQ(turnedOn.states[0]["reducedMotion"], true);
  EXPECT_EQ(DecodedSave(player)["settings"]["reduced_motion"], true);
  EXPECT_EQ(DecodedSave(player)["settings"]["color_blind_patterns"], true);

  const struct {
    const char* name;
    bool reduced;
  } cases[] = {{"full", false}, {"reduced", true}};
  for (const auto& setting : cases) {
    const fs::path dataDir = scratch.Path() / setting.name;
    json save = PlayerSave(0);
    save["settings"] = {{"reduced_motion", setting.reduced}};
    WriteSave(dataDir, save);
    const GameRun run = Tovrek::Tessary::Testing::Play(dataDir, "screen-switch.script", {}, dataDir);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["reducedMotion"], setting.reduced) << setting.name;
    const json dump = Tovrek::Tessary::Testing::ReadDump(dataDir / "switching.json");
    std::vector<const json*> screens;
    FindNamed(dump, "bundles_screen", screens);
    ASSERT_EQ(screens.size(), 1u) << setting.name;
    const float x = (*screens[0])["rect"]["x"];
    if (setting.reduced) {
      EXPECT_FLOAT_EQ(x, 0) << "three frames in, the new screen is already in place";
    } else {
      EXPECT_GT(x, 1) << "three frames in, the new screen is still sliding in";
    }
  }
}

// Reduced motion also spares the end of a level its wave and confetti: the popup comes almost at
// once, where full motion holds it back for the celebration.
TEST(ReducedMotionSession, TheLevelCompletePopupComesAtOnce) {
  const TempFolder scratch("reduced-motion-end");
  const struct {
    const char* name;
    bool reduced;
    json popups;  // 0.3 s after the last drop
  } cases[] = {{"full", false, json::array()}, {"reduced", true, json::array({"level_complete"})}};
  for (const auto& setting : cases) {
    const fs::path dataDir = scratch.Path() / setting.name;
    json save = PlayerSave(-1);
    save["settings"] = {{"reduced_motion", setting.reduced}};
    WriteSave(dataDir, save);
    const GameRun run = Tovrek::Tessary::Testing::Play(dataDir, "level-end.script", {}, dataDir);
    ASSERT_EQ(run.status, 0) << setting.name << ": " << run.errors;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["progress"]["squares_first_steps"], 0) << setting.name << ": the level counts at once";
    EXPECT_EQ(run.states[0]["popups"], setting.popups) << setting.name;
  }
}

// A level's time counts while its board is on screen, not while the player is elsewhere.
TEST(LevelListSession, ALevelsTimeIsTheTimeOnItsBoard) {
  const TempFolder scratch("level-time");
  const GameRun run = Tovrek::Tessary::Testing::Play(scratch.Path(), "level-time.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  const json& state = run.states[0];
  const json& result = state["statistics"]["levels"]["squares_first_steps_0"];
  ASSERT_TRUE(result.is_object()) << state["statistics"].dump();
  const double seconds = result["seconds"];
  EXPECT_GE(seconds, 2.0) << "the two seconds on the board and the solve";
  EXPECT_LT(seconds, state["time"].get<double>() - 6) << "the time off the board does not count";
  EXPECT_EQ(result["hinted"], false);
  EXPECT_DOUBLE_EQ(state["statistics"]["playSeconds"].get<double>(), seconds);
}
