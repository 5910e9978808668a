#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovrek::Engine {

// A sound file in the RIFF WAVE container with plain samples: 8-bit unsigned, 16, 24 or 32-bit
// signed, or 32-bit float, any number of channels. The game's sounds are written this way
// (tools/sounds), so reading them needs no sound library.
class WavFile {
public:
  int sampleRate = 0;
  int channels = 0;
  std::size_t frames = 0;
  // Signed 16-bit samples, interleaved; empty when read with `withSamples` false.
  std::vector<std::int16_t> samples;

  // False, with the reason in `error`, when the file cannot be read or holds another kind of
  // samples (compressed ones among them).
  static bool Read(const std::string& path, bool withSamples, WavFile& wav, std::string& error);
  // The same from bytes in memory.
  static bool Parse(const std::vector<unsigned char>& bytes, bool withSamples, WavFile& wav, std::string& error);

private:
  // `bytes` are the first of the file's `fileBytes`: enough for every chunk before the samples,
  // and all of them when `withSamples`.
  static bool ParseWithin(const std::vector<unsigned char>& bytes, std::size_t fileBytes, bool withSamples,
                          WavFile& wav, std::string& error);
};

}  // namespace Tovrek::Engine
