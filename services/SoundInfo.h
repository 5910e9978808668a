#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/io/Json.h"
#include "engine/io/PackagedData.h"

namespace Tovrek {

// Which of the player's two switches governs a sound.
enum class SoundType { SoundEffect = 0, Music = 1 };

// One entry of the sound table: the id the game plays it by, its clip and how it is played.
struct SoundInfo {
  std::string id;
  std::shared_ptr<Engine::AudioClip> audioClip;
  SoundType type = SoundType::SoundEffect;
  // Played looped when the sound manager starts and whenever its type is switched on (music).
  bool playAndLoopOnStart = false;
  float clipVolume = 1;  // 0..1

  // Reads an authored entry: "clip" is a WAV file of the packaged data ("sounds/music.wav"),
  // "type" is "SoundEffect" or "Music" (or the number). What is missing keeps its default.
  void FromJson(const Engine::JsonNode& node) {
    node.ReadInto("id", id);
    if (const auto clipPath = node["clip"].String()) {
      // A silent device (headless runs, no sound card) only needs to know how long a sound lasts.
      const auto contents = Engine::AudioDevice::Current().IsSilent() ? Engine::AudioClip::Contents::LengthOnly
                                                                      : Engine::AudioClip::Contents::Samples;
      audioClip = Engine::AudioClip::Load(Engine::PackagedData::PathOf(*clipPath), contents);
    }
    if (const auto typeName = node["type"].String()) {
      type = *typeName == "Music" ? SoundType::Music : SoundType::SoundEffect;
    } else if (const auto typeNumber = node["type"].Int()) {
      type = static_cast<SoundType>(*typeNumber);
    }
    node.ReadInto("playAndLoopOnStart", playAndLoopOnStart);
    node.ReadInto("clipVolume", clipVolume);
    clipVolume = std::clamp(clipVolume, 0.0f, 1.0f);
  }
};

}  // namespace Tovrek
