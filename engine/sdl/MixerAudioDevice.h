#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

struct Mix_Chunk;

namespace Tovrek::Engine {

struct MixerLibrary;

// Sound through SDL_mixer, opened with the first device (MixerLibrary): every clip becomes a
// chunk (converted once to the device's format), and every voice takes a free channel. Delays
// and positions are counted in game time, like the silent twin's, so both agree on when a sound
// ends.
class MixerAudioDevice : public AudioDevice {
public:
  static constexpr int Channels = 32;

  // Opens the sound card; null with the reason when there is none or SDL_mixer is not installed.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  bool IsSilent() const override { return false; }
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
  MixerAudioDevice(const MixerLibrary& mix, int frequency, unsigned short format, int channels);

  struct Converted {
    std::weak_ptr<AudioClip> clip;
    std::vector<unsigned char> bytes;  // in the device's format
    int frameBytes = 4;
  };
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // keeps the converted bytes alive while they sound
    bool loop = false;
    float volume = 1;
    double offset = 0;
    int channel = -1;  // -1 until it starts
    Mix_Chunk* chunk = nullptr;
    VoiceClock clock;
  };
  struct ConversionResult {
    bool ok = false;
    Converted entry;
    std::string error;
  };
  struct Conversion {
    std::weak_ptr<AudioClip> clip;
    std::shared_ptr<std::atomic<bool>> cancel;  // set when the result is no longer wanted
    std::future<ConversionResult> result;
  };
  // Clips this long or shorter are resampled on the spot, when they are first played.
  static constexpr float ResampleInlineSeconds = 1.0f;

  static bool ConvertSamples(const AudioClip& clip, unsigned short format, int channels, int frequency,
                             Converted& entry, std::string& error);
  // The same through an audio stream, a block at a time, giving up when `cancel` is set.
  static bool StreamSamples(const AudioClip& clip, unsigned short format, int channels, int frequency,
                            const std::atomic<bool>& cancel, Converted& entry, std::string& error);
  // The clip's samples in the device's format; null while they are being converted (`pending`)
  // or when they cannot be.
  const Converted* Convert(const std::shared_ptr<AudioClip>& clip, bool& pending);
  const Converted* Adopt(const std::shared_ptr<AudioClip>& clip, Conversion& conversion);
  bool Start(VoiceId id, Voice& voice);
  void Collect();
  void Release(Voice& voice);

  const MixerLibrary& mix;
  int frequency;
  unsigned short format;
  int outputChannels;
  std::unordered_map<const AudioClip*, Converted> converted;
  std::unordered_map<const AudioClip*, Conversion> converting;  // on worker threads
  std::unordered_map<VoiceId, Voice> voices;
  VoiceId channelVoice[Channels] = {};
};

}  // namespace Tovrek::Engine
