#pragma once

#include <string>

#include "engine/Log.h"
#include "engine/io/Json.h"
#include "engine/io/PackagedData.h"

namespace Tovrek {

// Settings assets are JSON files assets/settings/<Name>.json. A settings class has defaults for
// every field and reads what the file holds with `void FromJson(const Engine::JsonNode&)` (and
// writes itself with `nlohmann::json ToJson() const`), so a field the file lacks keeps its
// default.
class SettingsAssetUtilities {
public:
  static std::string AssetPath(const std::string& name) { return "settings/" + name + ".json"; }

  template <class T>
  static T CreateFromPackagedData(const std::string& name) {
    T asset{};
    const std::string path = AssetPath(name);
    if (!Engine::PackagedData::Exists(path)) {
      Engine::Log::Info("[SettingsAssetUtilities] No settings asset " + name + " in the packaged data, creating " +
                        name + " with its default values");
      return asset;
    }
    const Engine::FileText text = Engine::PackagedData::ReadText(path);
    if (!text.ok) {
      Engine::Log::Error("[SettingsAssetUtilities] Could not read the settings asset " + name + ": " + text.error);
      return asset;
    }
    const Engine::JsonParseResult parsed = Engine::JsonNode::Parse(text.text);
    if (!parsed.ok || !parsed.root.IsObject()) {
      Engine::Log::Error("[SettingsAssetUtilities] The settings asset " + name + " is not a JSON object (" +
                         (parsed.ok ? std::string("wrong root") : parsed.error) + "), using its default values");
      return asset;
    }
    asset.FromJson(parsed.root);
    return asset;
  }

  // Loading an asset by its authoring path works only in the authoring tools.
  template <class T>
  static T CreateFromAssetPath(const std::string& path) {
    Engine::Log::Error("[SettingsAssetUtilities] CreateFromAssetPath works only in the authoring tools, path: " + path);
    return T{};
  }
};

}  // namespace Tovrek
