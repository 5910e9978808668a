/*
 * Turns catalogue JSON into bundles of packs with resolved level files, and layers the player's
 * own packs on top. Both the shipped and the player's text go through TryLoadFrom, whose helpers
 * throw a Fault at the first bad entry; it is caught there and becomes a single error text.
 * Results gather in a local list that replaces the caller's only once the whole walk has
 * succeeded. LayerUserPacks has to run after the shipped bundles are in the list, because it reads
 * the taken pack ids from there.
 */
#include "puzzle/Catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Log.h"

namespace Tovrek::Tessary {
namespace {

using Json = nlohmann::json;

// Carries the first fault out of the nested walk; the message names the entry it belongs to.
struct Fault {
  // Holds the entry and what is wrong with it, without the file name; TryLoadFrom puts that in
  // front when it catches the fault.
  std::string message;
};

// The reference points into the parsed document and is valid only while that lives. Callers check
// is_object first: find on any other kind of value matches nothing, so the message would blame a
// missing key.
const Json& Member(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) {
    throw Fault{where + ": \"" + key + "\" is missing"};
  }
  return *it;
}

// An absent optional key gives an empty string, but a key present with null is still a fault. The
// limit counts bytes, not letters, so an accented letter in UTF-8 uses up two or more.
std::string String(const Json& object, const char* key, const std::string& where, bool required, std::size_t maxBytes) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) {
      throw Fault{where + ": \"" + key + "\" is missing"};
    }
    return {};
  }
  if (!it->is_string()) {
    throw Fault{where + ": \"" + key + "\" must be a string"};
  }
  std::string text = it->get<std::string>();
  if (text.size() > maxBytes) {
    throw Fault{where + ": \"" + key + "\" has " + std::to_string(text.size()) + " bytes, more than the limit of " +
                std::to_string(maxBytes)};
  }
  return text;
}

// The test goes by how the number is written in the JSON: 3 is accepted, while 3.0 is stored as a
// float and refused.
int Int32(const Json& value, const std::string& what) {
  if (!value.is_number_integer()) {
    throw Fault{what + " must be a whole number"};
  }
  const auto number = value.get<std::int64_t>();
  // An unsigned value above the signed 64-bit range wraps when read as int64: 18446744073709551615
  // becomes -1 and would pass the range test below. Unsigned values are therefore compared in
  // their own type first.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
    throw Fault{what + " is out of range"};
  }
  if (number < INT_MIN || number > INT_MAX) {
    throw Fault{what + " is out of range"};
  }
  return static_cast<int>(number);
}

const Json& Array(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  if (!value.is_array()) {
    throw Fault{where + ": \"" + key + "\" must be a list"};
  }
  return value;
}

PackUnlockType UnlockType(const Json& pack, const std::string& where) {
  // Only an absent key means None. A null, a list or a fraction falls through to Int32, which
  // refuses it.
  auto it = pack.find("unlock");
  if (it == pack.end()) {
    return PackUnlockType::None;
  }
  if (it->is_string()) {
    const std::string word = it->get<std::string>();
    if (word == "none") {
      return PackUnlockType::None;
    }
    if (word == "coins") {
      return PackUnlockType::Coins;
    }
    throw Fault{where + ": \"unlock\" must be \"none\" or \"coins\", not \"" + word + "\""};
  }
  // A stored number is kept as it is: any value but Coins leaves the pack open.
  return static_cast<PackUnlockType>(Int32(*it, where + ": \"unlock\""));
}

// The file a level entry names, resolved. Only a regular file inside the assets folder will do: a
// catalogue from elsewhere (a mod, a download) must not make the game read any file it can reach.
std::filesystem::path LevelPath(const std::string& name, const std::filesystem::path& assetsRoot,
                                const std::string& entry, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string quoted = "level file \"" + name + "\"";
  if (name.empty()) {
    throw Fault{entry + ": the level file name is empty"};
  }
  const fs::path relative(name);
  // On Windows a path such as "C:x" or "\x" has a root without being absolute, and joining it to
  // the assets folder would drop part or all of that folder. Hence the three tests.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    throw Fault{entry + ": " + quoted + " must be a path inside the " + folder + ", not an absolute one"};
  }
  // TryLoadFrom passes an empty root when the folder can't be resolved. Joining to it would leave
  // the bare relative name, looked up in the current directory.
  if (assetsRoot.empty()) {
    throw Fault{entry + ": " + quoted + " cannot be found: the " + folder + " does not exist"};
  }
  std::error_code error;
  // canonical follows symbolic links and removes "..", and fails when the target doesn't exist.
  // The containment test below needs this real location, as the written name can hide where it
  // leads.
  const fs::path resolved = fs::canonical(assetsRoot / relative, error);
  if (error) {
    throw Fault{entry + ": " + quoted + " does not exist"};
  }
  // The paths are compared element by element, not as text: with root /data/packs, the file
  // /data/packs2/a.txt differs at the last root element and is refused, though its text begins the
  // same. Reaching the end of the root means the file lies under it.
  const auto rootEnd = std::mismatch(assetsRoot.begin(), assetsRoot.end(), resolved.begin(), resolved.end()).first;
  if (rootEnd != assetsRoot.end()) {
    throw Fault{entry + ": " + quoted + " leads outside the " + folder + ", to " + resolved.string()};
  }
  // A name such as "." or that of a subfolder passes the containment test and is stopped here.
  if (!fs::is_regular_file(resolved, error)) {
    throw Fault{entry + ": " + quoted + " does not exist as a regular file"};
  }
  const std::uintmax_t size = fs::file_size(resolved, error);
  if (error || size > LevelData::MaxFileBytes) {
    throw Fault{entry + ": " + quoted + " has " + (error ? std::string("an unknown number of") : std::to_string(size)) +
                " bytes, more than the limit of " + std::to_string(LevelData::MaxFileBytes)};
  }
  return resolved;
}

