#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

namespace Tovrek::Engine {

// A sound card opened only when the game has shown its first picture: opening SDL_mixer holds
// back a window's first frame by tens of milliseconds, and a run that ends at once never opens
// it, nor waits for its drain when it closes. Until then the sounds keep time on a silent twin;
// those still playing when the card opens carry on there from where they are.
class DeferredAudioDevice : public AudioDevice {
public:
  using Opener = std::function<std::unique_ptr<AudioDevice>(std::string& error)>;
  explicit DeferredAudioDevice(Opener opener_) : opener(std::move(opener_)) {}

  // Opens the card (once); the reason is logged when there is none, and the game plays silently.
  void Open();
  bool IsOpen() const { return device != nullptr; }

  // Not silent while the card may yet open: clips load their samples.
  bool IsSilent() const override { return failed; }
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay, float offset) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) override;
  bool IsPaused(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  float Position(VoiceId voice) override;
  std::size_t ActiveVoices() override;
  void Update() override;

private:
  struct Early {  // a voice started before the card opened
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
  };
  // The device that plays the voice and its id there.
  AudioDevice& Route(VoiceId& voice);

  Opener opener;
  std::unique_ptr<AudioDevice> device;
  bool tried = false;
  bool failed = false;
  SilentAudioDevice silent;
  std::unordered_map<VoiceId, Early> early;         // on the silent twin, by its ids
  std::unordered_map<VoiceId, VoiceId> handedOver;  // early ids to the card's
};

}  // namespace Tovrek::Engine
