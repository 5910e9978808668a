// The real game, started headless on a script, stopped the ways a player's game is stopped: a
// kill after a completed level, the signals of a quit or a closed terminal, a second copy on the
// same data folder, a folder that cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "reliability/TrialSupport.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"

using namespace Tovrek;
using Reliability::EnvInt;
using Reliability::ReadBytes;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One run of the game binary: its script written next to the data folder, its standard output
// read line by line, its log kept in a file.
class GameProcess {
public:
  // Forks, then turns the child into the game with its standard output on a pipe and its error
  // output in the log file. If the exec fails, the child leaves with 127 through _exit, so it
  // neither runs the test's destructors nor flushes stdio buffers copied by the fork.
  GameProcess(const fs::path& work, const fs::path& dataDir, const std::string& script, const std::string& name) {
    const fs::path scriptPath = work / (name + ".script");
    std::ofstream(scriptPath) << script;
    logPath = work / (name + ".log");
    int pipeFds[2];
    // Without a pipe nothing is forked: pid stays -1 and out stays null, so Started() reports
    // false and the destructor has nothing to end or close.
    if (::pipe(pipeFds) != 0) {
      return;
    }
    pid = ::fork();
    if (pid == 0) {
      ::dup2(pipeFds[1], STDOUT_FILENO);
      // Opened in the child, so the test process holds no handle on the log and reads it by path.
      // If it can't be opened, the game keeps the test's own error output.
      std::FILE* log = std::fopen(logPath.c_str(), "w");
      if (log != nullptr) {
        ::dup2(::fileno(log), STDERR_FILENO);
      }
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      // Named strings, because the c_str() pointers handed to execl must stay valid until the call
      // replaces the process.
      const std::string data = dataDir.string();
      const std::string scriptText = scriptPath.string();
      ::execl(TESSARY_BINARY, TESSARY_BINARY, "--headless", "--data-dir", data.c_str(), "--assets",
              TESSARY_SOURCE_ASSETS, "--script", scriptText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent gave up its write end first; otherwise the pipe would never reach end of file
    // after the game's exit and NextState() would block forever.
    out = ::fdopen(pipeFds[0], "r");
  }
  // A failed ASSERT returns from the test early, so a game still running is killed and reaped
  // here. The pid check matters: kill with -1 would signal every process the user may signal.
  ~GameProcess() {
    if (pid > 0 && !waited) {
      ::kill(pid, SIGKILL);
      Wait();
    }
    if (out != nullptr) {
      std::fclose(out);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // To be checked before Signal() or Wait(), which use pid as it is, and -1 means "any process" to
  // both kill and waitpid.
  bool Started() const { return pid > 0 && out != nullptr; }

  // The next `state` line the script prints, or none when the game ended first.
  std::optional<json> NextState() {
    // Blocks until a line starting with a brace arrives, skipping other output. One line has to
    // fit in 8191 characters.
    char buffer[8192];
    while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) {
      if (buffer[0] == '{') {
        // Exceptions are off, so malformed text comes back as a discarded json value, not as
        // nullopt.
        return json::parse(buffer, nullptr, false);
      }
    }
    return std::nullopt;
  }
  void Signal(int number) const { ::kill(pid, number); }
  // The status is kept because a process can be reaped only once. After that its pid may belong to
  // another process, which is why the destructor looks at waited before it kills.
  int Wait() {
    if (!waited) {
      ::waitpid(pid, &status, 0);
      waited = true;
    }
    return status;
  }
  std::string Log() const { return ReadBytes(logPath); }

private:
  pid_t pid = -1;
  std::FILE* out = nullptr;
  fs::path logPath;
  int status = 0;
  bool waited = false;
};

SaveManager::FileRead ReadSave(const fs::path& dataDir) {
  return SaveManager::ReadFile((dataDir / "save.txt").string(), SaveSettings::Instance().key);
}

// Gives the zero-based level of the first entry for the pack, or -1 when there is none, so a
// result of 0 already means that the first level was completed.
int LastCompleted(const Engine::JsonNode& root, const std::string& packId) {
  for (const Engine::JsonNode& entry : root["game"]["last_completed"].Elements()) {
    if (entry["pack_id"].Text() == packId) {
      return entry["last_completed_level"].AsInt();
    }
  }
  return -1;
}

// Counts without overlap: "aa" is found twice in "aaaa", as each search resumes behind the last
// match. The part must not be empty, or the search would never advance.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// A new player solves the first level, then plays on (the next level, a piece, coins) so that a
// kill may land in any later save; the script never ends by itself before the kill.
const char* const FirstLevelThenPlayOn = R"(frames 10
tap-text NO, THANK YOU
wait 0.6
tap-text PLAY
wait 0.8
tap-text First Steps
wait 0.8
tap-text 1
wait 0.8
place 0 0 0
place 1 1 0
frames 2
state
wait 1.2
tap-text NEXT LEVEL
wait 0.8
place 0 0 0
wait 1.2
give coins 1
wait 1.2
place 1 1 0
wait 600
)";

}  // namespace

TEST(LiveGameSaveTest, KilledAtARandomInstantAfterACompletedLevelTheLevelIsNeverLost) {
  const int trials = EnvInt("TESSARY_LEVEL_KILL_TRIALS", 3);
  std::mt19937 random(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 4242u);
  std::uniform_int_distribution<int> delayMicroseconds(0, 150000);
  int lost = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Declared before the game and so destroyed after it: the process is gone before the folder
    // object is.
    const TempFolder scratch("level-kill");
    const fs::path& work = scratch.Path();
    ASSERT_FALSE(work.empty());
    GameProcess game(work, work / "data", FirstLevelThenPlayOn, "game");
    ASSERT_TRUE(game.Started());
    // Waiting for this line starts the random delay at a known point, two frames after the piece
    // that completes the level.
    const std::optional<json> completed = game.NextState();
    ASSERT_TRUE(completed.has_value()) << game.Log();
    ASSERT_EQ((*completed)["progress"]["squares_first_steps"], 0) << "the level is complete on screen";
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    game.Signal(SIGKILL);
    const int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill, status " << status;
    const SaveManager::FileRead read = ReadSave(work / "data");
    // A missing or unreadable file counts as a lost level too; its root is not looked at, since
    // the state is tested first.
    const bool kept = read.state == SaveManager::FileState::Ok && LastCompleted(read.root, "squares_first_steps") >= 0;
    EXPECT_TRUE(kept) << "the completed level is not in the save file (" << read.error << ")";
    lost += kept ? 0 : 1;
  }
  std::cout << "[ figures ] kills 0-150 ms after a completed level: " << trials << ", levels lost: " << lost << "\n";
}

