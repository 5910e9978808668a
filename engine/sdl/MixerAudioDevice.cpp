/*
 * Plays clips by turning each into bytes of the device's format, wrapping those bytes in a chunk
 * and giving the chunk to a mixer channel. Play records a voice and starts it at once, or leaves
 * it without a channel until Update finds its delay over and its samples ready. The mixer's
 * callback only raises a flag per channel; Collect, called from most public methods, turns those
 * flags into freed chunks and erased voices. Clips are cached by address, with a weak pointer to
 * tell a living clip from a dead one whose address was reused.
 */
#include "engine/sdl/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdl/MixerLibrary.h"

namespace Tovrek::Engine {

namespace {

// Set on the mixer's thread when a channel falls silent, read on the main thread.
std::atomic<bool> channelFinished[MixerAudioDevice::Channels];

// SDL_mixer forbids calling its functions from this callback, so it raises a flag and leaves
// freeing the chunk to Collect.
void SDLCALL OnChannelFinished(int channel) {
  if (channel >= 0 && channel < MixerAudioDevice::Channels) {
    channelFinished[channel].store(true);
  }
}

// Out of range volumes are clamped first: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives
// 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
  const MixerLibrary* mixer = MixerLibrary::Installed(error);
  if (mixer == nullptr) {
    return nullptr;
  }
  const MixerLibrary& mix = *mixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may not run as requested, so the format it really opened with is read back; every
  // conversion targets these values.
  mix.QuerySpec(&frequency, &format, &channels);
  mix.AllocateChannels(Channels);
  // The flags are global and outlive a device, so what an earlier one left behind is cleared
  // before the callback can raise new ones.
  for (auto& flag : channelFinished) {
    flag.store(false);
  }
  mix.ChannelFinished(OnChannelFinished);
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(mix, frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(const MixerLibrary& mix_, int frequency_, unsigned short format_, int channels)
    : mix(mix_), frequency(frequency_), format(format_), outputChannels(channels) {}

// All conversions are told to stop before any is waited for: the futures in `converting` block
// when they are destroyed, after this body. The callback is removed before the channels are
// halted, so halting raises no flags, and the chunks are freed while the mixer is still open.
MixerAudioDevice::~MixerAudioDevice() {
  for (auto& [clip, job] : converting) {
    job.cancel->store(true);
  }
  mix.ChannelFinished(nullptr);
  mix.HaltChannel(-1);
  for (auto& [id, voice] : voices) {
    Release(voice);
  }
  voices.clear();
  mix.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts the whole clip in one call, on the caller's thread.
bool MixerAudioDevice::ConvertSamples(const AudioClip& clip, unsigned short format, int channels, int frequency,
                                      Converted& entry, std::string& error) {
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), format,
                        static_cast<Uint8>(channels), frequency) < 0) {
    error = SDL_GetError();
    return false;
  }
  const std::size_t length = clip.Samples().size() * sizeof(std::int16_t);
  // A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
  entry.frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
  // SDL converts in place and may need more room than the input takes: with `len_mult` 2, 2000
  // bytes of samples need a buffer of 4000. It is cut to the real length afterwards. The minimum
  // of 1 gives an empty clip a buffer too.
  entry.bytes.resize(std::max<std::size_t>(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 1));
  std::memcpy(entry.bytes.data(), clip.Samples().data(), length);
  if (cvt.needed != 0) {
    cvt.buf = entry.bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = SDL_GetError();
      return false;
    }
    entry.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
  } else {
    entry.bytes.resize(length);
  }
  return true;
}

