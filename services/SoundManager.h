#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/audio/AudioPlayer.h"
#include "services/ISaveable.h"
#include "services/SingletonComponent.h"
#include "services/SoundInfo.h"
#include "services/SoundTable.h"

namespace Tovrek {

// Plays every sound of the game by id and keeps the player's two switches (music, sound
// effects), which it stores in the save file under "sound_manager". Each playback gets a child
// object of its own with one audio player; a sound played once is dropped in the first frame it
// has ended, a looped one stays until it is stopped or its type is switched off.
class SoundManager : public Engine::ComponentOf<SoundManager, SingletonComponent<SoundManager>>, public ISaveable {
public:
  using SoundType = Tovrek::SoundType;
  using SoundInfo = Tovrek::SoundInfo;

  struct PlayingSound {
    SoundInfo soundInfo;
    Engine::Handle<Engine::AudioPlayer> audioSource;
  };

  // The sound table, searched in order; authored, the shipped table unless the builder sets one.
  std::vector<SoundInfo> soundInfos = SoundTable::Instance().soundInfos;

  bool IsMusicOn() const { return isMusicOn; }
  bool IsSoundEffectsOn() const { return isSoundEffectsOn; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Play(const std::string& id) { Play(id, false, 0); }
  // Each call makes a new player, so one id may sound several times at once.
  void Play(const std::string& id, bool loop, float playDelay);
  // Stops and removes every playback of that id, looping or not.
  void Stop(const std::string& id);
  // Stops and removes every playback whose entry has that type.
  void Stop(SoundType type);
  // Sets a switch; switching on starts the type's start-up loops (the music) again, switching off
  // stops every sound of the type at once.
  void SetSoundTypeOnOff(SoundType type, bool isOn);

  std::string SaveId() const override { return "sound_manager"; }
  SaveMap Save() override;
  // True when the save file has a section for the switches.
  bool LoadSave();

  // The live playbacks, for the state dump and the tests.
  const std::vector<PlayingSound>& PlayingAudioSources() const { return playingAudioSources; }
  const std::vector<PlayingSound>& LoopingAudioSources() const { return loopingAudioSources; }

private:
  const SoundInfo* GetSoundInfo(const std::string& id) const;
  Engine::AudioPlayer* CreateAudioSource(const std::string& id);
  void PlayAtStart(SoundType type);
  static void StopAllSounds(const std::string& id, std::vector<PlayingSound>& playingSounds);
  static void StopAllSounds(SoundType type, std::vector<PlayingSound>& playingSounds);

  std::vector<PlayingSound> playingAudioSources;  // played once
  std::vector<PlayingSound> loopingAudioSources;
  bool isMusicOn = true;
  bool isSoundEffectsOn = true;
};

}  // namespace Tovrek
