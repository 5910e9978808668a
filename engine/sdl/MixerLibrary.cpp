/*
 * Binds SDL_mixer at run time: Open fills a table of function pointers from the first library file
 * that loads, and Installed supplies the platform's file names and shares one table through
 * OpenOnce.
 */
#include "engine/sdl/MixerLibrary.h"

namespace Tovrek::Engine {

std::unique_ptr<MixerLibrary> MixerLibrary::Open(std::initializer_list<const char*> files, std::string& error) {
  auto mixer = std::make_unique<MixerLibrary>();
  // The table owns the library its pointers lead into, so they must not be used after the table is
  // destroyed.
  mixer->library = SharedLibrary::Open(files, error);
  const SharedLibrary* lib = mixer->library.get();
  // The null test must stay first, since || stops at the first failure and so keeps Find from
  // being called through a null `lib`.
  if (lib == nullptr || !lib->Find("Mix_OpenAudio", mixer->OpenAudio, error) ||
      !lib->Find("Mix_CloseAudio", mixer->CloseAudio, error) || !lib->Find("Mix_QuerySpec", mixer->QuerySpec, error) ||
      !lib->Find("Mix_AllocateChannels", mixer->AllocateChannels, error) ||
      !lib->Find("Mix_ChannelFinished", mixer->ChannelFinished, error) ||
      !lib->Find("Mix_QuickLoad_RAW", mixer->QuickLoadRaw, error) ||
      !lib->Find("Mix_FreeChunk", mixer->FreeChunk, error) ||
      !lib->Find("Mix_VolumeChunk", mixer->VolumeChunk, error) ||
      !lib->Find("Mix_PlayChannel", mixer->PlayChannel, error) ||
      !lib->Find("Mix_HaltChannel", mixer->HaltChannel, error) || !lib->Find("Mix_Volume", mixer->Volume, error) ||
      !lib->Find("Mix_Pause", mixer->Pause, error) || !lib->Find("Mix_Resume", mixer->Resume, error)) {
    // The partly filled table is destroyed here together with its library, so callers get every
    // function or none.
    return nullptr;
  }
  return mixer;
}

const MixerLibrary* MixerLibrary::Installed(std::string& error) {
  // The versioned name precedes the plain `.so` or `.dylib`, which often comes only with
  // development packages.
  return OpenOnce<MixerLibrary>(
      {
#if defined(_WIN32)
        "SDL2_mixer.dll",
#elif defined(__APPLE__)
        "libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib",
#else
        "libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
#endif
      },
      "[Audio] No sound library: ", error);
}

}  // namespace Tovrek::Engine