bool MixerAudioDevice::StreamSamples(const AudioClip& clip, unsigned short format, int channels, int frequency,
                                     const std::atomic<bool>& cancel, Converted& entry, std::string& error) {
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(),
                                               format, static_cast<Uint8>(channels), frequency);
  if (stream == nullptr) {
    error = SDL_GetError();
    return false;
  }
  entry.frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
  // A second of sound at a time, so that a device closed meanwhile waits for one block at most.
  const std::size_t block = static_cast<std::size_t>(clip.SampleRate()) * static_cast<std::size_t>(clip.Channels());
  const std::vector<std::int16_t>& samples = clip.Samples();
  bool ok = true;
  for (std::size_t at = 0; ok && at < samples.size(); at += block) {
    if (cancel.load()) {
      error = "the sound device was closed";
      ok = false;
      break;
    }
    const std::size_t count = std::min(block, samples.size() - at);
    ok = SDL_AudioStreamPut(stream, samples.data() + at, static_cast<int>(count * sizeof(std::int16_t))) == 0;
  }
  // The resampler holds back the last samples until it is flushed; without this the end of the
  // clip would be missing.
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    entry.bytes.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
    const int got = SDL_AudioStreamGet(stream, entry.bytes.data(), static_cast<int>(entry.bytes.size()));
    ok = got >= 0;
    entry.bytes.resize(ok ? static_cast<std::size_t>(got) : 0);
  }
  // Keeps the message set on cancelling, which SDL knows nothing about.
  if (!ok && error.empty()) {
    error = SDL_GetError();
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

// Moves a worker's result into the cache. `get` would block on an unfinished job, so callers check
// that it is ready first. A failure is not remembered: the next request for the clip converts it
// again.
const MixerAudioDevice::Converted* MixerAudioDevice::Adopt(const std::shared_ptr<AudioClip>& clip,
                                                           Conversion& conversion) {
  ConversionResult result = conversion.result.get();
  // This destroys `conversion`, a reference into the map, so its result has to be taken out
  // beforehand.
  converting.erase(clip.get());
  if (!result.ok) {
    Log::Error("[Audio] Cannot convert " + clip->Name() + ": " + result.error);
    return nullptr;
  }
  result.entry.clip = clip;
  auto& slot = converted[clip.get()];
  slot = std::move(result.entry);
  // Elements of an unordered_map stay where they are when others are added, so this pointer holds
  // until the entry is erased or replaced.
  return &slot;
}

const MixerAudioDevice::Converted* MixerAudioDevice::Convert(const std::shared_ptr<AudioClip>& clip, bool& pending) {
  pending = false;
  // The address alone proves nothing, since a new clip can be allocated where a dead one was; the
  // weak pointer must still lead to this very clip.
  if (auto found = converted.find(clip.get()); found != converted.end() && found->second.clip.lock() == clip) {
    return &found->second;
  }
  if (auto job = converting.find(clip.get()); job != converting.end()) {
    if (job->second.clip.lock() == clip) {
      // A wait of zero seconds only asks whether the job is done, so the main thread never stalls
      // here.
      if (job->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        pending = true;
        return nullptr;
      }
      return Adopt(clip, job->second);
    }
    job->second.cancel->store(true);
    converting.erase(job);  // another clip's, made at the same address; waits for it to stop
  }
  if (clip->SampleRate() != frequency && clip->Length() > ResampleInlineSeconds) {
    // SDL's resampler takes about a tenth of a second for half a minute of music: long clips are
    // converted on a thread of their own, and their voices start once the samples are ready.
    Conversion& job = converting[clip.get()];
    job.clip = clip;
    job.cancel = std::make_shared<std::atomic<bool>>(false);
    // The task holds its own copies and a shared pointer to the clip, and StreamSamples is static,
    // so the thread touches no member of the device. Only a change of rate leads here: on a 44100
    // Hz device, 30 seconds at 48000 Hz go to a thread, while 30 seconds at 44100 Hz are converted
    // inline.
    job.result = std::async(std::launch::async, [clip, cancel = job.cancel, format = format, channels = outputChannels,
                                                 frequency = frequency] {
      ConversionResult result;
      result.ok = StreamSamples(*clip, format, channels, frequency, *cancel, result.entry, result.error);
      return result;
    });
    pending = true;
    return nullptr;
  }
  Converted entry;
  std::string error;
  if (!ConvertSamples(*clip, format, outputChannels, frequency, entry, error)) {
    Log::Error("[Audio] Cannot convert " + clip->Name() + ": " + error);
    return nullptr;
  }
  entry.clip = clip;
  auto& slot = converted[clip.get()];
  slot = std::move(entry);
  return &slot;
}

// Returns 0 for a null clip. A delayed voice is stored without a channel and left to Update. The
// offset is kept within the clip: 12 seconds into a 10 second clip becomes 10.
VoiceId MixerAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float delay,
                               float offset) {
  if (clip == nullptr) {
    return 0;
  }
  Collect();
  Voice voice;
  voice.clip = clip;
  voice.loop = loop;
  voice.volume = volume;
  voice.clock.startAt = Time::GameTime() + std::max(0.0f, delay);
  voice.offset = std::clamp(static_cast<double>(offset), 0.0, static_cast<double>(clip->Length()));
  const VoiceId id = NextVoiceId();
  auto& stored = voices[id] = std::move(voice);
  if (delay <= 0 && !Start(id, stored)) {
    voices.erase(id);
    return id;  // an id that reads as ended, like a sound that could not be heard
  }
  return id;
}

