#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovrek::Engine {

// A sound held in memory as signed 16-bit samples, interleaved when it has several channels.
// Clips are shared: every player and every voice playing one keeps it alive.
class AudioClip {
public:
  // A clip from samples made in code (the game synthesises its sounds). Null when the format is
  // not one that can be played (no channels, no sample rate).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                int channels = 1);
  // Mono samples in -1..1, clamped.
  static std::shared_ptr<AudioClip> FromFloatSamples(std::string name, const std::vector<float>& samples,
                                                     int sampleRate);
  // What a loaded clip keeps: its samples, or only its format and length, which is all a silent
  // device needs to tell when a sound ends (the music alone is a megabyte of samples).
  enum class Contents { Samples, LengthOnly };
  // A WAV file; null (and a logged error) when it cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::string& path, Contents contents = Contents::Samples);

  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  std::size_t Frames() const { return frames; }
  // Seconds.
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
  // Empty for a clip loaded with its length only.
  const std::vector<std::int16_t>& Samples() const { return samples; }

  AudioClip(std::string name_, std::vector<std::int16_t> samples_, int sampleRate_, int channels_)
      : name(std::move(name_)),
        samples(std::move(samples_)),
        frames(samples.size() / static_cast<std::size_t>(channels_)),
        sampleRate(sampleRate_),
        channels(channels_) {}
  // A clip of `frames_` frames whose samples are not kept.
  AudioClip(std::string name_, std::size_t frames_, int sampleRate_, int channels_)
      : name(std::move(name_)), frames(frames_), sampleRate(sampleRate_), channels(channels_) {}

private:
  std::string name;
  std::vector<std::int16_t> samples;
  std::size_t frames = 0;
  int sampleRate = 44100;
  int channels = 1;
};

}  // namespace Tovrek::Engine