PackInfo ReadPack(const Json& pack, const std::string& where, const std::filesystem::path& assetsRoot,
                  const std::string& folder) {
  if (!pack.is_object()) {
    throw Fault{where + ": a pack must be an object"};
  }
  PackInfo info;
  info.packId = String(pack, "id", where, true, Catalogue::MaxIdBytes);
  if (info.packId.empty()) {
    throw Fault{where + ": \"id\" is empty"};
  }
  info.packName = String(pack, "name", where, true, Catalogue::MaxNameBytes);
  info.packDescription = String(pack, "description", where, false, Catalogue::MaxDescriptionBytes);
  info.unlockType = UnlockType(pack, where);
  // Price is read whatever the unlock type is; without the key the amount keeps the value PackInfo
  // starts with.
  if (auto it = pack.find("price"); it != pack.end()) {
    info.unlockCoinsAmount = Int32(*it, where + ": \"price\"");
    if (info.unlockCoinsAmount < 0) {
      // Spending a negative price would pay the player for opening the pack.
      throw Fault{where + ": \"price\" is " + std::to_string(info.unlockCoinsAmount) + ", it must not be negative"};
    }
  }
  const Json& levels = Array(pack, "levels", where);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const std::string entry = where + ".levels[" + std::to_string(k) + "]";
    if (!levels[k].is_string()) {
      throw Fault{entry + ": a level must be a file name"};
    }
    const std::string name = levels[k].get<std::string>();
    // LevelPath throws on a bad entry before FromFile is called. The authored name is passed along
    // with the resolved path.
    info.levelFiles.push_back(TextAsset::FromFile(name, LevelPath(name, assetsRoot, entry, folder).string()));
  }
  return info;
}

}  // namespace

bool Catalogue::TryLoad(const std::string& assetsDir, std::vector<BundleInfo>& bundles, std::string& error) {
  const std::filesystem::path path = std::filesystem::path(assetsDir) / FileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "[Catalogue] " + path.string() + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which the parser then reports as invalid JSON.
  text << in.rdbuf();
  return TryLoadFromText(text.str(), path.string(), assetsDir, bundles, error);
}

