// The game started afresh from a save file, as after every level of the soak: it finds its way
// to the first unfinished level from the main screen, plays it and saves the progress.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/io/FileStorage.h"
#include "reliability/SaveWorld.h"

using namespace Tovrek;
namespace fs = std::filesystem;

namespace {

struct RestartCase {
  const char* name;
  const char* lastCompleted;  // the save's "last_completed" list
  const char* packId;         // where the level played lands
  int expectedLastCompleted;
};

// The first: the level list shows levels 1 to 24 at the top; level 25 is the first one the
// autoplayer must scroll to (it used to scroll the wrong way and give up).
const RestartCase restartCases[] = {
    {"first level below the fold", R"([{"pack_id":"squares_first_steps","last_completed_level":23}])",
     "squares_first_steps", 24},
    {"last level of the first pack", R"([{"pack_id":"squares_first_steps","last_completed_level":33}])",
     "squares_first_steps", 34},
};

std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    output += buffer.data();
  }
  status = ::pclose(pipe);
  return output;
}

TEST(AutoplayRestartTest, AFreshStartFromTheSavePlaysTheFirstUnfinishedLevel) {
  for (const RestartCase& item : restartCases) {
    SCOPED_TRACE(item.name);
    const TempFolder scratch("restart");
    const fs::path& folder = scratch.Path();
    ASSERT_FALSE(folder.empty());
    // The last interstitial was just shown, so none falls due during the level.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string json = std::string(R"({"currency_manager":{"amounts":{"coins":100}},"game":{"last_completed":)") +
                             item.lastCompleted + R"(,"num_levels_till_ad":3,"last_ad_timestamp":)" +
                             std::to_string(now) + R"(},"mobile_ads_manager":{"consent_status":2}})";
    {
      std::ofstream out(folder / "save.txt", std::ios::binary);
      out << Reliability::Scramble(json);
    }
    int status = 0;
    const std::string output =
        RunCommand("timeout 300 " + std::string(TESSARY_BINARY) + " --headless --data-dir " + folder.string() +
                       " --assets " + TESSARY_SOURCE_ASSETS + " --autoplay 1 2>&1",
                   status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("autoplay: 1 levels completed, 0 failed"), std::string::npos) << output;
    const SaveManager::FileRead read =
        SaveManager::ReadFile((folder / "save.txt").string(), SaveSettings::Instance().key);
    ASSERT_EQ(read.state, SaveManager::FileState::Ok);
    int last = -1;
    for (const Engine::JsonNode& entry : read.root["game"]["last_completed"].Elements()) {
      if (entry["pack_id"].Text() == item.packId) {
        last = entry["last_completed_level"].AsInt();
      }
    }
    EXPECT_EQ(last, item.expectedLastCompleted) << "the level played is saved";
  }
}

}  // namespace
