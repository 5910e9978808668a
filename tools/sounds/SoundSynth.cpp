#include "tools/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace Tovrek::Tools {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;
constexpr double Forever = std::numeric_limits<double>::infinity();

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A fixed-seed generator, so that the same build of the tool writes the same bytes everywhere.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state(seed) {}
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }

private:
  std::uint32_t state;
};

// A mix bus. A circular bus wraps whatever rings past its end back to its start, which is what
// makes the music loop without a seam: the tails of the last bar sound over the first.
class Bus {
public:
  Bus(double seconds, int rate_, bool circular_)
      : samples(static_cast<std::size_t>(std::lround(seconds * rate_)), 0.0), rate(rate_), circular(circular_) {}

  void Add(long index, double value) {
    const long size = static_cast<long>(samples.size());
    if (circular) {
      index = ((index % size) + size) % size;
    } else if (index < 0 || index >= size) {
      return;
    }
    samples[static_cast<std::size_t>(index)] += value;
  }
  long IndexOf(double seconds) const { return std::lround(seconds * rate); }

  std::vector<double> samples;
  int rate;
  bool circular;
};

// One FM voice: a sine carrier whose phase a second sine bends. A bright, quickly falling index
// gives the pluck or the bell strike, the residual index the body of the note.
struct FmVoice {
  double freq = 440;
  double ratio = 1;          // modulator frequency / carrier frequency
  double index = 1;          // modulation index at the strike
  double indexDecay = 0.05;  // seconds for the index to fall by 1/e
  double indexFloor = 0;
  double glideFrom = 1;  // the pitch starts this many times the note's and settles on it
  double glideTime = 0;
  double attack = 0.003;
  double decay = 0.2;     // seconds for the level to fall by 1/e after the attack
  double hold = Forever;  // note-off time; after it the note dies away with `release`
  double release = 0.2;
  double amp = 1;
  double length = 1;  // the voice is rendered this long, then it is silent
};

double Attack(double t, double attack) {
  if (attack <= 0 || t >= attack) {
    return 1;
  }
  const double s = std::sin(0.5 * Pi * t / attack);
  return s * s;
}

void RenderFm(Bus& bus, double start, const FmVoice& v) {
  const long first = bus.IndexOf(start);
  const long count = std::lround(v.length * bus.rate);
  const long fadeCount = std::max(1L, std::lround(0.01 * bus.rate));  // no click when the render stops
  double carrier = 0;
  double modulator = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / bus.rate;
    double freq = v.freq;
    if (v.glideTime > 0 && t < v.glideTime) {
      freq *= std::pow(v.glideFrom, 1.0 - t / v.glideTime);
    }
    carrier += TwoPi * freq / bus.rate;
    modulator += TwoPi * freq * v.ratio / bus.rate;
    const double index = v.indexFloor + v.index * std::exp(-t / v.indexDecay);
    double env = Attack(t, v.attack) * std::exp(-std::max(0.0, t - v.attack) / v.decay);
    if (t > v.hold) {
      env *= std::exp(-(t - v.hold) / v.release);
    }
    if (i > count - fadeCount) {
      env *= static_cast<double>(count - i) / static_cast<double>(fadeCount);
    }
    bus.Add(first + i, v.amp * env * std::sin(carrier + index * std::sin(modulator)));
  }
}

// A soft pad note: a handful of falling harmonics on two slightly detuned voices, which beat
// slowly against each other the way a string section breathes.
void RenderPad(Bus& bus, double start, double midi, double hold, double amp) {
  constexpr double attack = 0.9;
  constexpr double release = 1.3;
  const double freq = MidiToHz(midi);
  const long first = bus.IndexOf(start);
  const double length = hold + 4 * release;
  const long count = std::lround(length * bus.rate);
  const double detune[2] = {std::pow(2.0, -5.0 / 1200), std::pow(2.0, 5.0 / 1200)};
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / bus.rate;
    double env = t < attack ? 0.5 - 0.5 * std::cos(Pi * t / attack) : 1.0;
    if (t > hold) {
      env *= std::exp(-(t - hold) / release);
    }
    env *= std::min(1.0, static_cast<double>(count - i) / (0.05 * bus.rate));
    double value = 0;
    for (double d : detune) {
      for (int n = 1; n <= 7; ++n) {
        const double f = freq * d * n;
        if (f > 0.42 * bus.rate) {
          break;
        }
        value += std::sin(TwoPi * f * t + 0.7 * n) / std::pow(n, 1.7);
      }
    }
    bus.Add(first + i, amp * 0.5 * env * value);
  }
}

