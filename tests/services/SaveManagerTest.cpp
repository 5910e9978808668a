/*
 * Runs the save manager on a scratch folder and checks the bytes in save.txt, what a later run
 * loads from them and what is logged. StartRun plays one launch: its saveables load their sections
 * as they wake, the test then changes their state, and a pause, a requested save followed by a
 * frame, or the end of the run's scope writes the file. A second run in the same test is thus the
 * next launch. The data folder, the settings and the sync function are shared by the whole
 * process, so the fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "SaveText.h"
#include "TempFolder.h"
#include "TestLog.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/io/FileLock.h"
#include "engine/io/FileStorage.h"
#include "services/SaveManager.h"
#include "services/Utilities.h"

using namespace Tovrek;
using namespace std::string_literals;
using Engine::LogLevel;
using Engine::SceneObject;
namespace fs = std::filesystem;

namespace {

// A saveable as the game's managers are: it registers and pulls its section when it wakes.
class Vault : public Engine::ComponentOf<Vault>, public ISaveable {
public:
  // Has to be final before Awake runs, since registering and loading both go by it.
  std::string id = "vault";
  // Handed out as it stands when a save happens. It is not filled from the loaded section, so a
  // new run starts with an empty map.
  SaveMap state;
  // Stays empty when the save has no usable section under this id.
  std::optional<Engine::JsonNode> loaded;

  void Awake() override {
    SaveManager* manager = SaveManager::Instance();
    manager->Register(*this);
    loaded = manager->LoadSave(*this);
  }
  std::string SaveId() const override { return id; }
  SaveMap Save() override { return state; }
};

// One value of each kind a section can hold: a double, text, a negative integer, a bool, a
// character, a nested map and a list. A round trip of this map covers them together.
SaveMap GameSection() {
  SaveMap game;
  // Has more digits than the file keeps: it is written as 1717171717171.23, which the round-trip
  // test expects back.
  game.Add("lastInterstitialTime", 1717171717171.2345);
  game.Add("placed", "3,-1,0,12,-20");
  game.Add("numLevelsTillAd", -7);
  game.Add("musicOn", true);
  game.Add("hint", 'h');
  SaveMap progress;
  progress.Add("pack_1", 4);
  game.Add("progress", progress);
  game.Add("hinted", SaveList{{0, 2, 5}});
  return game;
}

// Fails as a real sync would, with -1 and errno set, so a write breaks at its sync step whatever
// rights the test process has.
int FailingSync(int) {
  errno = EIO;
  return -1;
}

class SaveManagerTest : public ::testing::Test {
protected:
  // The folder must be set before a run starts, because saveables read the file as they wake.
  void SetUp() override {
    folder = scratch.String();
    Engine::FileStorage::SetDataFolder(folder);
    SaveSettings::Reset();
    Engine::Time::Reset();
  }
  // A run local to the test body is destroyed before this, so its save at quit still goes to the
  // scratch folder. The sync function is also put back here in case a test ended early on a failed
  // assertion.
  void TearDown() override {
    Engine::FileStorage::SetSyncFunctionForTesting(nullptr);
    Engine::FileStorage::SetDataFolder("");
    SaveSettings::Reset();
  }

  // One run of the game: a save manager and a saveable per id, woken together like a scene.
  struct Run {
    // Owns the manager and the vaults. The raw pointers below are good while the scene lives and
    // their objects have not been destroyed.
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();
    SaveManager* manager = nullptr;
    std::vector<Vault*> vaults;
  };
  Run StartRun(const std::vector<std::string>& ids) {
    Run run;
    // Holds back waking until it goes out of scope at the return. Without it a vault would wake
    // inside AddComponent, before its id is set, and register as "vault".
    Engine::Scene::Build build;
    run.manager = SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    for (const auto& id : ids) {
      auto* vault = SceneObject::Create(id)->AddComponent<Vault>();
      vault->id = id;
      run.vaults.push_back(vault);
    }
    return run;
  }
  std::string SavePath() const { return folder + "/save.txt"; }
  // Unscrambles with the default key, so it suits files written under that key; a test that
  // changes the key reads the raw bytes instead.
  std::string DecodedFile() const { return Testing::ReadSaveText(SavePath()); }
  // Gives full paths, in no set order, so callers check the count before they use the first.
  std::vector<std::string> DamagedCopies() const {
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // A search from the end limited to position 0 can match at the start alone, which makes this
      // a prefix test.
      if (name.rfind("save.txt.damaged-", 0) == 0) {
        copies.push_back(entry.path().string());
      }
    }
    return copies;
  }
  // Puts the bytes down as given, with no scrambling. A failed assertion here leaves this helper
  // but not the test that called it.
  void WriteRaw(const std::string& bytes) { ASSERT_TRUE(Engine::FileStorage::WriteAll(SavePath(), bytes).ok); }

  TestLog log;
  TempFolder scratch{"save"};
  std::string folder;
};

}  // namespace

TEST_F(SaveManagerTest, FirstRunHasNoSectionsAndThePauseCreatesTheFile) {
  Run run = StartRun({"game"});
  EXPECT_FALSE(run.vaults[0]->loaded.has_value());
  EXPECT_FALSE(fs::exists(SavePath())) << "no file activity before the pause";
  run.scene->RunFrame(0.016f);
  EXPECT_TRUE(log.Has(LogLevel::Info, "Save file path: " + folder + "/save.txt"));
  // The map was empty when the run started, so the file can get this value from the coming pause
  // and nowhere else.
  run.vaults[0]->state.Add("coins", 10);
  run.scene->SendApplicationPause(false);
  EXPECT_FALSE(fs::exists(SavePath())) << "resuming does not save";
  run.scene->SendApplicationPause(true);
  // The comparison is exact: no spaces, no line end, nothing after the closing brace.
  EXPECT_EQ(DecodedFile(), R"({"game":{"coins":10}})");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SaveManagerTest, SectionsSurviveIntoTheNextRun) {
  const std::vector<std::string> ids{"game", "currency_manager", "sound_manager", "mobile_ads_manager"};
  {
    Run first = StartRun(ids);
    first.vaults[0]->state = GameSection();
    first.vaults[1]->state.Add("coins", 250);
    first.vaults[2]->state.Add("sfx", false);
    first.vaults[3]->state.Add("consent", 2);
    first.scene->SendApplicationPause(true);
    const std::string text = DecodedFile();
    // The text has to start with this, which fixes the order of keys within a section as well as
    // the rounding of the double.
    EXPECT_EQ(text.rfind(R"({"game":{"lastInterstitialTime":1717171717171.23,"placed":"3,-1,0,12,-20",)", 0), 0u)
        << text;
    // Sections stand in the file in the order in which their saveables were registered, not sorted
    // by name: "sound_manager" comes before "mobile_ads_manager".
    EXPECT_LT(text.find("currency_manager"), text.find("sound_manager"));
    EXPECT_LT(text.find("sound_manager"), text.find("mobile_ads_manager"));
    // No saved key or value contains a space, so one found here would come from formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    // Changed after the pause wrote 250, so 300 can reach the file through the save at quit alone.
    first.vaults[1]->state.Set("coins", 300);
  }  // quitting saves once more

  Run second = StartRun(ids);
  // Stops the test before the dereferences below if nothing was loaded.
  ASSERT_TRUE(second.vaults[0]->loaded.has_value());
  const Engine::JsonNode& game = *second.vaults[0]->loaded;
  EXPECT_DOUBLE_EQ(game["lastInterstitialTime"].AsDouble(), 1717171717171.23);
  EXPECT_EQ(game["placed"].Text(), "3,-1,0,12,-20");
  EXPECT_EQ(game["numLevelsTillAd"].AsInt(), -7);
  EXPECT_TRUE(game["musicOn"].AsBool());
  EXPECT_EQ(game["hint"].Text(), "h");
  EXPECT_EQ(game["progress"]["pack_1"].AsInt(), 4);
  EXPECT_EQ(game["hinted"][2].AsInt(), 5);
  EXPECT_EQ((*second.vaults[1]->loaded)["coins"].AsInt(), 300) << "the save at quit";
  EXPECT_FALSE((*second.vaults[2]->loaded)["sfx"].AsBool());
  EXPECT_EQ((*second.vaults[3]->loaded)["consent"].AsInt(), 2);
}

// LoadSave answers from the tree read at the start of the run. The first run leaves level 1 on
// disk; the second saves level 2, yet its LoadSave still gives 1. Code that needs the current
// value has to ask the saveable, not the save manager.
TEST_F(SaveManagerTest, FileIsReadOnceAndTheTreeIsNotRefreshedBySaving) {
  {
    Run first = StartRun({"game"});
    first.vaults[0]->state.Add("level", 1);
  }
  Run second = StartRun({"game"});
  const auto before = second.manager->LoadSave("game");
  second.vaults[0]->state.Add("level", 2);
  second.scene->SendApplicationPause(true);
  const auto after = second.manager->LoadSave("game");
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(before->SameAs(*after));
  EXPECT_EQ((*after)["level"].AsInt(), 1);
  EXPECT_FALSE(second.manager->LoadSave("never_saved").has_value());
}

// Each Run here is a temporary that dies at its semicolon and saves as it goes. The first writes
// both sections. The second writes what is registered with it, so "old_feature" is not carried
// over from the file.
TEST_F(SaveManagerTest, SectionsOfSaveablesThatNoLongerRegisterAreDropped) {
  { StartRun({"game", "old_feature"}); }
  { StartRun({"game"}); }
  EXPECT_EQ(DecodedFile(), R"({"game":{}})");
}

TEST_F(SaveManagerTest, DamagedFilesStartFromDefaultsAndAreKeptAside) {
  const int key = SaveSettings::DefaultKey;
  // A real save that would load well, so cutting it in half is the one thing wrong with the
  // truncated case.
  const std::string good = SaveManager::BuildFileText(
      [] {
        SaveMap sections;
        sections.Add("game", GameSection());
        return sections;
      }(),
      key);
  // Deep enough to exhaust the stack of a parser that recurses without a depth limit; it must be
  // refused, not crash the game.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  // The bytes are held as std::string because one case has a NUL in the middle, which a plain C
  // string would end at. The cases fail at different stages: decoding, parsing, the type of the
  // root and the type of a section. An empty file counts as damage too, unlike a missing one.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"another key",
       SaveManager::BuildFileText(SaveMap{}, 0x1111) + Utilities::EncryptDecrypt("{\"game\":{}}", 0x1111)},
      {"not JSON", Utilities::EncryptDecrypt("this is not json", key)},
      {"a NUL byte and junk after the object", Utilities::EncryptDecrypt("{\"game\":{\"level\":9}}\0garbage"s, key)},
      {"not UTF-8", "\xff\xfe\xfd\x80"},
      {"10 000 nested brackets", Utilities::EncryptDecrypt(deep, key)},
      {"nested brackets in a section", Utilities::EncryptDecrypt("{\"game\":" + deep + "}", key)},
      {"root is a list", Utilities::EncryptDecrypt("[1,2,3]", key)},
      {"root is a number", Utilities::EncryptDecrypt("42", key)},
      {"section is not an object", Utilities::EncryptDecrypt(R"({"game":[1,2]})", key)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies from the case before would spoil the count of one below.
    for (const auto& copy : DamagedCopies()) {
      fs::remove(copy);
    }
    WriteRaw(c.bytes);
    // The log gathers over all cases, so each case compares with the count at its own start.
    const int errorsBefore = log.CountLevel(LogLevel::Error);
    {
      // Two saveables ask for their sections, but the file is read once and so reported once.
      Run run = StartRun({"game", "currency_manager"});
      EXPECT_FALSE(run.vaults[0]->loaded.has_value());
      EXPECT_FALSE(run.vaults[1]->loaded.has_value());
      EXPECT_EQ(log.CountLevel(LogLevel::Error), errorsBefore + 1) << "one report, not one per saveable";
      run.vaults[0]->state.Add("level", 3);
    }
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the raw bytes, still scrambled, so nothing of the player's file is lost even
    // where it could not be decoded.
    EXPECT_EQ(Engine::FileStorage::ReadAll(copies[0]).text, c.bytes) << "the damaged copy is the old file";
    EXPECT_EQ(DecodedFile(), R"({"game":{"level":3},"currency_manager":{}})") << "the next save is whole";
  }
}

// Shows where the manager's checks end. A number that does not fit a double spoils the whole file,
// while a value of the wrong type still loads and is for the section's owner to handle.
TEST_F(SaveManagerTest, WrongTypesInsideASectionAreLeftToItsOwnerWithoutHarm) {
  WriteRaw(Utilities::EncryptDecrypt(R"({"game":{"coins":"lots","placed":[1],"level":1e999999999}})",
                                     SaveSettings::DefaultKey));
  {
    Run run = StartRun({"game"});
    // 1e999999999 cannot be a double: the whole file is refused rather than misread.
    EXPECT_FALSE(run.vaults[0]->loaded.has_value());
    // Checked while the run is alive: the copy is made on loading, not left to the next save.
    EXPECT_EQ(DamagedCopies().size(), 1u);
  }

  WriteRaw(Utilities::EncryptDecrypt(R"({"game":{"coins":"lots","placed":[1]}})", SaveSettings::DefaultKey));
  Run next = StartRun({"game"});
  ASSERT_TRUE(next.vaults[0]->loaded.has_value());
  // The strict reader gives nothing for text where a number is wanted, while Text() below gives an
  // empty string for a list. Neither throws.
  EXPECT_FALSE((*next.vaults[0]->loaded)["coins"].Int().has_value());
  EXPECT_EQ((*next.vaults[0]->loaded)["placed"].Text(), "");
}

TEST_F(SaveManagerTest, FailedWriteIsLoggedAndKeepsThePreviousFile) {
  Run run = StartRun({"game"});
  run.vaults[0]->state.Add("level", 1);
  run.scene->SendApplicationPause(true);
  const std::string previous = DecodedFile();

  run.vaults[0]->state.Set("level", 2);
  // Set after a good save, so there is a previous file to keep.
  Engine::FileStorage::SetSyncFunctionForTesting(&FailingSync);
  run.scene->SendApplicationPause(true);
  // Put back before the run ends, since quitting saves again.
  Engine::FileStorage::SetSyncFunctionForTesting(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[SaveManager] Save | Could not write the save file"));
  EXPECT_EQ(DecodedFile(), previous);
  // A failed write has to clean up after itself; the scratch folder may hold the save and nothing
  // else.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "save.txt") << "no temporary file is left behind";
  }
}

TEST_F(SaveManagerTest, ReadOnlyFolderIsLoggedAndKeepsThePreviousFile) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders; the failed-sync case covers the write failure";
  }
  Run run = StartRun({"game"});
  run.vaults[0]->state.Add("level", 1);
  run.scene->SendApplicationPause(true);
  const std::string previous = DecodedFile();
  // Files can still be listed and read, but no new one can be created, so the write fails before
  // it has any data to sync.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  run.vaults[0]->state.Set("level", 2);
  run.scene->SendApplicationPause(true);
  // Rights come back before the checks, so that the save at quit can write and the scratch folder
  // can be removed.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Could not write the save file"));
  EXPECT_EQ(DecodedFile(), previous);
}

TEST_F(SaveManagerTest, KeyIsASettingOfTheSaveManager) {
  Run run = StartRun({"game"});
  EXPECT_EQ(run.manager->key, SaveSettings::DefaultKey);
  // Set after the start, so it changes how this run writes and not how it read.
  run.manager->key = 0x10000;  // low 16 bits zero: the file is plain JSON
  run.scene->SendApplicationPause(true);
  EXPECT_EQ(Engine::FileStorage::ReadAll(SavePath()).text, R"({"game":{}})");
}

// The second saveable is turned away, not merged: its "second" must not show up in the section of
// the first.
TEST_F(SaveManagerTest, DuplicateSaveIdIsAnErrorAndTheFirstIsKept) {
  Run run = StartRun({"game", "game"});
  run.vaults[0]->state.Add("from", "first");
  run.vaults[1]->state.Add("from", "second");
  run.scene->SendApplicationPause(true);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Two saveables have the save id game"));
  EXPECT_EQ(DecodedFile(), R"({"game":{"from":"first"}})");
}

TEST_F(SaveManagerTest, SecondSaveManagerNeverOverwritesThePlayersFile) {
  Run run = StartRun({"game"});
  run.vaults[0]->state.Add("level", 9);
  run.scene->SendApplicationPause(true);
  // Added outside a Build, so it wakes at once and the warning is already there on the next line.
  auto* stray = SceneObject::Create("stray")->AddComponent<SaveManager>();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Instance already set for type Tovrek::SaveManager"));
  SceneObject::Destroy(stray->Owner());
  // Lets the destruction run its course. A stray manager that saved on its way out would know no
  // saveables and would wipe level 9 from the file.
  run.scene->RunFrame(0.016f);
  EXPECT_EQ(DecodedFile(), R"({"game":{"level":9}})");
}

// A saveable registers by reference, so the manager must not call one that is gone. Its section is
// left out altogether rather than written as empty braces.
TEST_F(SaveManagerTest, SaveableDestroyedBeforeTheSaveIsSkippedSafely) {
  Run run = StartRun({"game", "screen_state"});
  run.vaults[0]->state.Add("level", 1);
  SceneObject::Destroy(run.vaults[1]->Owner());
  // Gives the destroyed object a frame to go before the pause saves.
  run.scene->RunFrame(0.016f);
  run.scene->SendApplicationPause(true);
  EXPECT_EQ(DecodedFile(), R"({"game":{"level":1}})");
}

// The process dies at any moment while saving over and over; whatever is left on disk must
// always be a whole save file.
TEST_F(SaveManagerTest, KilledWhileSavingNeverLeavesAHalfWrittenFile) {
  {
    // Puts a whole file on disk first, so a child killed before its first write still leaves
    // something valid to read.
    Run baseline = StartRun({"game", "currency_manager"});
    baseline.vaults[0]->state = GameSection();
    baseline.vaults[1]->state.Set("coins", -1);
  }
  // A fixed seed repeats the same delays, though the exact moment of each kill still depends on
  // the system.
  std::mt19937 random(20240917);
  std::uniform_int_distribution<int> delayUs(0, 8000);
  int overwritten = 0;
  for (int trial = 0; trial < 200; ++trial) {
    // No run is alive in the parent at this point, so the child starts its own without a second
    // manager in the way.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Run run = StartRun({"game", "currency_manager"});
      // Never ends by itself: the child must not return into the test framework, and the kill
      // below is its one way out.
      for (int i = 0;; ++i) {
        run.vaults[0]->state = GameSection();
        SaveList filler;
        // The list goes through 0, 200, 400 and so on up to 1200 items and starts again, so
        // successive files differ in length. Overwriting in place would then leave a cut end or
        // old bytes behind.
        for (int k = 0; k < (i % 7) * 200; ++k) {
          filler.items.emplace_back(k);
        }
        run.vaults[0]->state.Add("filler", filler);
        run.vaults[1]->state.Set("coins", i);
        run.vaults[1]->state.Set("trial", trial);
        // Calls the manager directly, without a frame, to fit as many saves as possible into a few
        // milliseconds.
        run.manager->OnApplicationPause(true);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    // Waits until the child is really gone; before that it could still replace the file during the
    // read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reads without starting a run, so the check itself neither moves a damaged file aside nor
    // saves over it.
    const auto read = SaveManager::ReadFile(SavePath(), SaveSettings::DefaultKey);
    ASSERT_EQ(read.state, SaveManager::FileState::Ok) << "trial " << trial << ": " << read.error;
    ASSERT_TRUE(read.root["game"]["placed"].IsString()) << "trial " << trial;
    // Counts files that carry this trial's number. A file left from an earlier trial or from the
    // baseline shows that the child was killed too soon.
    overwritten += read.root["currency_manager"]["trial"].Int() == trial ? 1 : 0;
  }
  // Kills that all came before a child's first write would prove nothing.
  EXPECT_GT(overwritten, 20) << "too few children replaced the file before they were killed";
  std::cout << "[          ] in " << overwritten << " of 200 trials the child had replaced the file\n";
}

// ---- Saving while the game runs: a change is on disk at the end of its frame, piece moves at
// most once a second.

namespace {

struct RequestCase {
  const char* name;
  void (*request)();   // what the saveable says about its change (null: nothing)
  float frameSeconds;  // how long the frame after the change lasts, counted from the last save
  bool writtenAtOnce;  // the change is in the file at the end of that frame
  bool writtenLater;   // ... or, without another word, once a second has passed since the last save
};

// A frame of exactly 1.0 seconds already writes, so the wait ends at one second, not after it. The
// first row shows that a change nobody announces is not picked up by frames alone.
const RequestCase requestCases[] = {
    {"nothing said", nullptr, 0.1f, false, false},
    {"a change", &SaveManager::RequestSave, 0.1f, true, true},
    {"a piece move soon after a save", &SaveManager::RequestSaveSoon, 0.5f, false, true},
    {"a piece move a second after a save", &SaveManager::RequestSaveSoon, 1.0f, true, true},
};

}  // namespace

TEST_F(SaveManagerTest, ChangesAreWrittenAtTheEndOfTheirFrameAndPieceMovesAtMostOnceASecond) {
  for (const RequestCase& item : requestCases) {
    SCOPED_TRACE(item.name);
    // The run of the previous case saved as it ended, and that file would break the check that
    // nothing exists yet.
    fs::remove(SavePath());
    Run run = StartRun({"game"});
    run.scene->RunFrame(0.016f);
    run.vaults[0]->state.Set("coins", 1);
    SaveManager::RequestSave();
    EXPECT_FALSE(fs::exists(SavePath())) << "nothing is written before the frame ends";
    run.scene->RunFrame(0.016f);
    // This write also starts the second from which the frame times of the case are counted.
    ASSERT_EQ(DecodedFile(), R"({"game":{"coins":1}})") << "the first change is written at the end of its frame";

    run.vaults[0]->state.Set("coins", 2);
    if (item.request != nullptr) {
      item.request();
    }
    run.scene->RunFrame(item.frameSeconds);
    EXPECT_EQ(DecodedFile(), item.writtenAtOnce ? R"({"game":{"coins":2}})" : R"({"game":{"coins":1}})");
    // Eighty frames are about 1.33 seconds. With the 0.1 or 0.5 seconds before them the second is
    // well past, so a waiting save must have happened by now.
    for (int frame = 0; frame < 80; ++frame) {
      run.scene->RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(DecodedFile(), item.writtenLater ? R"({"game":{"coins":2}})" : R"({"game":{"coins":1}})");
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Starts from a fresh save, then counts how often the file changes. Thirty moves take 0.5 seconds
// and forty quiet frames about 0.67, together 1.17 seconds: past the limit once, but not twice.
TEST_F(SaveManagerTest, ManyPieceMovesInOneSecondAreOneWrite) {
  Run run = StartRun({"game"});
  run.scene->RunFrame(0.016f);
  SaveManager::RequestSave();
  run.scene->RunFrame(0.016f);
  int writes = 0;
  std::string last = DecodedFile();
  for (int move = 0; move < 30; ++move) {  // a piece placed or lifted every frame for half a second
    run.vaults[0]->state.Set("move", move);
    SaveManager::RequestSaveSoon();
    run.scene->RunFrame(1.0f / 60.0f);
    const std::string now = DecodedFile();
    // The move number differs each frame, so a write would show as a changed text.
    writes += now != last ? 1 : 0;
    last = now;
  }
  EXPECT_EQ(writes, 0) << "the moves within a second of the last save wait";
  for (int frame = 0; frame < 40; ++frame) {
    run.scene->RunFrame(1.0f / 60.0f);
    const std::string now = DecodedFile();
    writes += now != last ? 1 : 0;
    last = now;
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(last, R"({"game":{"move":29}})") << "the one write has the last move";
}

// ---- The size limit: no real save comes near it, a bigger file is damage.

namespace {

// The game's section of a player with that many unfinished levels, each of 18 pieces all on the
// board and all hinted: far more than the game can ever hold.
SaveMap GameSectionWithUnfinishedLevels(int count) {
  SaveList levels;
  for (int i = 0; i < count; ++i) {
    std::string placed;
    SaveList hints;
    for (int piece = 0; piece < 18; ++piece) {
      // Gives each piece its own cell as a pair of numbers: piece 0 is "10,10", piece 7 is "10,11"
      // and piece 17 is "13,12".
      placed += (piece == 0 ? "" : ",") + std::to_string(10 + piece % 7) + "," + std::to_string(10 + piece / 7);
      hints.items.emplace_back(piece);
    }
    SaveMap data;
    data.Add("timestamp", "c487e36863aea92a");
    data.Add("placed_cell_positions", placed);
    data.Add("hints_placed", hints);
    SaveMap entry;
    entry.Add("id", "hexagons_columns_master_" + std::to_string(i));
    entry.Add("data", data);
    levels.items.emplace_back(entry);
  }
  SaveMap game;
  game.Add("level_save_datas", levels);
  game.Add("num_levels_till_ad", 2);
  return game;
}

}  // namespace

// Tries both sides of the limit: a huge save that still fits must load as usual, while one a few
// bytes too big is refused although its content is good.
TEST_F(SaveManagerTest, ASaveBiggerThanAnyRealOneIsMovedAsideUnreadAndTheGameStartsFromDefaults) {
  SaveMap big;
  big.Add("game", GameSectionWithUnfinishedLevels(10000));
  const std::string tenThousand = SaveManager::BuildFileText(big, SaveSettings::DefaultKey);
  std::cout << "[          ] a save of 10 000 unfinished levels: " << tenThousand.size() << " bytes, the limit "
            << SaveManager::MaxFileBytes << "\n";
  // A whole, readable save just over the limit (each scrambled character takes three bytes).
  std::string padded = R"({"game":{"level":5,"filler":")";
  const std::string end = R"("}})";
  // The whole text gets a third of the limit plus one characters. For 16777216 that is 5592406,
  // and at three bytes each 16777218 bytes, two over the limit.
  padded += std::string(SaveManager::MaxFileBytes / 3 + 1 - padded.size() - end.size(), 'x') + end;
  const std::string overLimit = Utilities::EncryptDecrypt(padded, SaveSettings::DefaultKey);
  ASSERT_GT(overLimit.size(), SaveManager::MaxFileBytes);
  ASSERT_LE(overLimit.size(), SaveManager::MaxFileBytes + 3);

  const struct {
    const char* name;
    // A reference, to avoid another copy of many megabytes; both strings outlive the table.
    const std::string& bytes;
    bool read;
  } cases[] = {
      {"10 000 unfinished levels", tenThousand, true},
      {"just over the limit", overLimit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& copy : DamagedCopies()) {
      fs::remove(copy);
    }
    WriteRaw(c.bytes);
    {
      Run run = StartRun({"game"});
      // The refused save holds valid JSON with level 5, so a missing section here is due to size
      // alone.
      EXPECT_EQ(run.vaults[0]->loaded.has_value(), c.read);
      run.vaults[0]->state.Add("level", 6);
    }
    EXPECT_EQ(DecodedFile(), R"({"game":{"level":6}})") << "the next save is whole";
    const auto copies = DamagedCopies();
    if (c.read) {
      EXPECT_TRUE(copies.empty());
      continue;
    }
    // The log is not cleared between cases, but the refused case is the last, so this line can
    // only come from it.
    EXPECT_TRUE(log.Has(LogLevel::Error, "more than the 16777216"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::file_size(copies[0]), c.bytes.size()) << "the big file is kept whole";
  }
}

// ---- Files in the data folder that are not the save file.

TEST_F(SaveManagerTest, AStartRemovesTheTemporaryFilesOfDeadRunsOnly) {
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  // Leaves at once, without running the test framework's own exit work a second time in the child.
  if (dead == 0) {
    ::_exit(0);
  }
  // Until it is waited for, an ended child keeps its process id and would still look alive.
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string deadPid = std::to_string(dead);
  const std::string livePid = std::to_string(::getppid());  // whoever started the tests lives on
  const struct {
    std::string name;
    bool stale;
  } files[] = {
      {"save.txt.tmp-" + deadPid + "-0", true},
      {"save.txt.tmp-" + deadPid + "-17", true},
      {"save.txt.tmp-" + std::to_string(::getpid()) + "-3", true},  // a dead run that had this pid
      {"save.txt.damaged-20261224-101010.tmp-" + deadPid + "-2", true},
      {"save.txt.tmp-" + livePid + "-0", false},  // a live process may be writing it now
      {"save.txt.tmp-notes", false},
      {"save.txt.tmp-" + deadPid, false},
      {"notes.txt.tmp-" + deadPid + "-0", false},
  };
  for (const auto& file : files) {
    std::ofstream(folder + "/" + file.name) << std::string(1000, 'x');
  }
  Run run = StartRun({"game"});
  for (const auto& file : files) {
    EXPECT_EQ(fs::exists(folder + "/" + file.name), !file.stale) << file.name;
  }
}

// Null sections inside a sound root are found one by one as saveables ask for them. Each gets its
// own error, but the file is the same each time, so a single copy is enough.
TEST_F(SaveManagerTest, ASaveWithEveryBadSectionIsCopiedAsideOnce) {
  WriteRaw(Utilities::EncryptDecrypt(
      R"({"game":null,"currency_manager":null,"sound_manager":null,"mobile_ads_manager":null})",
      SaveSettings::DefaultKey));
  {
    Run run = StartRun({"game", "currency_manager", "sound_manager", "mobile_ads_manager"});
    for (const Vault* vault : run.vaults) {
      EXPECT_FALSE(vault->loaded.has_value()) << vault->id;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "is not an object"), 4) << "each bad section is reported";
  }
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

TEST_F(SaveManagerTest, ALinkedSaveIsWrittenThroughInsideTheFolderAndRefusedOutsideIt) {
  // Beside the data folder, so that "../" from the one reaches the other.
  const TempFolder outsideScratch("outside");
  const std::string outside = outsideScratch.String();
  fs::create_directories(folder + "/profiles");
  const std::string before = Utilities::EncryptDecrypt(R"({"game":{"level":1}})", SaveSettings::DefaultKey);
  const struct {
    const char* name;
    std::string target;
    bool followed;
  } cases[] = {
      {"into a folder inside", folder + "/profiles/save.txt", true},
      {"relative, inside", "profiles/save.txt", true},
      {"to another folder", outside + "/save.txt", false},
      {"out and back through ..", "../" + fs::path(outside).filename().string() + "/save.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link of the previous case, not the file it points to.
    fs::remove(SavePath());
    // A relative link is resolved from the folder it lies in, so the test has to do the same to
    // reach the real file.
    const std::string target = c.target[0] == '/' ? c.target : folder + "/" + c.target;
    ASSERT_TRUE(Engine::FileStorage::WriteAll(target, before).ok);
    fs::create_symlink(c.target, SavePath());
    const int errorsBefore = log.CountLevel(LogLevel::Error);
    {
      Run run = StartRun({"game"});
      EXPECT_EQ(run.vaults[0]->loaded.has_value(), c.followed);
      // The problem text is set exactly when the link is refused, which is how the player would
      // learn of it.
      EXPECT_EQ(run.manager->SaveProblem().empty(), c.followed) << run.manager->SaveProblem();
      run.vaults[0]->state.Add("level", 2);
    }
    EXPECT_TRUE(fs::is_symlink(SavePath())) << "the link stays a link";
    const std::string written = Testing::ReadSaveText(target);
    EXPECT_EQ(written, c.followed ? R"({"game":{"level":2}})" : R"({"game":{"level":1}})");
    // The run both loads and saves at quit, yet the refusal adds one error, not two.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), errorsBefore + (c.followed ? 0 : 1)) << "a refusal is said once";
  }
}

// ---- Two copies of the game on one data folder, and a folder that cannot be written.

TEST_F(SaveManagerTest, WhileAnotherRunHoldsTheFolderNothingIsWrittenAndThePlayerIsTold) {
  {
    Run first = StartRun({"currency_manager"});
    first.vaults[0]->state.Add("coins", 300);
  }
  const std::string firstSave = DecodedFile();
  // Held by the test itself, which is enough for the runs below to find the folder taken.
  Engine::FileLock other;  // the first copy of the game, still running
  std::string why;
  ASSERT_EQ(other.TryAcquire(folder, why), Engine::FileLock::Outcome::Acquired) << why;
  {
    Run second = StartRun({"currency_manager"});
    ASSERT_TRUE(second.vaults[0]->loaded.has_value()) << "the second copy still reads the progress";
    EXPECT_NE(second.manager->SaveProblem().find("another copy"), std::string::npos);
    second.vaults[0]->state.Add("coins", 500);
    // Both this pause and the quit that follows have to leave the file alone.
    second.scene->SendApplicationPause(true);
  }
  EXPECT_EQ(DecodedFile(), firstSave) << "the second copy never wrote";
  // Must come before the third run, which is to find the folder free.
  other.Release();
  {
    Run third = StartRun({"currency_manager"});
    EXPECT_EQ(third.manager->SaveProblem(), "");
    third.vaults[0]->state.Add("coins", 700);
  }
  EXPECT_EQ(DecodedFile(), R"({"currency_manager":{"coins":700}})") << "once the folder is free saving works again";
}

TEST_F(SaveManagerTest, EveryFailedSaveIsLoggedAndTheFirstReasonIsKeptForThePlayer) {
  Run run = StartRun({"game"});
  run.scene->RunFrame(0.016f);
  Engine::FileStorage::SetSyncFunctionForTesting(&FailingSync);
  // Each round asks again and runs a frame, so there are three separate attempts and not one that
  // is retried.
  for (int save = 0; save < 3; ++save) {
    run.vaults[0]->state.Set("level", save);
    SaveManager::RequestSave();
    run.scene->RunFrame(0.016f);
  }
  Engine::FileStorage::SetSyncFunctionForTesting(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write the save file"), 3) << "each failure is logged";
  // The text comes from the sync step, so the player's message names the cause and not just that
  // saving failed.
  EXPECT_NE(run.manager->SaveProblem().find("Could not sync"), std::string::npos) << run.manager->SaveProblem();
  // A failure does not switch saving off: with the sync working again, the next request writes as
  // usual.
  run.vaults[0]->state.Set("level", 9);
  SaveManager::RequestSave();
  run.scene->RunFrame(0.016f);
  EXPECT_EQ(DecodedFile(), R"({"game":{"level":9}})") << "the next save tries again";
}
