// tessary-sounds: writes the game's sound clips.
//   tessary-sounds OUTDIR     writes every clip into OUTDIR (the source tree's are in
//                             assets/sounds) and prints each clip's length, peak and RMS level.
// The folder is required: an installed tool has no source tree to write into, and a default
// would quietly overwrite whatever sounds sit there.
// The clips are synthesised, so changing a sound means changing tools/sounds/SoundSynth.cpp and
// running this again; the WAV files are committed so the game needs no generator at run time.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/CommandLine.h"
#include "tools/sounds/SoundSynth.h"

using Tovrek::Tools::SoundSynth;

namespace {

constexpr int EffectRate = 44100;
// The music is long and soft; half the rate keeps the file small and loses nothing a phone
// speaker would play.
constexpr int MusicRate = 22050;

struct Clip {
  const char* file;
  int rate;
  std::function<std::vector<float>(int)> make;
};

double Decibels(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  CLI::App app("Writes the game's sound clips and prints each clip's length, peak and RMS level.", "tessary-sounds");
  Tovrek::Tools::CommandLine::Prepare(app);
  app.add_option("OUTDIR", folder, "where the clips go (the game's own are in assets/sounds)")->required();
  if (const auto status = Tovrek::Tools::CommandLine::TryParse(app, std::vector<std::string>(argv + 1, argv + argc))) {
    return *status;
  }
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    std::cerr << "tessary-sounds: cannot create " << folder << ": " << made.message() << "\n";
    return 1;
  }

  const std::vector<Clip> clips = {
      {"shape-selected.wav", EffectRate, SoundSynth::ShapeSelected},
      {"shape-placed.wav", EffectRate, SoundSynth::ShapePlaced},
      {"level-completed.wav", EffectRate, SoundSynth::LevelCompleted},
      {"gift-awarded.wav", EffectRate, SoundSynth::GiftAwarded},
      {"button-click.wav", EffectRate, SoundSynth::ButtonClick},
      {"hint-refused.wav", EffectRate, SoundSynth::HintRefused},
      {"drop-refused.wav", EffectRate, SoundSynth::DropRefused},
      {"music.wav", MusicRate, SoundSynth::Music},
  };
  for (const Clip& clip : clips) {
    const std::vector<float> samples = clip.make(clip.rate);
    const std::string path = folder + "/" + clip.file;
    std::string error;
    if (!SoundSynth::WriteWav(path, samples, clip.rate, error)) {
      std::cerr << "tessary-sounds: " << error << "\n";
      return 1;
    }
    std::printf("%-22s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", clip.file,
                static_cast<double>(samples.size()) / clip.rate, Decibels(SoundSynth::Peak(samples)),
                Decibels(SoundSynth::Rms(samples)));
  }
  return 0;
}
