// The game's language through the real UI: headless English by default, --language for a run,
// and the settings' language button, whose choice rewrites the labels at once and is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
using Tovrek::Tessary::Testing::ReadDump;
using Tovrek::Tessary::Testing::RunGame;

namespace {

constexpr const char* PlayLabel = "Canvas/Screens/main_screen/PlayButton/Face/Label";
constexpr const char* SettingsTitle = "Canvas/Popups/SettingsPopup/Panel/Title";
constexpr const char* LanguageLabel = "Canvas/Popups/SettingsPopup/Panel/LanguageRow/LanguageButton/Face/Label";

// The text of the node at `path` in a dump file; empty when there is no such node.
std::string TextAt(const fs::path& dumpFile, const std::string& path) {
  json top = json::object();
  top["children"] = ReadDump(dumpFile);
  const json* node = FindPath(top, path);
  return node != nullptr && (*node)["text"].is_string() ? (*node)["text"].get<std::string>() : std::string();
}

// Sets the system's language for the games this test starts, and puts the old one back after.
class SystemLanguage {
public:
  explicit SystemLanguage(const char* lang) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
  }
  ~SystemLanguage() {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  SystemLanguage(const SystemLanguage&) = delete;
  SystemLanguage& operator=(const SystemLanguage&) = delete;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

fs::path WriteScript(const fs::path& folder, const std::string& name, const std::string& lines) {
  const fs::path file = folder / name;
  std::ofstream(file) << lines;
  return file;
}

}  // namespace

TEST(LanguageSession, HeadlessSpeaksEnglishUnlessTheRunAsksForAnother) {
  // A German machine: headless runs do not follow it.
  const SystemLanguage german("de_DE.UTF-8");
  const struct {
    std::string option;
    std::string consentButton;
    std::string play;
  } cases[] = {
      {"", "NO, THANK YOU", "PLAY"},
      {"--language en", "NO, THANK YOU", "PLAY"},
      {"--language de", "NEIN, DANKE", "SPIELEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.empty() ? "no option" : c.option);
    const TempFolder scratch("language-run");
    const fs::path script = WriteScript(scratch.Path(), "s.script",
                                        "frames 20\ntap-text " + c.consentButton + "\nframes 30\ndump main.json\n");
    const GameRun run = RunGame(scratch.Path(), c.option + " --script " + script.string(), scratch.Path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(TextAt(scratch.Path() / "main.json", PlayLabel), c.play);
  }
}

// A window follows the system's language.
TEST(LanguageSession, TheWindowSpeaksTheSystemsLanguage) {
  const struct {
    const char* lang;
    const char* play;
  } cases[] = {{"de_DE.UTF-8", "SPIELEN"}, {"de_AT", "SPIELEN"}, {"en_GB.UTF-8", "PLAY"}, {"fr_FR.UTF-8", "PLAY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    const TempFolder scratch("language-window");
    const SystemLanguage system(c.lang);
    const fs::path script = WriteScript(scratch.Path(), "s.script", "frames 20\ndump main.json\n");
    const std::string command = "cd " + scratch.Path().string() + " && SDL_VIDEODRIVER=dummy timeout 120 " +
                                std::string(TESSARY_BINARY) + " --data-dir " + (scratch.Path() / "data").string() +
                                " --script " + script.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TextAt(scratch.Path() / "main.json", PlayLabel), c.play);
  }
}

TEST(LanguageSession, TheSettingsChoiceRewritesEveryLabelAtOnceAndIsKept) {
  const TempFolder scratch("language-choice");
  const fs::path& dataDir = scratch.Path();
  // System (English, headless) -> English -> Deutsch -> System, and round to Deutsch again.
  const fs::path choose = WriteScript(dataDir, "choose.script",
                                      "frames 20\ntap-text NO, THANK YOU\nframes 30\ntap-text SETTINGS\nframes 40\n"
                                      "dump system.json\ntap-text System\nframes 2\ndump english.json\n"
                                      "tap-text English\nframes 2\ndump german.json\n"
                                      "tap-text Deutsch\nframes 2\ndump back.json\n"
                                      "tap-text System\ntap-text English\nframes 2\ndump kept.json\n");
  const GameRun first = RunGame(dataDir, "--script " + choose.string(), dataDir);
  ASSERT_EQ(first.status, 0) << first.errors;
  const struct {
    const char* dump;
    const char* button;
    const char* title;
    const char* play;
  } steps[] = {
      {"system.json", "System", "SETTINGS", "PLAY"},
      {"english.json", "English", "SETTINGS", "PLAY"},
      {"german.json", "Deutsch", "EINSTELLUNGEN", "SPIELEN"},
      // Past the last language the button comes round to the system's again.
      {"back.json", "System", "SETTINGS", "PLAY"},
      {"kept.json", "Deutsch", "EINSTELLUNGEN", "SPIELEN"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.dump);
    EXPECT_EQ(TextAt(dataDir / step.dump, LanguageLabel), step.button);
    EXPECT_EQ(TextAt(dataDir / step.dump, SettingsTitle), step.title);
    // The screen under the popup is rewritten too, not only what opens next.
    EXPECT_EQ(TextAt(dataDir / step.dump, PlayLabel), step.play);
  }

  // The next start reads the choice from the save, over the headless default.
  const fs::path again = WriteScript(dataDir, "again.script", "frames 30\ndump again.json\n");
  const GameRun second = RunGame(dataDir, "--script " + again.string(), dataDir);
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(TextAt(dataDir / "again.json", PlayLabel), "SPIELEN");
  // A run's --language still wins for that run.
  const GameRun third = RunGame(dataDir, "--language en --script " + again.string(), dataDir);
  ASSERT_EQ(third.status, 0) << third.errors;
  EXPECT_EQ(TextAt(dataDir / "again.json", PlayLabel), "PLAY");
}

// The German screenshots' walk still finds every German button it presses.
TEST(LanguageSession, TheGermanScreenshotWalkReachesTheLevelsEnd) {
  const TempFolder scratch("language-screenshots");
  fs::create_directories(scratch.Path() / "docs" / "screenshots");
  const GameRun run = RunGame(
      scratch.Path() / "data",
      "--language de --script " + std::string(TESSARY_TEST_SCRIPTS) + "/german-screenshots.script", scratch.Path());
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["popups"], json::array({"level_complete"}));
  for (const char* name : {"de-01-home.png", "de-02-settings.png", "de-03-bundles.png", "de-04-level-complete.png",
                           "de-05-daily.png", "de-06-statistics.png"}) {
    EXPECT_TRUE(fs::exists(scratch.Path() / "docs" / "screenshots" / name)) << name;
  }
}
