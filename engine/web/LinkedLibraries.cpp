// The page cannot open libraries while it runs: SDL_mixer and SDL_image are linked into the
// program, and their tables point straight at the linked functions. The desktop opens the same
// tables from shared libraries on first use (engine/sdl/MixerLibrary.cpp, ImageLibrary.cpp).
#include <memory>

#include "engine/sdl/ImageLibrary.h"
#include "engine/sdl/MixerLibrary.h"

namespace Tovrek::Engine {

std::unique_ptr<MixerLibrary> MixerLibrary::Open(std::initializer_list<const char*>, std::string& error) {
  error = "the page links its sound library, it opens none";
  return nullptr;
}

const MixerLibrary* MixerLibrary::Installed(std::string&) {
  static const MixerLibrary* const linked = [] {
    auto* mixer = new MixerLibrary();
    mixer->OpenAudio = &Mix_OpenAudio;
    mixer->CloseAudio = &Mix_CloseAudio;
    mixer->QuerySpec = &Mix_QuerySpec;
    mixer->AllocateChannels = &Mix_AllocateChannels;
    mixer->ChannelFinished = &Mix_ChannelFinished;
    mixer->QuickLoadRaw = &Mix_QuickLoad_RAW;
    mixer->FreeChunk = &Mix_FreeChunk;
    mixer->VolumeChunk = &Mix_VolumeChunk;
    mixer->PlayChannel = &Mix_PlayChannel;
    mixer->HaltChannel = &Mix_HaltChannel;
    mixer->Volume = &Mix_Volume;
    mixer->Pause = &Mix_Pause;
    mixer->Resume = &Mix_Resume;
    return mixer;
  }();
  return linked;
}

std::unique_ptr<ImageLibrary> ImageLibrary::Open(std::initializer_list<const char*>, std::string& error) {
  error = "the page links its image library, it opens none";
  return nullptr;
}

const ImageLibrary* ImageLibrary::Installed(std::string&) {
  static const ImageLibrary* const linked = [] {
    auto* image = new ImageLibrary();
    image->LoadTexture = &IMG_LoadTexture;
    image->SavePng = &IMG_SavePNG;
    return image;
  }();
  return linked;
}

}  // namespace Tovrek::Engine