int Catalogue::LayerUserPacks(const std::string& packsDir, std::vector<BundleInfo>& bundles) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(packsDir) / FileName;
  std::error_code missing;
  // The error code overload doesn't throw; a path that can't be examined counts as absent, just
  // like a missing file.
  if (!fs::exists(path, missing)) {
    return 0;  // most players have none
  }
  std::ifstream in(path, std::ios::binary);
  std::string error;
  std::vector<BundleInfo> user;
  std::error_code sizeError;
  // The size is taken before any reading, so an oversized file is refused without being loaded
  // into memory.
  const std::uintmax_t size = fs::file_size(path, sizeError);
  if (!in || sizeError) {
    error = "[Catalogue] " + path.string() + ": cannot be read";
  } else if (size > MaxUserCatalogueBytes) {
    error = "[Catalogue] " + path.string() + ": has " + std::to_string(size) + " bytes, more than the limit of " +
            std::to_string(MaxUserCatalogueBytes);
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    // The returned bool is not needed: each failure fills error, which was empty until now, and
    // the test below covers this call and the two branches above alike.
    TryLoadFrom(text.str(), path.string(), packsDir, "packs folder", user, error);
  }
  if (!error.empty()) {
    // The player's own files must never stop the game: it plays on with the shipped packs.
    Engine::Log::Warning(error + "; the packs in it are skipped");
    return 0;
  }
  // Starts with the ids of the bundles already loaded and grows with each pack accepted below, so
  // a repeat within the player's own file is caught too and the first one wins.
  std::set<std::string> taken;
  for (const BundleInfo& bundle : bundles) {
    for (const PackInfo& pack : bundle.packInfos) {
      taken.insert(pack.packId);
    }
  }
  // Packs from all the player's bundles are flattened into this one; the names and list item
  // templates of those bundles are not carried over.
  BundleInfo mine;
  mine.bundleName = UserBundleName;
  for (std::size_t b = 0; b < user.size(); ++b) {
    for (std::size_t p = 0; p < user[b].packInfos.size(); ++p) {
      PackInfo& pack = user[b].packInfos[p];
      // Progress and unlocks are saved by pack id: a second pack under a taken id would share them.
      if (!taken.insert(pack.packId).second) {
        Engine::Log::Warning("[Catalogue] " + path.string() + ": bundles[" + std::to_string(b) + "].packs[" +
                             std::to_string(p) + "]: pack id \"" + pack.packId +
                             "\" is already taken; the pack is skipped");
        continue;
      }
      mine.packInfos.push_back(std::move(pack));
    }
  }
  // When every pack was skipped, or the file held none, no bundle is added, which avoids an empty
  // page.
  if (mine.packInfos.empty()) {
    return 0;
  }
  // Counted before the move below, which hands the pack list over to bundles.
  const int added = static_cast<int>(mine.packInfos.size());
  bundles.push_back(std::move(mine));
  Engine::Log::Info("[Catalogue] " + path.string() + ": " + std::to_string(added) + (added == 1 ? " pack" : " packs") +
                    " of the player's own");
  return added;
}

bool Catalogue::TryLoadFromText(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                                std::vector<BundleInfo>& bundles, std::string& error) {
  return TryLoadFrom(text, fileName, assetsDir, "assets folder", bundles, error);
}

bool Catalogue::TryLoadFrom(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                            const std::string& folder, std::vector<BundleInfo>& bundles, std::string& error) {
  // With exceptions switched off, malformed text gives a discarded value instead of a throw, so it
  // is handled apart from the Fault path.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "[Catalogue] " + fileName + ": is not valid JSON";
    return false;
  }
  std::error_code rootError;
  // Empty when there is no such folder; only a catalogue that names a level minds.
  const std::filesystem::path assetsRoot = std::filesystem::canonical(assetsDir, rootError);
  std::vector<BundleInfo> loaded;
  try {
    if (!root.is_object()) {
      throw Fault{"the top level must be an object"};
    }
    const Json& bundleList = Array(root, "bundles", "the top level");
    for (std::size_t b = 0; b < bundleList.size(); ++b) {
      const std::string where = "bundles[" + std::to_string(b) + "]";
      const Json& bundle = bundleList[b];
      if (!bundle.is_object()) {
        throw Fault{where + ": a bundle must be an object"};
      }
      BundleInfo info;
      info.bundleName = String(bundle, "name", where, true, MaxNameBytes);
      info.packListItemPrefab = String(bundle, "packListItem", where, false, MaxIdBytes);
      const Json& packs = Array(bundle, "packs", where);
      for (std::size_t p = 0; p < packs.size(); ++p) {
        // The position is spelled out for messages: the second pack of the first bundle is
        // "bundles[0].packs[1]", and ReadPack appends ".levels[k]" for a level.
        info.packInfos.push_back(ReadPack(packs[p], where + ".packs[" + std::to_string(p) + "]", assetsRoot, folder));
      }
      loaded.push_back(std::move(info));
    }
    if (loaded.empty()) {
      // The bundle screen pages through the bundles and always shows one.
      throw Fault{"the catalogue has no bundles"};
    }
  } catch (const Fault& fault) {
    error = "[Catalogue] " + fileName + ": " + fault.message;
    return false;
  }
  // Parsed now, once, so that a broken level is known before the player taps it; a level that
  // parses stays parsed for the run.
  int broken = 0;
  // Runs only after the whole walk has succeeded, so no level is parsed for a catalogue that is
  // refused. A level that fails adds one to the count and the load still returns true.
  for (BundleInfo& bundle : loaded) {
    for (PackInfo& pack : bundle.packInfos) {
      for (const auto& level : pack.LevelDatas()) {
        broken += level->TryParse() ? 0 : 1;
      }
    }
  }
  if (broken > 0) {
    Engine::Log::Warning("[Catalogue] " + fileName + ": " + std::to_string(broken) +
                         (broken == 1 ? " level is broken" : " levels are broken") + " and cannot be played");
  }
  // Moving the vector hands over its storage, so the caller receives the same pack objects whose
  // levels were just parsed. Anything bundles held before is replaced.
  bundles = std::move(loaded);
  return true;
}

}  // namespace Tovrek::Tessary
