/*
 * Runs the sound manager and button sounds inside a real scene on a silent device and checks which
 * playbacks exist after each call. StartRun prepares the save file, builds a fresh scene and runs
 * one frame; a test then plays, stops or switches sounds and compares the list of one-shot sounds,
 * the list of loops and the child objects under the manager. The lists are compared in order, and
 * a loop that is started again goes to the end. Time is driven by the frames a test runs, so two
 * calls with no frame between them happen at the same moment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SaveText.h"
#include "TempFolder.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/io/FileStorage.h"
#include "engine/ui/Button.h"
#include "services/ButtonSound.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"
#include "services/SoundManager.h"
#include "services/TestLog.h"
#include "services/Utilities.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;
namespace fs = std::filesystem;

namespace {

// Length of one frame in seconds. The shortest clip in the table lasts 0.2 s, so a sound spans
// several frames.
constexpr float Frame = 0.05f;

// A clip of silence that lasts `seconds`.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds) {
  // At 1000 samples a second the sample count is the length in milliseconds: 2.0 s gives 2000 zero
  // samples.
  return Engine::AudioClip::FromFloatSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1000);
}

// The id doubles as the clip's name. The volume of 0.5 is not a default value, so a player that
// shows it must have taken it from the entry.
SoundInfo Entry(const std::string& id, SoundType type, bool playAndLoopOnStart, float seconds) {
  SoundInfo info;
  info.id = id;
  info.audioClip = Clip(id, seconds);
  info.type = type;
  info.playAndLoopOnStart = playAndLoopOnStart;
  info.clipVolume = 0.5f;
  return info;
}

// A save manager and a sound manager on a silent device, as the game builds them; the table has
// a start-up music loop, a second music entry, a start-up looped effect and a short effect.
class SoundManagerTest : public ::testing::Test {
protected:
  // Data folder, save settings, clock and current device are static state shared by all tests in
  // the process, so each test sets them afresh before it builds a scene.
  void SetUp() override {
    folder = scratch.String();
    Engine::FileStorage::SetDataFolder(folder);
    SaveSettings::Reset();
    Engine::Time::Reset();
    Engine::AudioDevice::SetCurrent(&device);
  }
  void TearDown() override {
    // The scene goes first, while the device its players were made on is still current; after that
    // the device pointer is cleared, because it points into this fixture.
    scene.reset();
    Engine::AudioDevice::SetCurrent(nullptr);
    Engine::FileStorage::SetDataFolder("");
  }

  // Builds the scene and runs its first frame, in which the manager starts.
  SoundManager* StartRun(const std::string& savedJson = "") {
    // The old scene is torn down before the file is touched, so nothing it might still write can
    // end up in the new run. From here until the new manager is created, `manager` points to a
    // freed object.
    scene.reset();
    fs::remove(SavePath());
    // An empty text means a first run: the file stays deleted and the manager has only its
    // defaults.
    if (!savedJson.empty()) {
      EXPECT_TRUE(Testing::WriteSaveText(SavePath(), savedJson));
    }
    scene = std::make_unique<Engine::Scene>();
    {
      // The table is filled while the build scope is open, so the manager already has its entries
      // when it starts in the first frame.
      Engine::Scene::Build build;
      SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
      manager = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
      manager->soundInfos = {
          Entry("music", SoundType::Music, true, 2.0f),
          Entry("jingle", SoundType::Music, false, 0.3f),
          Entry("ambience", SoundType::SoundEffect, true, 1.0f),
          Entry("shape-placed", SoundType::SoundEffect, false, 0.2f),
      };
    }
    scene->RunFrame(Frame);
    return manager;
  }
  std::string SavePath() const { return folder + "/save.txt"; }
  // Adds up frame lengths in float, so rounding can add one frame to the count. The tests
  // therefore leave a margin around the moments they check.
  void RunFor(float seconds) {
    for (float t = 0; t < seconds; t += Frame) {
      scene->RunFrame(Frame);
    }
  }

  // Keeps the order of the list, which the tests rely on to see that a restarted loop is appended.
  static std::vector<std::string> Ids(const std::vector<SoundManager::PlayingSound>& sounds) {
    std::vector<std::string> ids;
    for (const auto& sound : sounds) {
      ids.push_back(sound.soundInfo.id);
    }
    return ids;
  }
  std::vector<std::string> Playing() const { return Ids(manager->PlayingAudioSources()); }
  std::vector<std::string> Looping() const { return Ids(manager->LoopingAudioSources()); }
  // The playback objects left under the manager once destroyed objects are freed.
  std::vector<std::string> Children() {
    // This frees destroyed objects in the whole scene, so a pointer to a stopped player must be
    // read before Children is called, not after.
    scene->FlushDestroyed();
    std::vector<std::string> names;
    for (int i = 0; i < manager->Owner()->ChildCount(); ++i) {
      names.push_back(manager->Owner()->Child(i)->Name());
    }
    return names;
  }
  using Names = std::vector<std::string>;

  // Members are destroyed in reverse order: the log is listening before anything else exists and
  // stops last, and the device outlives the scene that plays on it.
  TestLog log;
  Engine::SilentAudioDevice device;
  TempFolder scratch{"sound"};
  std::string folder;
  std::unique_ptr<Engine::Scene> scene;
  // Owned by the scene and valid only while that scene and the manager's object live; StartRun
  // replaces it.
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, FirstRunStartsWithBothSwitchesOnAndTheStartUpLoopsPlaying) {
  StartRun();
  EXPECT_TRUE(manager->IsMusicOn());
  EXPECT_TRUE(manager->IsSoundEffectsOn());
  EXPECT_EQ(Looping(), (Names{"music", "ambience"}));
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Children(), (Names{"sound_music", "sound_ambience"}));
  const Engine::AudioPlayer* music = manager->LoopingAudioSources()[0].audioSource.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_EQ(music->clip, manager->soundInfos[0].audioClip);
  // Five seconds is more than twice the 2 s music clip and five times the 1 s ambience, so both
  // loops must have wrapped around.
  RunFor(5);
  EXPECT_TRUE(music->IsPlaying()) << "a loop outlives its clip";
  EXPECT_EQ(Looping(), (Names{"music", "ambience"}));
}

TEST_F(SoundManagerTest, MusicSwitchStopsAndRestartsOneCopyOfTheMusic) {
  StartRun();
  // Kept from before the switch, so the test can ask this very player whether it was stopped. It
  // is read before Children frees it.
  const Engine::AudioPlayer* first = manager->LoopingAudioSources()[0].audioSource.Get();
  manager->Play("jingle");

  manager->SetSoundTypeOnOff(SoundType::Music, false);
  EXPECT_FALSE(manager->IsMusicOn());
  EXPECT_FALSE(first->IsPlaying()) << "stopped at once, not at the end of the frame";
  EXPECT_EQ(Looping(), (Names{"ambience"}));
  EXPECT_TRUE(Playing().empty()) << "music played once stops too";
  EXPECT_EQ(Children(), (Names{"sound_ambience"}));

  // Neither the looped nor the one-shot form may get past a music switch that is off.
  manager->Play("music", true, 0);
  manager->Play("jingle");
  EXPECT_EQ(Children(), (Names{"sound_ambience"})) << "music while it is off makes no player";

  // Switching off twice must not upset the state: the next switch on still has to start the music
  // exactly once.
  manager->SetSoundTypeOnOff(SoundType::Music, false);
  manager->SetSoundTypeOnOff(SoundType::Music, true);
  EXPECT_TRUE(manager->IsMusicOn());
  // The ambience kept running and so comes first; the music was removed and is now appended. The
  // jingle is music too, but it is not marked to play on start.
  EXPECT_EQ(Looping(), (Names{"ambience", "music"})) << "only the start-up music, not the jingle";
  const Engine::AudioPlayer* again = manager->LoopingAudioSources()[1].audioSource.Get();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsPlaying());
  EXPECT_TRUE(again->loop);
  EXPECT_FLOAT_EQ(again->TimePosition(), 0.0f) << "from the beginning";

  // Switching on what is already on must not run the start-up loop again beside the one that is
  // playing.
  manager->SetSoundTypeOnOff(SoundType::Music, true);
  EXPECT_EQ(Looping(), (Names{"ambience", "music"})) << "no second copy of the music";
  EXPECT_EQ(Children(), (Names{"sound_ambience", "sound_music"}));
}

TEST_F(SoundManagerTest, EffectsSwitchStopsEffectsIncludingLoopedOnes) {
  StartRun();
  manager->Play("shape-placed");
  // A loop started by a call, not by the table. It must stop with the switch and, unlike the
  // ambience, not come back with it.
  manager->Play("shape-placed", true, 0);

  manager->SetSoundTypeOnOff(SoundType::SoundEffect, false);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Looping(), (Names{"music"}));
  manager->Play("shape-placed");
  EXPECT_EQ(Children(), (Names{"sound_music"})) << "an effect while effects are off makes no player";

  manager->SetSoundTypeOnOff(SoundType::SoundEffect, true);
  // The music was untouched by this switch and keeps its first place; the ambience is started
  // again behind it.
  EXPECT_EQ(Looping(), (Names{"music", "ambience"})) << "only the start-up loop comes back";
  EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundManagerTest, FinishedSoundsAreDroppedInTheNextFrame) {
  StartRun();
  manager->Play("shape-placed");
  manager->Play("shape-placed");
  // Waits 0.5 s and then plays for 0.2 s, so it ends at about 0.7 s. The two above end at 0.2 s.
  manager->Play("shape-placed", false, 0.5f);
  const Engine::AudioPlayer* first = manager->PlayingAudioSources()[0].audioSource.Get();
  const Engine::AudioPlayer* second = manager->PlayingAudioSources()[1].audioSource.Get();
  EXPECT_NE(first, second) << "each call makes a player of its own";
  EXPECT_EQ(Children(),
            (Names{"sound_music", "sound_ambience", "sound_shape-placed", "sound_shape-placed", "sound_shape-placed"}));

  // At 0.3 s the first two are over and the third has not begun.
  RunFor(0.3f);
  EXPECT_EQ(Playing(), (Names{"shape-placed"})) << "the delayed one counts as playing while it waits";
  EXPECT_EQ(Children(), (Names{"sound_music", "sound_ambience", "sound_shape-placed"}));

  // Now at about 0.9 s, past the 0.7 s at which the delayed sound ends. The start-up loops must be
  // left alone by the same clean-up.
  RunFor(0.6f);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Children(), (Names{"sound_music", "sound_ambience"}));
  EXPECT_EQ(Looping(), (Names{"music", "ambience"}));
}

TEST_F(SoundManagerTest, PlaybackWhoseObjectWasDestroyedElsewhereIsDropped) {
  StartRun();
  manager->Play("shape-placed");
  // Destroys the playback object behind the manager's back, so its list still has an entry whose
  // player is about to vanish.
  SceneObject::Destroy(manager->PlayingAudioSources()[0].audioSource->Owner());
  scene->RunFrame(Frame);  // frees the object at its end
  // The manager can notice the loss only in a frame that runs after the object was freed, hence
  // the second frame.
  scene->RunFrame(Frame);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Children(), (Names{"sound_music", "sound_ambience"}));
}

// Each case starts from the same seven playbacks: one-shots shape-placed, jingle, shape-placed,
// and loops music, ambience, shape-placed, jingle. The table lists what must be left, in order.
// Stopping by the id shape-placed, for example, takes two one-shots and one loop and leaves 1 + 3.
TEST_F(SoundManagerTest, StopByIdAndByTypeRemovesEveryMatchingPlayback) {
  const struct {
    const char* name;
    std::function<void(SoundManager&)> stop;
    Names playing;
    Names looping;
  } cases[] = {
      {"by id", [](SoundManager& m) { m.Stop("shape-placed"); }, {"jingle"}, {"music", "ambience", "jingle"}},
      {"by an id that is not playing",
       [](SoundManager& m) { m.Stop("nothing"); },
       {"shape-placed", "jingle", "shape-placed"},
       {"music", "ambience", "shape-placed", "jingle"}},
      {"by music",
       [](SoundManager& m) { m.Stop(SoundType::Music); },
       {"shape-placed", "shape-placed"},
       {"ambience", "shape-placed"}},
      {"by effect", [](SoundManager& m) { m.Stop(SoundType::SoundEffect); }, {"jingle"}, {"music", "jingle"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so that no case sees what the one before it stopped.
    StartRun();
    manager->Play("shape-placed");
    manager->Play("jingle");
    manager->Play("shape-placed");
    manager->Play("shape-placed", true, 0);
    manager->Play("jingle", true, 0);
    std::vector<const Engine::AudioPlayer*> before;
    for (const auto* list : {&manager->PlayingAudioSources(), &manager->LoopingAudioSources()}) {
      for (const auto& sound : *list) {
        before.push_back(sound.audioSource.Get());
      }
    }
    c.stop(*manager);
    EXPECT_EQ(Playing(), c.playing);
    EXPECT_EQ(Looping(), c.looping);
    EXPECT_EQ(Children().size(), c.playing.size() + c.looping.size()) << "stopped playbacks lose their objects";
    EXPECT_TRUE(manager->IsMusicOn() && manager->IsSoundEffectsOn()) << "stopping is not switching off";
  }
}

TEST_F(SoundManagerTest, UnknownIdLogsAndPlaysNothing) {
  StartRun();
  // Drops whatever start-up logged, so the count below belongs to this one call.
  log.lines.clear();
  // Differs from the table's id in its capitals only, which shows that ids are matched case by
  // case.
  manager->Play("Shape-Placed");
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(log.lines.back().message, "[SoundManager] There is no Sound Info with the given id: Shape-Placed");
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Children().size(), 2u);
}

TEST_F(SoundManagerTest, SwitchesSurviveIntoTheNextRun) {
  StartRun();
  manager->SetSoundTypeOnOff(SoundType::Music, false);
  // By the time the application is paused the switches must be in the save file, since a paused
  // application may not get another chance to write.
  scene->SendApplicationPause(true);
  const std::string text = Testing::ReadSaveText(SavePath());
  EXPECT_EQ(text, R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");

  // StartRun deletes the file and writes the same text back, so the new manager has to read its
  // switches from there.
  StartRun(text);
  EXPECT_FALSE(manager->IsMusicOn());
  EXPECT_TRUE(manager->IsSoundEffectsOn());
  EXPECT_EQ(Looping(), (Names{"ambience"})) << "no music at start while it is off";
  manager->SetSoundTypeOnOff(SoundType::Music, true);
  EXPECT_EQ(Looping(), (Names{"ambience", "music"}));
}

// The first case shows that a readable false is obeyed. In the others a value is of the wrong type
// or absent, or the section is not an object, and both switches keep their default of on.
TEST_F(SoundManagerTest, SwitchesThatCannotBeReadStayOn) {
  const struct {
    const char* json;
    bool music;
    bool effects;
  } cases[] = {
      {R"({"sound_manager":{"is_music_on":true,"is_sound_effects_on":false}})", true, false},
      {R"({"sound_manager":{"is_music_on":"no","is_sound_effects_on":0}})", true, true},
      {R"({"sound_manager":{}})", true, true},
      {R"({"sound_manager":[false]})", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    StartRun(c.json);
    EXPECT_EQ(manager->IsMusicOn(), c.music);
    EXPECT_EQ(manager->IsSoundEffectsOn(), c.effects);
  }
}

// A button with its sound; the scene's first frame wakes and starts them.
class ButtonSoundTest : public SoundManagerTest {
protected:
  // The sound id is set before the build scope closes. The button belongs to the scene; without a
  // parent it is a root object.
  Engine::Button* AddButton(const std::string& soundId, SceneObject* parent = nullptr) {
    Engine::Scene::Build build;
    SceneObject* object = SceneObject::Create("Button", parent);
    auto* button = object->AddComponent<Engine::Button>();
    object->AddComponent<ButtonSound>()->soundId = soundId;
    return button;
  }
};

TEST_F(ButtonSoundTest, ClickPlaysTheSoundOnce) {
  StartRun();
  Engine::Button* button = AddButton("shape-placed");
  // No frame has run since the button was built, so the sound must already be listening when
  // AddButton returns.
  button->onClick.Invoke();
  EXPECT_EQ(Playing(), (Names{"shape-placed"}));
}

TEST_F(ButtonSoundTest, ClonedButtonPlaysItsSoundOncePerClick) {
  StartRun();
  Engine::Button* original = AddButton("shape-placed");
  SceneObject* clone = SceneObject::Instantiate(*original->Owner(), nullptr);
  // Gives the clone a frame to start in. If the copy carried over the original's listener and also
  // added its own, one click would play two sounds.
  scene->RunFrame(Frame);
  clone->GetComponent<Engine::Button>()->onClick.Invoke();
  EXPECT_EQ(Playing(), (Names{"shape-placed"}));
  // No frame runs between the clicks, so the clone's sound is still listed when the original adds
  // its own.
  original->onClick.Invoke();
  EXPECT_EQ(Playing(), (Names{"shape-placed", "shape-placed"}));
}

TEST_F(ButtonSoundTest, ClickWithoutASoundManagerOrAfterTheSoundIsGoneDoesNothing) {
  StartRun();
  Engine::Button* button = AddButton("shape-placed");
  // Only the sound goes; the button and its event stay. A listener left behind would be called on
  // a freed component.
  button->Owner()->DestroyComponent(button->Owner()->GetComponent<ButtonSound>());
  scene->FlushDestroyed();
  button->onClick.Invoke();
  EXPECT_TRUE(Playing().empty());

  // From here on `manager` points to a freed object, so the rest of the test looks at the log and
  // not at the playback lists.
  SceneObject::Destroy(manager->Owner());
  scene->FlushDestroyed();
  Engine::Button* orphan = AddButton("shape-placed");
  log.lines.clear();
  orphan->onClick.Invoke();
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
