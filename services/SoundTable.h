#pragma once

#include <vector>

#include "engine/io/Json.h"
#include "services/SingletonSettingsAsset.h"
#include "services/SoundInfo.h"

namespace Tovrek {

// The game's sound table as authored (assets/settings/SoundTable.json); its clips are loaded
// once, with the table. The sound manager starts from it unless whoever builds it sets a table
// of its own.
class SoundTable : public SingletonSettingsAsset<SoundTable> {
public:
  std::vector<SoundInfo> soundInfos;

  void FromJson(const Engine::JsonNode& node) {
    for (const Engine::JsonNode& entry : node["soundInfos"].Elements()) {
      SoundInfo info;
      info.FromJson(entry);
      soundInfos.push_back(info);
    }
  }
};

}  // namespace Tovrek
