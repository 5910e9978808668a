#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace Tovrek::Engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                  int channels) {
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
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    converted.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
  }
  return FromSamples(std::move(name), std::move(converted), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, Contents contents) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
    Log::Error("[AudioClip] Cannot read the sound " + path + ": " + SDL_GetError());
    return nullptr;
  }
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
  if (contents == Contents::LengthOnly) {
    SDL_FreeWAV(buffer);
    if (spec.freq <= 0 || spec.channels == 0 || spec.channels > 8 || bytesPerSample <= 0) {
      Log::Error("[AudioClip] " + name + " has an unplayable format");
      return nullptr;
    }
    const std::size_t frames = length / (static_cast<std::size_t>(bytesPerSample) * spec.channels);
    return std::make_shared<AudioClip>(std::move(name), frames, spec.freq, spec.channels);
  }
  SDL_AudioCVT convert{};
  const int built =
      SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
  if (built < 0) {
    SDL_FreeWAV(buffer);
    Log::Error("[AudioClip] Cannot convert the sound " + path + ": " + SDL_GetError());
    return nullptr;
  }
  std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
  std::memcpy(bytes.data(), buffer, length);
  SDL_FreeWAV(buffer);
  std::size_t converted = length;
  if (built == 1) {
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) {
      Log::Error("[AudioClip] Cannot convert the sound " + path + ": " + SDL_GetError());
      return nullptr;
    }
    converted = static_cast<std::size_t>(convert.len_cvt);
  }
  std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  return FromSamples(std::move(name), std::move(samples), spec.freq, spec.channels);
}

}  // namespace Tovrek::Engine
