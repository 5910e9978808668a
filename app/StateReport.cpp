/*
 * Builds one JSON object from a fixed key list and a shared table of callbacks. Provide and
 * ClearProviders edit that table, and Build calls whatever is registered at that moment, so a key
 * can gain or lose its provider between two reports.
 */
#include "app/StateReport.h"

#include <algorithm>

#include "engine/Time.h"

namespace Tovrek::Tessary {

const std::vector<std::string>& StateReport::Keys() {
  static const std::vector<std::string> keys{"frame",    "time",          "screen", "backStack", "popups",
                                             "header",   "coins",         "level",  "placed",    "hints",
                                             "progress", "unlockedPacks", "music",  "sfx",       "numLevelsTillAd",
                                             "ads",      "reducedMotion", "daily",  "statistics"};
  return keys;
}

std::map<std::string, StateReport::Provider>& StateReport::Providers() {
  static std::map<std::string, Provider> providers;
  return providers;
}

bool StateReport::Provide(const std::string& key, Provider provider) {
  const auto& keys = Keys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
    return false;
  }
  if (provider) {
    Providers()[key] = std::move(provider);
  } else {
    Providers().erase(key);
  }
  return true;
}

void StateReport::ClearProviders() { Providers().clear(); }

nlohmann::ordered_json StateReport::Build() {
  // An ordered object keeps the keys in the documented order on every line.
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  // Seeding each key with null first fixes its position; later assignments replace the value in
  // place.
  for (const std::string& key : Keys()) {
    report[key] = nullptr;
  }
  report["frame"] = Engine::Time::FrameCount();
  report["time"] = Engine::Time::GameTime();
  // Runs after the two built-in values, so a provider for "frame" or "time" overrides them.
  for (const auto& [key, provider] : Providers()) {
    // The round trip through text turns the provider's plain json into the ordered type; keys
    // nested inside it stay in alphabetical order.
    report[key] = nlohmann::ordered_json::parse(provider().dump());
  }
  return report;
}

}  // namespace Tovrek::Tessary
