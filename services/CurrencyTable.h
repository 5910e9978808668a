#pragma once

#include <vector>

#include "engine/io/Json.h"
#include "services/CurrencyInfo.h"
#include "services/SingletonSettingsAsset.h"

namespace Tovrek {

// The game's currencies as authored (assets/settings/CurrencyTable.json). The currency manager
// starts from this list unless whoever builds it sets one of its own.
class CurrencyTable : public SingletonSettingsAsset<CurrencyTable> {
public:
  std::vector<CurrencyInfo> currencyInfos;

  void FromJson(const Engine::JsonNode& node) {
    for (const Engine::JsonNode& entry : node["currencyInfos"].Elements()) {
      CurrencyInfo info;
      info.FromJson(entry);
      currencyInfos.push_back(info);
    }
  }
};

}  // namespace Tovrek
