/*
 * Turns a RIFF WAVE file into a frame count and interleaved 16-bit samples. Read loads the whole
 * file, or at most its first 4096 bytes when the samples are not wanted, and hands them to
 * ParseWithin along with the file's size; Parse does the same for bytes in memory. The parser
 * walks the chunks up to the samples, checks the format, and only then fills `wav`, so a failed
 * parse leaves it as it was.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Tovrek::Engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Assembled byte by byte, so little-endian fields read the same on any host and need no alignment.
std::uint32_t U32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t U16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

// Every kind of sample goes through a float in -1..1 on its way to 16 bits, rounding as a sound
// card's converter does, so that a clip sounds the same whichever way it was stored.
std::int16_t FromFloat(float sample) {
  // The ends are handled first because a float outside the 16-bit range has no defined conversion.
  if (sample >= 1.0f) {
    return 32767;
  }
  if (sample <= -1.0f) {
    return -32768;
  }
  // The cast drops the fraction: 0.5 gives 16383.5, stored as 16383.
  return static_cast<std::int16_t>(sample * 32767.0f);
}

std::int16_t Sample(const unsigned char* at, int bits, bool isFloat) {
  if (isFloat) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return FromFloat(value);
  }
  switch (bits) {
    case 8:
      // Unsigned bytes have their middle at 128: 0 becomes -1, 128 becomes 0 and 255 becomes about
      // 0.992.
      return FromFloat(static_cast<float>(at[0]) * (1.0f / 128.0f) - 1.0f);
    case 16:
      // Already in the target form, so it skips the float and stays exact.
      return static_cast<std::int16_t>(U16(at));
    case 24: {
      // The three bytes fill the top of a 32-bit word, which puts their sign bit in its place: FF
      // FF FF becomes -256, and the 32-bit scale then applies.
      const auto value =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) << 8 | static_cast<std::uint32_t>(at[1]) << 16 |
                                    static_cast<std::uint32_t>(at[2]) << 24);
      return FromFloat(static_cast<float>(value) * (1.0f / 2147483648.0f));
    }
    default:
      return FromFloat(static_cast<float>(static_cast<std::int32_t>(U32(at))) * (1.0f / 2147483648.0f));
  }
}

}  // namespace

bool WavFile::Read(const std::string& path, bool withSamples, WavFile& wav, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "Couldn't open " + path;
    return false;
  }
  const std::streamoff end = in.tellg();
  const std::size_t fileBytes = end > 0 ? static_cast<std::size_t>(end) : 0;
  in.seekg(0);
  // Without samples only the chunks before them are read (the music is megabytes of samples a
  // silent device never plays); with them, the whole file at once into a buffer of its size.
  constexpr std::size_t HeadBytes = 4096;
  std::vector<unsigned char> bytes(withSamples ? fileBytes : std::min(fileBytes, HeadBytes));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // After a short read, the unread tail must not be parsed as content.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return ParseWithin(bytes, withSamples ? bytes.size() : std::max(fileBytes, bytes.size()), withSamples, wav, error);
}

bool WavFile::Parse(const std::vector<unsigned char>& bytes, bool withSamples, WavFile& wav, std::string& error) {
  return ParseWithin(bytes, bytes.size(), withSamples, wav, error);
}

bool WavFile::ParseWithin(const std::vector<unsigned char>& bytes, std::size_t fileBytes, bool withSamples,
                          WavFile& wav, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  std::uint16_t format = 0, channelCount = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  std::size_t dataBytes = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t length = U32(chunk + 4);
    const std::size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) {
        error = "a format chunk too short";
        return false;
      }
      format = U16(chunk + 8);
      channelCount = U16(chunk + 10);
      rate = U32(chunk + 12);
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (format == FormatExtensible && length >= 40 && available >= 40) {
        // The extensible form keeps the real format code in the first two bytes of its subformat
        // field, 24 bytes into the chunk's body.
        format = U16(chunk + 32);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      // A length past the end of the file (a file cut short) keeps what is there.
      dataBytes = std::min(length, std::max(fileBytes, bytes.size()) - at - 8);
      if (withSamples) {
        dataBytes = std::min(dataBytes, available);
      }
      // The search ends here, so a format chunk has to come before the data.
      break;
    }
    // Odd-length chunks carry a padding byte: length 5 advances by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  if (!haveFormat || data == nullptr) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
  }
  const bool isFloat = format == FormatFloat;
  const bool supported =
      (format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32);
  if (!supported) {
    error =
        "samples of format " + std::to_string(format) + " with " + std::to_string(bits) + " bits are not plain samples";
    return false;
  }
  // Samples must be packed without gaps: 16-bit stereo needs a blockAlign of 4. Passing this also
  // means the division below is not by zero.
  if (channelCount == 0 || rate == 0 || blockAlign != channelCount * (bits / 8)) {
    error = "an unplayable format";
    return false;
  }
  wav.sampleRate = static_cast<int>(rate);
  wav.channels = channelCount;
  // A frame cut short is dropped: 10 bytes at 4 a frame make 2.
  wav.frames = dataBytes / blockAlign;
  wav.samples.clear();
  if (withSamples) {
    const std::size_t count = wav.frames * channelCount;
    const std::size_t step = bits / 8;
    wav.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      wav.samples.push_back(Sample(data + i * step, bits, isFloat));
    }
  }
  return true;
}

}  // namespace Tovrek::Engine
