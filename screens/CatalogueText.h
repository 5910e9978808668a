#pragma once

#include <cctype>
#include <string>

#include "puzzle/BundleInfo.h"
#include "puzzle/PackInfo.h"
#include "ui/LocalizedText.h"

namespace Tovrek::Tessary::CatalogueText {

// The catalogue's names in the player's language: the string tables hold the shipped bundles'
// and packs' texts by key ("pack.<id>.name", "bundle.<name in lower case>"); a player's own pack,
// which no table knows, keeps the text its catalogue gives.

inline std::string BundleKey(const BundleInfo& bundle) {
  std::string key = "bundle.";
  for (const char c : bundle.bundleName) {
    key += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

inline std::string BundleName(const BundleInfo& bundle) {
  return Strings::TextOr(BundleKey(bundle), bundle.bundleName);
}
inline std::string PackName(const PackInfo& pack) {
  return Strings::TextOr("pack." + pack.packId + ".name", pack.packName);
}

inline void ShowBundleName(Engine::TextLabel& label, const BundleInfo& bundle) {
  LocalizedText::SetOr(label, BundleKey(bundle), bundle.bundleName);
}
inline void ShowPackName(Engine::TextLabel& label, const PackInfo& pack) {
  LocalizedText::SetOr(label, "pack." + pack.packId + ".name", pack.packName);
}
inline void ShowPackDescription(Engine::TextLabel& label, const PackInfo& pack) {
  LocalizedText::SetOr(label, "pack." + pack.packId + ".description", pack.packDescription);
}

}  // namespace Tovrek::Tessary::CatalogueText
