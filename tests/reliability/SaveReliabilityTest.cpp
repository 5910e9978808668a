// The save file under crashes, failing writes and damage: the player's progress is never lost to
// a half-written file, and a damaged file never stops the game from starting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "reliability/SaveWorld.h"
#include "reliability/TrialSupport.h"

using namespace Tovrek;
using Reliability::EnvInt;
using Reliability::ReadBytes;
using Reliability::SaveWorld;
using Step = Engine::FileStorage::WriteStep;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int NoSync(int) { return 0; }

class SaveReliabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    Engine::FileStorage::SetDataFolder(folder.String());
    Engine::Time::Reset();
    Engine::Log::SetEcho(false);
    token = Engine::Log::Subscribe([this](Engine::LogLevel level, const std::string& message, const std::string&) {
      if (level == Engine::LogLevel::Error) {
        errors.push_back(message);
      }
    });
  }
  void TearDown() override {
    Engine::Log::Unsubscribe(token);
    Engine::Log::SetEcho(true);
    Engine::FileStorage::SetFaultFunctionForTesting(nullptr);
    Engine::FileStorage::SetSyncFunctionForTesting(nullptr);
    Engine::FileStorage::SetDataFolder("");
  }

  fs::path SavePath() const { return folder / "save.txt"; }
  std::vector<fs::path> Siblings(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  bool ErrorLogged(const std::string& part) const {
    for (const auto& line : errors) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  const TempFolder folder{"reliability"};
  std::vector<std::string> errors;
  int token = 0;
};

// ---- Crash trials: SIGKILL at random instants while the game plays and saves.

// The child: loads the save, tells the parent the coins it found, then earns a coin and saves,
// over and over, telling the parent each coin count whose save has returned.
[[noreturn]] void PlayAndSaveForever(int reportFd) {
  SaveWorld world;
  int coins = world.currency->GetAmount("coins");
  if (::write(reportFd, &coins, sizeof coins) != sizeof coins) {
    ::_exit(3);
  }
  while (true) {
    world.currency->Give("coins", 1);
    // A second section that changes with every save: the music is on at even counts.
    world.sound->SetSoundTypeOnOff(SoundType::Music, (coins + 1) % 2 == 0);
    world.Pause();
    coins = world.currency->GetAmount("coins");
    if (::write(reportFd, &coins, sizeof coins) != sizeof coins) {
      ::_exit(3);
    }
  }
}

TEST_F(SaveReliabilityTest, KilledAtRandomInstantsTheSaveIsThePreviousOrTheNextAndTheNextStartLoadsIt) {
  const int trials = EnvInt("TESSARY_KILL_TRIALS", 100);
  std::mt19937 random(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 12345u);
  std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
  int fileCoins = -1;  // what the save file held after the last kill (-1: no file yet)
  int unreadable = 0;
  int startsMatching = 0;
  int staleAtAStart = 0;  // temporary files of killed runs still there once a start is under way
  for (int trial = 0; trial < trials; ++trial) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      PlayAndSaveForever(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int loaded = 0;
    ASSERT_EQ(::read(pipeFds[0], &loaded, sizeof loaded), static_cast<ssize_t>(sizeof loaded)) << "trial " << trial;
    // The start loaded exactly what the last kill left (or the starting amount on the first).
    if (fileCoins >= 0) {
      ASSERT_EQ(loaded, fileCoins) << "trial " << trial << ": the start did not load the save file";
      ++startsMatching;
    }
    // The start has cleared what earlier kills left half-written; only the live run's own
    // temporary file may be there.
    for (const fs::path& temporary : Siblings("save.txt.tmp-")) {
      if (temporary.filename().string().rfind("save.txt.tmp-" + std::to_string(child) + "-", 0) != 0) {
        ++staleAtAStart;
        ADD_FAILURE() << "trial " << trial << ": a killed run's " << temporary.filename() << " is still there";
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child ended by itself, status " << status;
    int confirmed = loaded;  // the last count whose save returned
    int value = 0;
    while (::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      confirmed = value;
    }
    ::close(pipeFds[0]);
    if (!fs::exists(SavePath())) {
      ASSERT_EQ(confirmed, loaded) << "trial " << trial << ": a save returned but there is no file";
      continue;
    }
    const SaveManager::FileRead read = SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key);
    if (read.state != SaveManager::FileState::Ok) {
      ++unreadable;
      ADD_FAILURE() << "trial " << trial << ": the save file is not a complete save: " << read.error;
      continue;
    }
    const int coins = read.root["currency_manager"]["amounts"]["coins"].AsInt();
    EXPECT_TRUE(coins == confirmed || coins == confirmed + 1)
        << "trial " << trial << ": the file holds " << coins << " coins, the last finished save " << confirmed;
    EXPECT_EQ(read.root["sound_manager"]["is_music_on"].AsBool(), coins % 2 == 0)
        << "trial " << trial << ": the sections come from different saves";
    fileCoins = coins;
  }
  EXPECT_TRUE(Siblings("save.txt.damaged").empty()) << "no start found a damaged file";
  std::cout << "[ figures ] kill trials: " << trials << ", unreadable saves: " << unreadable
            << ", starts that loaded the killed save: " << startsMatching << ", final coins: " << fileCoins
            << ", stale temporary files found after a start: " << staleAtAStart
            << ", temporary files left by the last kill: " << Siblings("save.txt.tmp-").size() << "\n";
}

// ---- Failing writes: each step of the replace fails, once and for good.

struct StepCase {
  Step step;
  const char* name;
  bool replaced;  // the new file is already in place when this step fails
};

const StepCase stepCases[] = {
    {Step::Create, "create", false},         {Step::Write, "write", false},
    {Step::Flush, "flush", false},           {Step::Sync, "sync", false},
    {Step::Close, "close", false},           {Step::Rename, "rename", false},
    {Step::SyncFolder, "sync folder", true},
};

Step failingStep = Step::Create;
int failuresLeft = 0;  // < 0: for good
int FailChosenStep(Step step) {
  if (step != failingStep || failuresLeft == 0) {
    return 0;
  }
  if (failuresLeft > 0) {
    --failuresLeft;
  }
  return failingStep == Step::Create || failingStep == Step::Rename ? EROFS : ENOSPC;
}

TEST_F(SaveReliabilityTest, EveryFailingStepOfASaveKeepsTheOldFileAndIsLogged) {
  const std::string reference = Reliability::Scramble(Reliability::ReferenceSaveJson());
  for (const StepCase& item : stepCases) {
    for (const bool persistent : {false, true}) {
      SCOPED_TRACE(std::string(item.name) + (persistent ? ", for good" : ", once"));
      WriteBytes(SavePath(), reference);
      errors.clear();
      SaveWorld world;
      ASSERT_EQ(world.currency->GetAmount("coins"), 1234);
      world.currency->Give("coins", 1);
      failingStep = item.step;
      failuresLeft = persistent ? -1 : 1;
      Engine::FileStorage::SetFaultFunctionForTesting(&FailChosenStep);
      world.Pause();
      EXPECT_TRUE(ErrorLogged("Could not write the save file, the previous one is kept")) << "the failure is logged";
      const SaveManager::FileRead after = SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key);
      ASSERT_EQ(after.state, SaveManager::FileState::Ok);
      if (item.replaced) {
        EXPECT_EQ(after.root["currency_manager"]["amounts"]["coins"].AsInt(), 1235) << "the new save is complete";
      } else {
        EXPECT_EQ(ReadBytes(SavePath()), reference) << "the old save is intact, byte for byte";
      }
      EXPECT_TRUE(Siblings("save.txt.tmp").empty()) << "no temporary file is left behind";
      // The next pause: a passing fault lets it through, a lasting one keeps the old file again.
      errors.clear();
      world.Pause();
      const SaveManager::FileRead next = SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key);
      ASSERT_EQ(next.state, SaveManager::FileState::Ok);
      if (persistent) {
        EXPECT_FALSE(errors.empty());
        if (!item.replaced) {
          EXPECT_EQ(ReadBytes(SavePath()), reference);
        }
      } else {
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(next.root["currency_manager"]["amounts"]["coins"].AsInt(), 1235);
      }
      Engine::FileStorage::SetFaultFunctionForTesting(nullptr);
      world.Pause();
      EXPECT_EQ(SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key)
                    .root["currency_manager"]["amounts"]["coins"]
                    .AsInt(),
                1235)
          << "once the disk is well again the save goes through";
    }
  }
}