// A round bass note: the fundamental with a little of its octave, so that small speakers that
// cannot move the fundamental still carry the line.
void RenderBass(Bus& bus, double start, double midi, double hold, double amp) {
  const double freq = MidiToHz(midi);
  const long first = bus.IndexOf(start);
  constexpr double release = 0.35;
  const long count = std::lround((hold + 5 * release) * bus.rate);
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / bus.rate;
    double env = Attack(t, 0.03) * (0.65 + 0.35 * std::exp(-t / 0.4));
    if (t > hold) {
      env *= std::exp(-(t - hold) / release);
    }
    env *= std::min(1.0, static_cast<double>(count - i) / (0.02 * bus.rate));
    const double value =
        std::sin(TwoPi * freq * t) + 0.3 * std::sin(TwoPi * 2 * freq * t) + 0.08 * std::sin(TwoPi * 3 * freq * t);
    bus.Add(first + i, amp * env * value);
  }
}

// A short burst of filtered noise: the contact in a tap or a knock.
void RenderNoiseBurst(Bus& bus, double start, double decay, double smoothing, double amp, std::uint32_t seed) {
  Noise noise(seed);
  const long first = bus.IndexOf(start);
  const long count = std::lround(decay * 8 * bus.rate);
  double filtered = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / bus.rate;
    filtered = smoothing * filtered + (1 - smoothing) * noise.Next();
    bus.Add(first + i, amp * std::exp(-t / decay) * filtered);
  }
}

// A small Schroeder reverb (damped combs into allpasses): the "room" that keeps the dry voices
// from sounding like a test tone.
class Reverb {
public:
  Reverb(int rate, double feedback_, double damping_) : feedback(feedback_), damping(damping_) {
    const double scale = rate / 44100.0;
    for (int delay : {1116, 1188, 1277, 1356}) {
      combs.push_back({std::vector<double>(static_cast<std::size_t>(std::max(1L, std::lround(delay * scale))))});
    }
    for (int delay : {556, 441}) {
      allpasses.push_back({std::vector<double>(static_cast<std::size_t>(std::max(1L, std::lround(delay * scale))))});
    }
  }

  double Process(double input) {
    double out = 0;
    for (Comb& comb : combs) {
      const double y = comb.buffer[comb.position];
      comb.store = y * (1 - damping) + comb.store * damping;
      comb.buffer[comb.position] = input + comb.store * feedback;
      comb.position = (comb.position + 1) % comb.buffer.size();
      out += y;
    }
    out /= static_cast<double>(combs.size());
    for (AllPass& pass : allpasses) {
      const double stored = pass.buffer[pass.position];
      const double y = stored - out;
      pass.buffer[pass.position] = out + stored * 0.5;
      pass.position = (pass.position + 1) % pass.buffer.size();
      out = y;
    }
    return out;
  }

private:
  struct Comb {
    std::vector<double> buffer;
    std::size_t position = 0;
    double store = 0;
  };
  struct AllPass {
    std::vector<double> buffer;
    std::size_t position = 0;
  };
  std::vector<Comb> combs;
  std::vector<AllPass> allpasses;
  double feedback;
  double damping;
};

void AddReverb(Bus& bus, double feedback, double damping, double wet) {
  Reverb reverb(bus.rate, feedback, damping);
  std::vector<double> out(bus.samples.size());
  // Round a loop twice and keep the second lap: the room is then already full of the loop's own
  // end when its start comes round, as it will be when the game loops it.
  const int laps = bus.circular ? 2 : 1;
  for (int lap = 0; lap < laps; ++lap) {
    for (std::size_t i = 0; i < bus.samples.size(); ++i) {
      out[i] = bus.samples[i] + wet * reverb.Process(bus.samples[i]);
    }
  }
  bus.samples = std::move(out);
}

// Fades the last `seconds` to silence so an effect cut to its length never ends in a click.
void FadeTail(Bus& bus, double seconds) {
  const long count = std::min(static_cast<long>(bus.samples.size()), std::lround(seconds * bus.rate));
  const long size = static_cast<long>(bus.samples.size());
  for (long i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(count);
    bus.samples[static_cast<std::size_t>(size - count + i)] *= 0.5 + 0.5 * std::cos(Pi * x);
  }
}

