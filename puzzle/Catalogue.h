#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "puzzle/BundleInfo.h"

namespace Tovrek::Tessary {

// The authored list of bundles, packs and level files, read from "catalogue.json" in the assets
// folder. The game must not run with holes in its catalogue, so any fault in it is reported as
// one error that names the file and the entry, and the launcher refuses to start; the level tool
// checks a catalogue with this same loader, so it accepts exactly what the game accepts.
//
// A level path is relative, stays inside the assets folder once ".." and symbolic links are
// resolved, and names a regular file of at most LevelData::MaxFileBytes. Every level is parsed
// once at load (a few milliseconds for all the shipped ones); a level that does not parse does
// not stop the load but stays marked broken (LevelData::IsBroken), and the level list shows it as
// one that cannot be played.
//
//   { "bundles": [ { "name": "...", "packListItem": "...",
//                    "packs": [ { "id": "...", "name": "...", "description": "...",
//                                 "unlock": "none" | "coins", "price": 0,
//                                 "levels": [ "levels/....txt", ... ] } ] } ] }
class Catalogue {
public:
  static constexpr const char* FileName = "catalogue.json";
  // Authored texts are drawn as they are, so each is bounded in bytes: an id or a name fits one
  // line of a header, a description a few lines of a list item.
  static constexpr std::size_t MaxIdBytes = 64;
  static constexpr std::size_t MaxNameBytes = 120;
  static constexpr std::size_t MaxDescriptionBytes = 600;

  // Reads <assetsDir>/catalogue.json. On failure returns false, leaves `bundles` untouched and
  // puts the message in `error`.
  static bool TryLoad(const std::string& assetsDir, std::vector<BundleInfo>& bundles, std::string& error);
  // The same for catalogue text already in memory; `fileName` is only used in messages, level
  // paths are resolved against `assetsDir`.
  static bool TryLoadFromText(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                              std::vector<BundleInfo>& bundles, std::string& error);

  // The player's own packs: <data folder>/packs/catalogue.json, in the same format, its level
  // paths relative to (and kept inside) that folder. Its packs are added after the shipped
  // bundles as one more bundle, "My packs". A missing file adds nothing; one that cannot be
  // loaded is logged and skipped, and so is a pack whose id is already taken, since progress and
  // unlocks are saved by pack id. Returns how many packs were added.
  static constexpr const char* UserPacksFolder = "packs";
  static constexpr const char* UserBundleName = "My packs";
  static constexpr std::size_t MaxUserCatalogueBytes = 1024 * 1024;
  static int LayerUserPacks(const std::string& packsDir, std::vector<BundleInfo>& bundles);

private:
  // `folder` names the folder the level paths must stay in, in messages.
  static bool TryLoadFrom(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                          const std::string& folder, std::vector<BundleInfo>& bundles, std::string& error);
};

}  // namespace Tovrek::Tessary
