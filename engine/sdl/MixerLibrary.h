#pragma once

#include <SDL_mixer.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/SharedLibrary.h"

namespace Tovrek::Engine {

// The SDL_mixer functions the sound device calls, from the library opened when the first sound
// device is: the mixer brings a dozen codec libraries, and a game without sound (headless runs)
// never needs them.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_VolumeChunk) VolumeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;

  // The first of `files` that opens, with every function found; null with the reason otherwise.
  static std::unique_ptr<MixerLibrary> Open(std::initializer_list<const char*> files, std::string& error);
  // The installed SDL_mixer, opened on the first call and kept for the game's life. Null when it
  // is missing, with the reason in `error` (logged once, on the first call).
  static const MixerLibrary* Installed(std::string& error);

  std::unique_ptr<SharedLibrary> library;
};

}  // namespace Tovrek::Engine