std::vector<float> ScaledTo(const Bus& bus, double peak) {
  double highest = 0;
  for (double s : bus.samples) {
    highest = std::max(highest, std::abs(s));
  }
  const double gain = highest > 0 ? peak / highest : 0;
  std::vector<float> out;
  out.reserve(bus.samples.size());
  for (double s : bus.samples) {
    out.push_back(static_cast<float>(s * gain));
  }
  return out;
}

}  // namespace

std::vector<float> SoundSynth::ShapeSelected(int sampleRate) {
  // A short rising "bip" and a fifth above it: light, like lifting something off a table.
  Bus bus(0.32, sampleRate, false);
  FmVoice low;
  low.freq = MidiToHz(81);
  low.ratio = 2;
  low.index = 1.0;
  low.indexDecay = 0.05;
  low.indexFloor = 0.1;
  low.glideFrom = 0.75;
  low.glideTime = 0.06;
  low.attack = 0.004;
  low.decay = 0.07;
  low.length = 0.3;
  RenderFm(bus, 0, low);
  FmVoice high = low;
  high.freq = MidiToHz(88);
  high.amp = 0.5;
  high.decay = 0.06;
  RenderFm(bus, 0.035, high);
  AddReverb(bus, 0.7, 0.3, 0.2);
  FadeTail(bus, 0.06);
  return ScaledTo(bus, EffectPeak);
}

std::vector<float> SoundSynth::ShapePlaced(int sampleRate) {
  // A soft wooden "thock": a low body that drops in pitch, a brighter knock and a tiny contact.
  Bus bus(0.36, sampleRate, false);
  FmVoice body;
  body.freq = MidiToHz(55);
  body.ratio = 1;
  body.index = 1.5;
  body.indexDecay = 0.02;
  body.glideFrom = 1.5;
  body.glideTime = 0.03;
  body.attack = 0.002;
  body.decay = 0.075;
  body.length = 0.34;
  RenderFm(bus, 0, body);
  FmVoice knock;
  knock.freq = MidiToHz(74);
  knock.ratio = 1.41;
  knock.index = 2.5;
  knock.indexDecay = 0.015;
  knock.attack = 0.001;
  knock.decay = 0.03;
  knock.amp = 0.45;
  knock.length = 0.2;
  RenderFm(bus, 0, knock);
  RenderNoiseBurst(bus, 0, 0.003, 0.6, 0.35, 7);
  AddReverb(bus, 0.7, 0.35, 0.15);
  FadeTail(bus, 0.06);
  return ScaledTo(bus, EffectPeak);
}

std::vector<float> SoundSynth::LevelCompleted(int sampleRate) {
  // A bright C major arpeggio of bells that rings out on the octave.
  Bus bus(0.98, sampleRate, false);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    FmVoice bell;
    bell.freq = MidiToHz(notes[i]);
    bell.ratio = 2;
    bell.index = 1.2;
    bell.indexDecay = 0.12;
    bell.indexFloor = 0.15;
    bell.attack = 0.003;
    bell.decay = i == 3 ? 0.45 : 0.28;
    bell.amp = i == 3 ? 0.7 : 0.6;
    bell.length = 0.98 - 0.075 * i;
    RenderFm(bus, 0.075 * i, bell);
  }
  FmVoice top;
  top.freq = MidiToHz(88);
  top.ratio = 2;
  top.index = 0.8;
  top.indexDecay = 0.1;
  top.decay = 0.4;
  top.amp = 0.35;
  top.length = 0.75;
  RenderFm(bus, 0.225, top);
  AddReverb(bus, 0.8, 0.3, 0.28);
  FadeTail(bus, 0.12);
  return ScaledTo(bus, EffectPeak);
}

std::vector<float> SoundSynth::GiftAwarded(int sampleRate) {
  // A quick sparkling run up the pentatonic scale, then a shimmering chord on top.
  Bus bus(0.9, sampleRate, false);
  const double run[] = {79, 81, 84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 8; ++i) {
    FmVoice sparkle;
    sparkle.freq = MidiToHz(run[i]);
    sparkle.ratio = 3.5;  // inharmonic: glassy rather than sweet
    sparkle.index = 0.8;
    sparkle.indexDecay = 0.06;
    sparkle.indexFloor = 0.05;
    sparkle.attack = 0.002;
    sparkle.decay = 0.12;
    sparkle.amp = 0.45 - 0.025 * i;
    sparkle.length = 0.5;
    RenderFm(bus, 0.045 * i, sparkle);
  }
  const double chord[] = {84, 88, 91};
  for (double note : chord) {
    FmVoice shimmer;
    shimmer.freq = MidiToHz(note);
    shimmer.ratio = 2;
    shimmer.index = 0.6;
    shimmer.indexDecay = 0.15;
    shimmer.attack = 0.01;
    shimmer.decay = 0.3;
    shimmer.amp = 0.3;
    shimmer.length = 0.54;
    RenderFm(bus, 0.36, shimmer);
  }
  AddReverb(bus, 0.82, 0.3, 0.32);
  FadeTail(bus, 0.12);
  return ScaledTo(bus, EffectPeak);
}

