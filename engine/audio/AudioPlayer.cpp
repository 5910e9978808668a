/*
 * Controls the one voice a component has on the current audio device. Starting a clip stores the
 * device's voice id, and pausing, stopping and position queries pass that id back, with 0 meaning
 * there is no voice. Volume changes wait for Update, which forwards a value only when it differs
 * from the last one sent.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

namespace Tovrek::Engine {

// The voice id is not copied, so destroying the copy cannot stop the original's sound.
AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : ComponentOf<AudioPlayer>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      startOffset(other.startOffset) {}

void AudioPlayer::PlayDelayed(float seconds) {
  Stop();
  if (clip == nullptr) {
    return;
  }
  voice = AudioDevice::Current().Play(clip, loop, volume, std::max(0.0f, seconds), startOffset);
  appliedVolume = volume;
  // The offset serves one start; the next Play begins at 0 unless SetTimePosition runs again.
  startOffset = 0;
}

void AudioPlayer::Stop() {
  if (voice != 0) {
    AudioDevice::Current().Stop(voice);
    voice = 0;
  }
}

bool AudioPlayer::IsPlaying() const { return voice != 0 && AudioDevice::Current().IsPlaying(voice); }

void AudioPlayer::Pause() {
  if (voice != 0) {
    AudioDevice::Current().SetPaused(voice, true);
  }
}

void AudioPlayer::UnPause() {
  if (voice != 0) {
    AudioDevice::Current().SetPaused(voice, false);
  }
}

bool AudioPlayer::IsPaused() const { return voice != 0 && AudioDevice::Current().IsPaused(voice); }

float AudioPlayer::TimePosition() const {
  if (voice != 0 && (IsPlaying() || IsPaused())) {
    return AudioDevice::Current().Position(voice);
  }
  return startOffset;
}

void AudioPlayer::SetTimePosition(float seconds) {
  const float length = clip != nullptr ? clip->Length() : 0.0f;
  startOffset = std::clamp(seconds, 0.0f, length);
  if (IsPlaying()) {
    Play();  // starts again from the new offset
  }
}

void AudioPlayer::Update() {
  if (voice != 0 && volume != appliedVolume) {
    AudioDevice::Current().SetVolume(voice, volume);
    appliedVolume = volume;
  }
}

}  // namespace Tovrek::Engine