namespace {

struct StopCase {
  const char* name;
  int signal;
};

const StopCase stopCases[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
    {"SIGHUP (the terminal closed)", SIGHUP},
};

}  // namespace

TEST(LiveGameSaveTest, TheSignalsOfAQuitOrAClosedTerminalEndTheGameThroughItsSave) {
  for (const StopCase& item : stopCases) {
    SCOPED_TRACE(item.name);
    const TempFolder scratch("stop");
    const fs::path& work = scratch.Path();
    ASSERT_FALSE(work.empty());
    GameProcess game(work, work / "data", "frames 10\nstate\nwait 600\n", "game");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.NextState().has_value()) << game.Log();
    // With no file at this point, the one found after the signal can only come from the quit.
    ASSERT_FALSE(fs::exists(work / "data" / "save.txt")) << "nothing asked for a save yet; only the quit writes";
    game.Signal(item.signal);
    const int status = game.Wait();
    // A signal left to its default action would end the process as signalled, not exited, and fail
    // here.
    ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the game without its quit path";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadSave(work / "data").state, SaveManager::FileState::Ok) << "the quit wrote the save";
  }
}

TEST(LiveGameSaveTest, ASecondCopyOnTheSameFolderTellsThePlayerAndNeverWrites) {
  const TempFolder scratch("two-copies");
  const fs::path& work = scratch.Path();
  ASSERT_FALSE(work.empty());
  const fs::path data = work / "data";
  // The long wait at the end keeps this copy alive, and so on the folder, while the second one
  // starts, plays and quits.
  GameProcess first(
      work, data, "frames 10\ntap-text NO, THANK YOU\nframes 5\ngive coins 200\nframes 5\nstate\nwait 600\n", "first");
  ASSERT_TRUE(first.Started());
  const std::optional<json> firstState = first.NextState();
  ASSERT_TRUE(firstState.has_value()) << first.Log();
  ASSERT_EQ((*firstState)["popups"], json::array());
  const std::string before = ReadBytes(data / "save.txt");
  ASSERT_FALSE(before.empty()) << "the first copy saved its coins";

  // The state is printed before the coins are given, so it shows what was loaded. The coins, the
  // pause and the quit then each offer an occasion to write.
  GameProcess second(work, data, "frames 10\nstate\ngive coins 200\nframes 5\npause\nquit\n", "second");
  ASSERT_TRUE(second.Started());
  const std::optional<json> secondState = second.NextState();
  ASSERT_TRUE(secondState.has_value()) << second.Log();
  EXPECT_EQ((*secondState)["popups"], json::array({"save_problem"})) << "the player is told";
  EXPECT_EQ((*secondState)["coins"], (*firstState)["coins"]) << "the second copy reads the progress";
  const int secondStatus = second.Wait();
  EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << second.Log();
  EXPECT_NE(second.Log().find("Another copy of the game is using the data folder"), std::string::npos);
  EXPECT_EQ(ReadBytes(data / "save.txt"), before) << "the second copy never wrote";

  // The first copy's own quit must still save, and with its own coin count, without the second
  // copy's 200.
  first.Signal(SIGTERM);
  const int firstStatus = first.Wait();
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << first.Log();
  const SaveManager::FileRead read = ReadSave(data);
  ASSERT_EQ(read.state, SaveManager::FileState::Ok);
  EXPECT_EQ(read.root["currency_manager"]["amounts"]["coins"].AsInt(), (*firstState)["coins"].get<int>());
}