// True means the voice is to be kept, either sounding or still waiting for its samples; false
// tells the caller to erase it.
bool MixerAudioDevice::Start(VoiceId id, Voice& voice) {
  bool pending = false;
  const Converted* data = Convert(voice.clip, pending);
  if (pending) {
    return true;  // Update starts it once its samples are converted
  }
  if (data == nullptr) {
    return false;
  }
  // A voice that starts part-way through plays a chunk that begins there; the bytes stay shared.
  const double framesIn = voice.offset * frequency;
  // Truncating to whole frames before multiplying keeps the start on a frame boundary, so channels
  // are not swapped. Half a second at 44100 Hz with 4-byte frames skips 22050 frames, or 88200
  // bytes.
  std::size_t skip = static_cast<std::size_t>(framesIn) * static_cast<std::size_t>(data->frameBytes);
  skip = std::min(skip, data->bytes.size());
  const std::size_t length = data->bytes.size() - skip;
  if (length == 0) {
    return false;
  }
  // The chunk points into the cached bytes without copying them, so the cache entry must outlive
  // it. The voice's shared pointer to the clip ensures that, as Update drops only entries whose
  // clip has expired.
  voice.chunk = mix.QuickLoadRaw(const_cast<Uint8*>(data->bytes.data() + skip), static_cast<Uint32>(length));
  if (voice.chunk == nullptr) {
    return false;
  }
  mix.VolumeChunk(voice.chunk, MIX_MAX_VOLUME);
  const int channel = mix.PlayChannel(-1, voice.chunk, voice.loop ? -1 : 0);
  if (channel < 0 || channel >= Channels) {
    Log::Warning("[Audio] No free channel for " + voice.clip->Name() + ": " + SDL_GetError());
    mix.FreeChunk(voice.chunk);
    voice.chunk = nullptr;
    return false;
  }
  channelFinished[channel].store(false);
  mix.Volume(channel, MixVolume(voice.volume));
  voice.channel = channel;
  // Counts from the moment the channel starts, so time spent waiting for a conversion is not taken
  // for time played.
  voice.clock.startAt = Time::GameTime();
  // Collect learns only the channel's number and finds the voice through this entry; 0 means no
  // voice.
  channelVoice[channel] = id;
  return true;
}

// Stops the channel before freeing the chunk it plays. Halting raises the channel's finished flag
// again, but with `channelVoice` back at 0 the next Collect finds no voice to end. The voice stays
// in the map; erasing it is up to the caller.
void MixerAudioDevice::Release(Voice& voice) {
  if (voice.channel >= 0) {
    if (channelVoice[voice.channel] != 0) {
      mix.HaltChannel(voice.channel);
    }
    channelVoice[voice.channel] = 0;
    voice.channel = -1;
  }
  if (voice.chunk != nullptr) {
    mix.FreeChunk(voice.chunk);
    voice.chunk = nullptr;
  }
}

void MixerAudioDevice::Collect() {
  for (int channel = 0; channel < Channels; ++channel) {
    // Reads and clears in one atomic step, so a flag raised by the mixer's thread between the two
    // cannot be lost.
    if (!channelFinished[channel].exchange(false)) {
      continue;
    }
    const VoiceId id = channelVoice[channel];
    channelVoice[channel] = 0;
    if (auto found = voices.find(id); found != voices.end()) {
      // The channel is already silent, so it is detached first and Release only frees the chunk.
      found->second.channel = -1;
      Release(found->second);
      voices.erase(found);
    }
  }
}