std::vector<float> SoundSynth::ButtonClick(int sampleRate) {
  // A dry, short tick with a hint of pitch, so that it reads as a button and not as noise.
  Bus bus(0.07, sampleRate, false);
  FmVoice tick;
  tick.freq = 1760;
  tick.ratio = 1.5;
  tick.index = 1.2;
  tick.indexDecay = 0.006;
  tick.attack = 0.0008;
  tick.decay = 0.012;
  tick.amp = 0.6;
  tick.length = 0.07;
  RenderFm(bus, 0, tick);
  FmVoice tone;
  tone.freq = 880;
  tone.index = 0;
  tone.attack = 0.001;
  tone.decay = 0.018;
  tone.amp = 0.4;
  tone.length = 0.07;
  RenderFm(bus, 0, tone);
  RenderNoiseBurst(bus, 0, 0.0015, 0.3, 0.3, 11);
  FadeTail(bus, 0.015);
  return ScaledTo(bus, ClickPeak);
}

std::vector<float> SoundSynth::HintRefused(int sampleRate) {
  // A soft "no": two round, low notes falling a minor third, well under the level of a piece
  // being put down, so that a press on a spent button is answered without a scolding.
  Bus bus(0.42, sampleRate, false);
  for (int i = 0; i < 2; ++i) {
    FmVoice note;
    note.freq = MidiToHz(i == 0 ? 62 : 59);
    note.ratio = 1;
    note.index = 0.6;
    note.indexDecay = 0.05;
    note.attack = 0.01;
    note.decay = 0.07;
    note.amp = 0.8;
    note.length = 0.18;
    RenderFm(bus, 0.13 * i, note);
  }
  AddReverb(bus, 0.5, 0.4, 0.1);
  FadeTail(bus, 0.04);
  return ScaledTo(bus, EffectPeak * 0.5);
}

std::vector<float> SoundSynth::DropRefused(int sampleRate) {
  // A piece that cannot land: a quick, muffled "uh-uh" a fourth under the hint's refusal, short
  // enough to end before the piece has finished shaking, and softer than a piece put down.
  Bus bus(0.3, sampleRate, false);
  for (int i = 0; i < 2; ++i) {
    FmVoice note;
    note.freq = MidiToHz(i == 0 ? 55 : 52);
    note.ratio = 1;
    note.index = 0.35;
    note.indexDecay = 0.03;
    note.attack = 0.006;
    note.decay = 0.045;
    note.amp = 0.8;
    note.length = 0.1;
    RenderFm(bus, 0.095 * i, note);
  }
  AddReverb(bus, 0.35, 0.3, 0.06);
  FadeTail(bus, 0.03);
  return ScaledTo(bus, EffectPeak * 0.45);
}

