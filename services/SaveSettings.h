#pragma once

#include "engine/io/Json.h"
#include "services/SingletonSettingsAsset.h"

namespace Tovrek {

// How the save file is written (assets/settings/SaveSettings.json). The game and the
// tessary-save tool read the same asset, so the tool always speaks the game's key.
class SaveSettings : public SingletonSettingsAsset<SaveSettings> {
public:
  // Its low 16 bits (0x3D4C) map every ASCII character to an ordinary letter, never into the
  // UTF-16 surrogate range, so the file stays plain UTF-8 for everything the game writes.
  static constexpr int DefaultKey = 0x2A7B3D4C;

  int key = DefaultKey;  // only the low 16 bits take effect

  void FromJson(const Engine::JsonNode& node) { node.ReadInto("key", key); }
};

}  // namespace Tovrek
