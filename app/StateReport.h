#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Tovrek::Tessary {

// The one-line JSON the script's `state` command prints. Its keys are fixed; each reads null until
// the part of the game behind it registers a provider.
class StateReport {
public:
  using Provider = std::function<nlohmann::json()>;

  static const std::vector<std::string>& Keys();
  // Sets (or with an empty function, removes) the provider of one key; unknown keys are refused.
  static bool Provide(const std::string& key, Provider provider);
  static void ClearProviders();
  static nlohmann::ordered_json Build();
  static std::string Line() { return Build().dump(); }

private:
  static std::map<std::string, Provider>& Providers();
};

}  // namespace Tovrek::Tessary