TEST(LiveGameSaveTest, AFolderThatCannotBeWrittenTellsThePlayerOnceAndKeepsTrying) {
  const TempFolder scratch("unwritable");
  const fs::path& work = scratch.Path();
  ASSERT_FALSE(work.empty());
  // A data folder below a plain file can be neither made nor written, whoever runs the test.
  std::ofstream(work / "not-a-folder") << "x";
  GameProcess game(work, work / "not-a-folder" / "data",
                   "frames 10\ntap-text NO, THANK YOU\nframes 5\nstate\ntap-text OK\nwait 0.6\n"
                   "give coins 5\nframes 5\nstate\nquit\n",
                   "game");
  ASSERT_TRUE(game.Started());
  // Printed before the script taps OK, so the popup is still open; the second state comes after
  // the tap and another attempt to save.
  const std::optional<json> told = game.NextState();
  ASSERT_TRUE(told.has_value()) << game.Log();
  EXPECT_EQ((*told)["popups"], json::array({"save_problem"})) << "the first failed save is shown";
  const std::optional<json> later = game.NextState();
  ASSERT_TRUE(later.has_value()) << game.Log();
  EXPECT_EQ((*later)["popups"], json::array()) << "once per run";
  // Failed saves must not turn the quit into a crash or an error status.
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = game.Log();
  // The consent, the coins and the quit: each failure is logged, each time the game tried again.
  EXPECT_GE(Occurrences(log, "Could not write the save file"), 3u) << log;
  // The message for the player appears once, however many of the writes counted above failed.
  EXPECT_EQ(Occurrences(log, "Progress can't be saved: "), 1u) << log;
}
