/*
 * Chooses the current audio device and supplies one that only does arithmetic on game time. Play
 * records a clip's length, offset and start time under a new id; later queries look the id up and
 * work out the state from the clock. Nothing counts down, so a voice ends by comparison alone.
 * Update drops ended voices from the map, and an unknown id reads as not playing, at position 0.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Time.h"

namespace Tovrek::Engine {

namespace {

AudioDevice* installed = nullptr;

}  // namespace

AudioDevice& AudioDevice::Current() {
  if (installed != nullptr) {
    return *installed;
  }
  static SilentAudioDevice fallback;
  return fallback;
}

void AudioDevice::SetCurrent(AudioDevice* device) { installed = device; }

VoiceId AudioDevice::NextVoiceId() {
  // Ids start at 1 because 0 means no voice.
  static std::atomic<VoiceId> next{1};
  return next++;
}

VoiceId SilentAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay,
                                float offset) {
  if (clip == nullptr) {
    return 0;
  }
  Voice voice;
  voice.length = clip->Length();
  voice.loop = loop;
  voice.volume = volume;
  // A start in the future holds Elapsed at 0 until the delay is over.
  voice.clock.startAt = Time::GameTime() + std::max(0.0f, delay);
  voice.offset = std::clamp(static_cast<double>(offset), 0.0, voice.length);
  const VoiceId id = NextVoiceId();
  voices[id] = voice;
  return id;
}

double SilentAudioDevice::Elapsed(const Voice& voice, double now) { return voice.clock.Elapsed(now); }

bool SilentAudioDevice::Ended(const Voice& voice, double now) {
  if (voice.loop) {
    // A loop ends by itself only when its clip has no length.
    return voice.length <= 0;
  }
  // A 3 s clip started at offset 1 ends once 2 s have elapsed.
  return voice.offset + Elapsed(voice, now) >= voice.length;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) {
  const auto found = voices.find(voice);
  return found != voices.end() && !found->second.clock.paused && !Ended(found->second, Time::GameTime());
}

bool SilentAudioDevice::IsPaused(VoiceId voice) {
  const auto found = voices.find(voice);
  return found != voices.end() && found->second.clock.paused;
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const auto found = voices.find(voice);
  // A second pause would overwrite pausedAt and lose the time already spent paused, so a repeated
  // state is ignored.
  if (found == voices.end() || found->second.clock.paused == paused) {
    return;
  }
  VoiceClock& clock = found->second.clock;
  const double now = Time::GameTime();
  if (paused) {
    clock.Pause(now);
  } else {
    // Paused during its delay, the clip had not started yet.
    clock.Resume(now, clock.pausedAt >= clock.startAt);
  }
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const auto found = voices.find(voice); found != voices.end()) {
    found->second.volume = volume;
  }
}

float SilentAudioDevice::Position(VoiceId voice) {
  const auto found = voices.find(voice);
  if (found == voices.end()) {
    return 0;
  }
  const Voice& v = found->second;
  const double position = v.offset + Elapsed(v, Time::GameTime());
  if (v.loop && v.length > 0) {
    // With a 2 s loop, offset 0.5 and 4 s elapsed, 4.5 wraps to 0.5.
    return static_cast<float>(std::fmod(position, v.length));
  }
  return static_cast<float>(std::min(position, v.length));
}

std::size_t SilentAudioDevice::ActiveVoices() {
  const double now = Time::GameTime();
  return static_cast<std::size_t>(
      std::count_if(voices.begin(), voices.end(), [now](const auto& entry) { return !Ended(entry.second, now); }));
}

void SilentAudioDevice::Update() {
  const double now = Time::GameTime();
  // A paused voice's elapsed time stands still, so one paused midway stays in the map.
  std::erase_if(voices, [now](const auto& entry) { return Ended(entry.second, now); });
}

}  // namespace Tovrek::Engine