std::vector<float> SoundSynth::Music(int sampleRate) {
  // Eight bars at 80 beats a minute: Cmaj7 - Am7 - Fmaj7 - G6, two bars each, soft pads, a round
  // bass and a plucked pentatonic tune with a dotted-eighth echo.
  constexpr double beat = 0.75;
  constexpr double bar = 4 * beat;
  constexpr int bars = 8;
  const double length = bars * bar;

  struct Chord {
    double bass;
    double fifth;
    double pad[4];
  };
  const Chord chords[4] = {
      {48, 55, {52, 55, 59, 64}},  // Cmaj7
      {45, 52, {52, 55, 60, 64}},  // Am7
      {41, 48, {53, 57, 60, 64}},  // Fmaj7
      {43, 50, {55, 59, 62, 64}},  // G6
  };

  Bus pads(length, sampleRate, true);
  Bus bass(length, sampleRate, true);
  for (int c = 0; c < 4; ++c) {
    const double start = c * 2 * bar;
    for (double note : chords[c].pad) {
      RenderPad(pads, start, note, 2 * bar - 0.2, 0.16);
    }
    for (int b = 0; b < 2; ++b) {
      const double barStart = start + b * bar;
      RenderBass(bass, barStart, chords[c].bass, 2 * beat - 0.1, 0.22);
      RenderBass(bass, barStart + 2 * beat, chords[c].fifth - 12, 2 * beat - 0.1, 0.14);
    }
  }

  struct Note {
    double beat;
    double midi;
    double beats;
  };
  const Note tune[] = {
      {0, 76, 1.5},    {1.5, 79, 0.5}, {2, 81, 1},    {3, 79, 1},      {4, 76, 2},  {6, 74, 1},  {7, 72, 1},
      {8, 72, 1},      {9, 76, 1},     {10, 81, 1.5}, {11.5, 79, 0.5}, {12, 76, 3}, {16, 81, 1}, {17, 84, 1},
      {18, 81, 1},     {19, 79, 1},    {20, 77, 1.5}, {21.5, 76, 0.5}, {22, 72, 2}, {24, 74, 1}, {25, 76, 0.5},
      {25.5, 79, 1.5}, {27, 81, 1},    {28, 79, 2},   {30, 76, 1},     {31, 74, 1},
  };
  Bus melody(length, sampleRate, true);
  for (const Note& note : tune) {
    FmVoice pluck;
    pluck.freq = MidiToHz(note.midi);
    pluck.ratio = 1;
    pluck.index = 2.2;
    pluck.indexDecay = 0.09;
    pluck.indexFloor = 0.25;
    pluck.attack = 0.004;
    pluck.decay = 0.9;
    pluck.hold = note.beats * beat * 0.8;
    pluck.release = 0.25;
    pluck.amp = 0.22;
    pluck.length = pluck.hold + 1.25;
    RenderFm(melody, note.beat * beat, pluck);
  }
  // The echo runs round the loop twice, so the repeats of the last notes land on the first bar.
  {
    const long size = static_cast<long>(melody.samples.size());
    const long delay = std::lround(0.75 * beat * sampleRate);
    std::vector<double> echoed(melody.samples.size(), 0.0);
    for (int lap = 0; lap < 2; ++lap) {
      for (long i = 0; i < size; ++i) {
        const long from = ((i - delay) % size + size) % size;
        echoed[static_cast<std::size_t>(i)] =
            melody.samples[static_cast<std::size_t>(i)] + 0.3 * echoed[static_cast<std::size_t>(from)];
      }
    }
    melody.samples = std::move(echoed);
  }

  Bus mix(length, sampleRate, true);
  for (std::size_t i = 0; i < mix.samples.size(); ++i) {
    mix.samples[i] = pads.samples[i] + bass.samples[i] + melody.samples[i];
  }
  AddReverb(mix, 0.84, 0.4, 0.35);

  double sum = 0;
  double highest = 0;
  for (double s : mix.samples) {
    sum += s * s;
    highest = std::max(highest, std::abs(s));
  }
  const double rms = std::sqrt(sum / static_cast<double>(mix.samples.size()));
  // Aim at the RMS, but never let a peak pass -1 dBFS.
  const double gain = std::min(MusicRms / rms, 0.891 / highest);
  std::vector<float> out;
  out.reserve(mix.samples.size());
  for (double s : mix.samples) {
    out.push_back(static_cast<float>(s * gain));
  }
  return out;
}

double SoundSynth::Peak(const std::vector<float>& samples) {
  double highest = 0;
  for (float s : samples) {
    highest = std::max(highest, static_cast<double>(std::abs(s)));
  }
  return highest;
}

double SoundSynth::Rms(const std::vector<float>& samples) {
  if (samples.empty()) {
    return 0;
  }
  double sum = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

bool SoundSynth::WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
                          std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  auto put16 = [&file](std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    file.write(bytes, 2);
  };
  auto put32 = [&file](std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    file.write(bytes, 4);
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  file.write("RIFF", 4);
  put32(36 + dataBytes);
  file.write("WAVEfmt ", 8);
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(sampleRate));
  put32(static_cast<std::uint32_t>(sampleRate * 2));
  put16(2);
  put16(16);
  file.write("data", 4);
  put32(dataBytes);
  for (float sample : samples) {
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
  }
  file.close();
  if (!file) {
    error = "could not write " + path;
    return false;
  }
  return true;
}

}  // namespace Tovrek::Tools
