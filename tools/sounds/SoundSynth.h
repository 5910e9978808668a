#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovrek::Tools {

// The game's sounds, made from sine partials, FM voices and envelopes rather than recordings, so
// that every clip is ours and can be remade or retuned from this file. Every function returns
// mono samples in -1..1 at the given rate, already mixed to its final level.
class SoundSynth {
public:
  // Effects peak here (-6 dBFS): loud enough over the music, with room left for the mixer when a
  // few of them overlap.
  static constexpr double EffectPeak = 0.5012;
  // The button click is the most frequent sound, so it sits a little lower (-9 dBFS).
  static constexpr double ClickPeak = 0.3548;
  // The music sits under everything (-16 dBFS RMS).
  static constexpr double MusicRms = 0.1585;

  static std::vector<float> ShapeSelected(int sampleRate);
  static std::vector<float> ShapePlaced(int sampleRate);
  static std::vector<float> LevelCompleted(int sampleRate);
  static std::vector<float> GiftAwarded(int sampleRate);
  static std::vector<float> ButtonClick(int sampleRate);
  static std::vector<float> HintRefused(int sampleRate);
  static std::vector<float> DropRefused(int sampleRate);
  // A loop: its last sample runs straight into its first, tails and echoes included.
  static std::vector<float> Music(int sampleRate);

  static double Peak(const std::vector<float>& samples);
  static double Rms(const std::vector<float>& samples);

  // 16-bit PCM mono WAV; false with the reason when the file cannot be written.
  static bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);
};

}  // namespace Tovrek::Tools
