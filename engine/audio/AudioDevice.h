#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Tovrek::Engine {

// One sounding of a clip. Ids are never reused, so a stale id simply reads as not playing.
using VoiceId = std::uint64_t;

// Where clips are played. Times (delays, positions) are seconds of game time, so a silent device
// and a real one agree on when a sound ends.
class AudioDevice {
public:
  virtual ~AudioDevice() = default;

  // True when nothing is heard (no sound card, headless runs).
  virtual bool IsSilent() const = 0;

  // Starts the clip `delay` seconds from now, `offset` seconds into it; volume 0..1.
  virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay, float offset) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  // True from Play (a delayed voice included) until the clip has ended or was stopped; false while
  // paused.
  virtual bool IsPlaying(VoiceId voice) = 0;
  virtual bool IsPaused(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Seconds into the clip; 0 for an unknown voice.
  virtual float Position(VoiceId voice) = 0;
  // Voices not yet ended.
  virtual std::size_t ActiveVoices() = 0;
  // Once per frame: starts delayed voices that are due and forgets ended ones.
  virtual void Update() = 0;

  // The device the game plays on: the platform's, or a silent one when no platform installed any.
  static AudioDevice& Current();
  static void SetCurrent(AudioDevice* device);

protected:
  static VoiceId NextVoiceId();
};

}  // namespace Tovrek::Engine
