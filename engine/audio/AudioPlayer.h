#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace Tovrek::Engine {

// Plays a clip on the current audio device. Changes to `volume` reach a playing voice on the next
// frame; the voice stops when the player is disabled or destroyed.
class AudioPlayer : public ComponentOf<AudioPlayer> {
public:
  AudioPlayer() = default;
  // A copy made for a clone plays nothing until asked to.
  AudioPlayer(const AudioPlayer& other);

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;

  void Play() { PlayDelayed(0); }
  // Starts after `seconds` of game time; counts as playing from now.
  void PlayDelayed(float seconds);
  void Stop();
  // True from Play until the clip has ended (never for a loop) or was stopped; false while paused.
  bool IsPlaying() const;
  void Pause();
  void UnPause();
  bool IsPaused() const;

  // Seconds into the clip. Setting it before Play chooses where the clip starts; while it plays,
  // it jumps there.
  float TimePosition() const;
  void SetTimePosition(float seconds);

  void Update() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

private:
  VoiceId voice = 0;
  float startOffset = 0;
  float appliedVolume = 1;
};

}  // namespace Tovrek::Engine
