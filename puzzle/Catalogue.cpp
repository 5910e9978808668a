#include "puzzle/Catalogue.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tovrek::Tessary {
namespace {

using Json = nlohmann::json;

// Carries the first fault out of the nested walk; the message names the entry it belongs to.
struct Fault {
  std::string message;
};

const Json& Member(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) {
    throw Fault{where + ": \"" + key + "\" is missing"};
  }
  return *it;
}

std::string String(const Json& object, const char* key, const std::string& where, bool required) {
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
  return it->get<std::string>();
}

int Int32(const Json& value, const std::string& what) {
  if (!value.is_number_integer()) {
    throw Fault{what + " must be a whole number"};
  }
  const auto number = value.get<std::int64_t>();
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

PackInfo ReadPack(const Json& pack, const std::string& where, const std::filesystem::path& assetsDir) {
  if (!pack.is_object()) {
    throw Fault{where + ": a pack must be an object"};
  }
  PackInfo info;
  info.packId = String(pack, "id", where, true);
  if (info.packId.empty()) {
    throw Fault{where + ": \"id\" is empty"};
  }
  info.packName = String(pack, "name", where, true);
  info.packDescription = String(pack, "description", where, false);
  info.unlockType = UnlockType(pack, where);
  if (auto it = pack.find("price"); it != pack.end()) {
    info.unlockCoinsAmount = Int32(*it, where + ": \"price\"");
  }
  const Json& levels = Array(pack, "levels", where);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const std::string entry = where + ".levels[" + std::to_string(k) + "]";
    if (!levels[k].is_string()) {
      throw Fault{entry + ": a level must be a file name"};
    }
    const std::string name = levels[k].get<std::string>();
    const std::filesystem::path path = assetsDir / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      throw Fault{entry + ": level file \"" + name + "\" does not exist"};
    }
    info.levelFiles.push_back(TextAsset::FromFile(name, path.string()));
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
  text << in.rdbuf();
  return TryLoadFromText(text.str(), path.string(), assetsDir, bundles, error);
}

bool Catalogue::TryLoadFromText(const std::string& text, const std::string& fileName, const std::string& assetsDir,
                                std::vector<BundleInfo>& bundles, std::string& error) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "[Catalogue] " + fileName + ": is not valid JSON";
    return false;
  }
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
      info.bundleName = String(bundle, "name", where, true);
      info.packListItemPrefab = String(bundle, "packListItem", where, false);
      const Json& packs = Array(bundle, "packs", where);
      for (std::size_t p = 0; p < packs.size(); ++p) {
        info.packInfos.push_back(ReadPack(packs[p], where + ".packs[" + std::to_string(p) + "]", assetsDir));
      }
      loaded.push_back(std::move(info));
    }
  } catch (const Fault& fault) {
    error = "[Catalogue] " + fileName + ": " + fault.message;
    return false;
  }
  bundles = std::move(loaded);
  return true;
}

}  // namespace Tovrek::Tessary
