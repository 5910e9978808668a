/*
 * Builds clips from samples in memory or from a WAV file, reporting an unusable format or a failed
 * read as a logged error and null. Float input and fully loaded files both end in FromSamples,
 * which checks the format and trims the data; a clip with only its length bypasses it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/audio/WavFile.h"

namespace Tovrek::Engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                  int channels) {
  // This check must come first: channels is the divisor just below, and sampleRate divides in
  // Length().
  if (sampleRate <= 0 || channels <= 0 || channels > 8) {
    Log::Error("[AudioClip] " + name + " has an unplayable format");
    return nullptr;
  }
  // A trailing partial frame cannot be played.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate, channels);
}

std::shared_ptr<AudioClip> AudioClip::FromFloatSamples(std::string name, const std::vector<float>& samples,
                                                       int sampleRate) {
  std::vector<std::int16_t> converted;
  converted.reserve(samples.size());
  for (float sample : samples) {
    // std::clamp would let NaN through to lround, so NaN becomes silence, as does infinity.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends in 16-bit range: -1 gives -32767, and 0.5 gives 16383.5,
    // rounded to 16384.
    converted.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
  }
  return FromSamples(std::move(name), std::move(converted), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, Contents contents) {
  WavFile wav;
  std::string error;
  if (!WavFile::Read(path, contents == Contents::Samples, wav, error)) {
    Log::Error("[AudioClip] Cannot read the sound " + path + ": " + error);
    return nullptr;
  }
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (contents == Contents::LengthOnly) {
    // No samples reach FromSamples on this path, so its limit of eight channels is repeated here.
    if (wav.channels > 8) {
      Log::Error("[AudioClip] " + name + " has an unplayable format");
      return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), wav.frames, wav.sampleRate, wav.channels);
  }
  return FromSamples(std::move(name), std::move(wav.samples), wav.sampleRate, wav.channels);
}

}  // namespace Tovrek::Engine
