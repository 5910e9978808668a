#pragma once

#include <string>
#include <vector>

#include "puzzle/BundleInfo.h"

namespace Tovrek::Tessary {

// The authored list of bundles, packs and level files, read from "catalogue.json" in the assets
// folder. Loading checks that every level file exists but reads none of them: levels are parsed
// when they are first played. The game must not run with holes in its content, so any fault
// is reported as one error that names the file and the entry, and the launcher refuses to start.
//
//   { "bundles": [ { "name": "...", "packListItem": "...",
//                    "packs": [ { "id": "...", "name": "...", "description": "...",
//                                 "unlock": "none" | "coins", "price": 0,
//                                 "levels": [ "levels/....txt", ... ] } ] } ] }
class Catalogue {
public:
  static constexpr const char* FileName = "catalogue.json";

  // Reads <assetsDir>/catalogue.json. On failure returns false, leaves `bundles` untouched and
  // puts the message in `error`.
  static bool TryLoad(const std::string& assetsDir, std::vector<BundleInfo>& bundles, std::string& error);
  // The same for catalogue text already in memory; `fileName` is only used in messages, level
  // paths are resolved against `assetsDir`.
  static bool TryLoadFromText(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                              std::vector<BundleInfo>& bundles, std::string& error);
};

}  // namespace Tovrek::Tessary