// ---- Damaged saves: every truncation (the zero-length file among them), every byte flipped, an
// all-zero file and a megabyte of noise.

struct Variant {
  std::string name;
  std::string bytes;
};

std::vector<Variant> DamagedVariants(const std::string& reference) {
  std::vector<Variant> variants;
  for (std::size_t length = 0; length < reference.size(); ++length) {
    variants.push_back({"truncated to " + std::to_string(length), reference.substr(0, length)});
  }
  for (std::size_t i = 0; i < reference.size(); ++i) {
    std::string flipped = reference;
    flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
    variants.push_back({"byte " + std::to_string(i) + " flipped", flipped});
  }
  variants.push_back({"all zero", std::string(reference.size(), '\0')});
  std::mt19937 random(20261222u);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) {
    c = static_cast<char>(random() & 0xFF);
  }
  variants.push_back({"1 MiB random", noise});
  return variants;
}

TEST_F(SaveReliabilityTest, EveryDamagedSaveStartsWithDefaultsForWhatCannotBeReadAndIsKept) {
  Engine::FileStorage::SetSyncFunctionForTesting(&NoSync);  // thousands of starts; durability is tested above
  const std::string reference = Reliability::Scramble(Reliability::ReferenceSaveJson());
  std::vector<Variant> variants = DamagedVariants(reference);
  int unreadable = 0;
  int readable = 0;
  double slowestMs = 0;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      fs::remove(entry.path());
    }
    WriteBytes(SavePath(), variant.bytes);
    errors.clear();
    const auto start = std::chrono::steady_clock::now();
    const SaveManager::FileRead read = SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key);
    {
      SaveWorld world;
      if (read.state != SaveManager::FileState::Ok) {
        ++unreadable;
        // Nothing could be read: every manager starts from its defaults.
        EXPECT_EQ(world.currency->GetAmount("coins"), world.currency->currencyInfos.at(0).startingAmount);
        EXPECT_TRUE(world.sound->IsMusicOn());
        EXPECT_TRUE(world.game->PackLastCompletedLevel().empty());
        EXPECT_TRUE(world.game->LevelSaveDatas().empty());
        EXPECT_EQ(world.ads->ConsentStatus(), ConsentType::Unknown);
        // The damaged file is kept, as it was, and the keeping is logged.
        const std::vector<fs::path> copies = Siblings("save.txt.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadBytes(copies[0]) == variant.bytes) << "the kept copy differs from the damaged file";
        EXPECT_TRUE(ErrorLogged("treated as missing")) << "the damage is logged";
      } else {
        ++readable;
        // Still a save: whatever the flip changed, the managers read what they could.
        (void)world.currency->GetAmount("coins");
      }
      world.Pause();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowestMs = std::max(slowestMs, ms);
    const SaveManager::FileRead after = SaveManager::ReadFile(SavePath().string(), SaveSettings::Instance().key);
    ASSERT_EQ(after.state, SaveManager::FileState::Ok) << "the save after a damaged start is a good one";
    for (const char* section : {"currency_manager", "sound_manager", "game", "mobile_ads_manager"}) {
      EXPECT_TRUE(after.root[section].IsObject()) << section;
    }
  }
  std::cout << "[ figures ] damaged variants: " << variants.size() << " (reference " << reference.size()
            << " bytes), unreadable: " << unreadable << ", still readable: " << readable
            << ", slowest start: " << slowestMs << " ms\n";
}

}  // namespace