void MixerAudioDevice::Stop(VoiceId voice) {
  Collect();
  if (auto found = voices.find(voice); found != voices.end()) {
    Release(found->second);
    voices.erase(found);
  }
  // Consumes the flag that halting the channel has just raised.
  Collect();
}

void MixerAudioDevice::StopAll() {
  Collect();
  for (auto& [id, voice] : voices) {
    Release(voice);
  }
  voices.clear();
  Collect();
}

// A voice waiting for its delay or its conversion counts as playing; a paused one does not.
bool MixerAudioDevice::IsPlaying(VoiceId voice) {
  Collect();
  const auto found = voices.find(voice);
  return found != voices.end() && !found->second.clock.paused;
}

bool MixerAudioDevice::IsPaused(VoiceId voice) {
  const auto found = voices.find(voice);
  return found != voices.end() && found->second.clock.paused;
}

void MixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const auto found = voices.find(voice);
  // Repeating the current state must not reach the clock, which would otherwise be paused or
  // resumed twice.
  if (found == voices.end() || found->second.clock.paused == paused) {
    return;
  }
  Voice& v = found->second;
  const double now = Time::GameTime();
  if (paused) {
    v.clock.Pause(now);
    if (v.channel >= 0) {
      mix.Pause(v.channel);
    }
    return;
  }
  // A voice still waiting for its channel has not started.
  v.clock.Resume(now, v.channel >= 0);
  if (v.channel >= 0) {
    mix.Resume(v.channel);
  }
}

// A voice without a channel keeps the value, and Start applies it.
void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto found = voices.find(voice); found != voices.end()) {
    found->second.volume = volume;
    if (found->second.channel >= 0) {
      mix.Volume(found->second.channel, MixVolume(volume));
    }
  }
}

// A voice not yet started reports its offset, one that has ended 0. Without looping the result
// stops at the clip's length, since the clock can run past it before the voice is collected.
float MixerAudioDevice::Position(VoiceId voice) {
  const auto found = voices.find(voice);
  if (found == voices.end()) {
    return 0;
  }
  const Voice& v = found->second;
  if (v.channel < 0) {
    return static_cast<float>(v.offset);
  }
  const double length = v.clip->Length();
  const double position = v.offset + v.clock.Elapsed(Time::GameTime());
  if (v.loop && length > 0) {
    return static_cast<float>(std::fmod(position, length));
  }
  return static_cast<float>(std::min(position, length));
}

// Waiting and paused voices are counted too.
std::size_t MixerAudioDevice::ActiveVoices() {
  Collect();
  return voices.size();
}

// Must be called regularly: delayed voices and those whose clips are being converted start only
// from here.
void MixerAudioDevice::Update() {
  Collect();
  const double now = Time::GameTime();
  std::vector<VoiceId> failed;
  for (auto& [id, voice] : voices) {
    if (voice.channel < 0 && !voice.clock.paused && now >= voice.clock.startAt && !Start(id, voice)) {
      // Erasing inside the loop would invalidate its iterator, so failed voices are noted and
      // removed afterwards.
      failed.push_back(id);
    }
  }
  for (VoiceId id : failed) {
    voices.erase(id);
  }
  // Finished conversions of clips whose voices were stopped before they started.
  for (auto job = converting.begin(); job != converting.end();) {
    const std::shared_ptr<AudioClip> clip = job->second.clip.lock();
    const bool ready = job->second.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // Moves on before Adopt erases the current entry; erasing leaves iterators to other entries
    // valid.
    ++job;
    if (clip != nullptr && ready) {
      Adopt(clip, converting.at(clip.get()));
    }
  }
  // Conversions of clips nobody holds any more.
  std::erase_if(converted, [](const auto& entry) { return entry.second.clip.expired(); });
}

}  // namespace Tovrek::Engine
