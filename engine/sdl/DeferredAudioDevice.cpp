/*
 * Plays sounds on a silent device until Open gets a real one, then moves the voices still playing
 * or paused over to it. Callers keep the ids they were given, as Route turns an early id into the
 * card's through handedOver. If opening fails, the silent device goes on serving the calls.
 */
#include "engine/sdl/DeferredAudioDevice.h"

#include "engine/Log.h"

namespace Tovrek::Engine {

void DeferredAudioDevice::Open() {
  if (tried) {
    return;
  }
  // Set before the opener runs, so a failed attempt is not repeated either.
  tried = true;
  std::string error;
  device = opener(error);
  if (device == nullptr) {
    failed = true;
    Log::Info("[Platform] No sound device (" + error + "); the game plays silently");
    return;
  }
  // The voices still sounding go on from where their silent twin has got to; a voice still
  // waiting out its delay starts at once (the delay is short beside the time it took to open).
  for (auto& [id, voice] : early) {
    if (!silent.IsPlaying(id) && !silent.IsPaused(id)) {
      continue;
    }
    const VoiceId moved = device->Play(voice.clip, voice.loop, voice.volume, 0, silent.Position(id));
    // Play cannot start a voice paused, so the pause follows it.
    if (silent.IsPaused(id)) {
      device->SetPaused(moved, true);
    }
    handedOver[id] = moved;
  }
  early.clear();
  // Left running, the silent twins would be counted a second time by ActiveVoices, which adds up
  // both devices.
  silent.StopAll();
}

// Rewrites voice to the id the returned device knows it by: an early 3 handed over as 7 comes back
// as 7.
AudioDevice& DeferredAudioDevice::Route(VoiceId& voice) {
  if (auto found = handedOver.find(voice); found != handedOver.end()) {
    voice = found->second;
    return *device;
  }
  if (device != nullptr && early.count(voice) == 0) {
    return *device;
  }
  return silent;
}

VoiceId DeferredAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay,
                                  float offset) {
  if (device != nullptr) {
    return device->Play(clip, loop, volume, delay, offset);
  }
  const VoiceId id = silent.Play(clip, loop, volume, delay, offset);
  if (!failed && clip != nullptr) {
    early[id] = Early{clip, loop, volume};
  }
  return id;
}

void DeferredAudioDevice::Stop(VoiceId voice) {
  early.erase(voice);
  // Route may overwrite voice, while handedOver is keyed by the early id, so that id is kept for
  // the erase.
  const VoiceId asked = voice;
  Route(voice).Stop(voice);
  handedOver.erase(asked);
}

void DeferredAudioDevice::StopAll() {
  silent.StopAll();
  early.clear();
  handedOver.clear();
  if (device != nullptr) {
    device->StopAll();
  }
}

bool DeferredAudioDevice::IsPlaying(VoiceId voice) { return Route(voice).IsPlaying(voice); }
bool DeferredAudioDevice::IsPaused(VoiceId voice) { return Route(voice).IsPaused(voice); }
void DeferredAudioDevice::SetPaused(VoiceId voice, bool paused) { Route(voice).SetPaused(voice, paused); }

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
  // Open starts the voice on the card from this record, so a volume set before then has to be
  // noted here too.
  if (auto found = early.find(voice); found != early.end()) {
    found->second.volume = volume;
  }
  Route(voice).SetVolume(voice, volume);
}

float DeferredAudioDevice::Position(VoiceId voice) { return Route(voice).Position(voice); }

std::size_t DeferredAudioDevice::ActiveVoices() {
  return silent.ActiveVoices() + (device != nullptr ? device->ActiveVoices() : 0);
}

void DeferredAudioDevice::Update() {
  silent.Update();
  if (device != nullptr) {
    device->Update();
  }
}

}  // namespace Tovrek::Engine
