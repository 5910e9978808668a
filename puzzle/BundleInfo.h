#pragma once

#include <string>
#include <vector>

#include "puzzle/PackInfo.h"

namespace Tovrek::Tessary {

// One bundle of packs, shown as one page of the bundle screen.
class BundleInfo {
public:
  std::string bundleName;
  // Name of the pack list item template the bundle screen builds this bundle's rows from, so
  // that each bundle can have its own look.
  std::string packListItemPrefab;
  std::vector<PackInfo> packInfos;
};

}  // namespace Tovrek::Tessary
