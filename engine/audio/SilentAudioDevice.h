#pragma once

#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

namespace Tovrek::Engine {

// Plays nothing but keeps time exactly as a sound card would: a clip "plays" for its length in game
// time after its delay, and a looping clip until it is stopped. Headless runs and machines without
// sound use it, so that the game behaves the same everywhere.
class SilentAudioDevice : public AudioDevice {
public:
  bool IsSilent() const override { return true; }
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay, float offset) override;
  void Stop(VoiceId voice) override { voices.erase(voice); }
  void StopAll() override { voices.clear(); }
  bool IsPlaying(VoiceId voice) override;
  bool IsPaused(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  float Position(VoiceId voice) override;
  std::size_t ActiveVoices() override;
  void Update() override;

private:
  struct Voice {
    double length = 0;
    bool loop = false;
    float volume = 1;
    double offset = 0;
    VoiceClock clock;
  };
  // Seconds of the clip that have sounded, not wrapped for loops.
  static double Elapsed(const Voice& voice, double now);
  static bool Ended(const Voice& voice, double now);

  std::unordered_map<VoiceId, Voice> voices;
};

}  // namespace Tovrek::Engine
