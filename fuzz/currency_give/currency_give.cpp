// Any "id;amount" text: Give never crashes, changes at most the named currency, and by exactly
// the amount written (clamped to the 32-bit range) when the text is well formed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "fuzz/FuzzCheck.h"
#include "services/CurrencyManager.h"

using namespace Tovrek;
using Tovrek::Fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Engine::Scene* scene = [] {
    Engine::Log::SetEcho(false);
    auto* created = new Engine::Scene();  // lives as long as the fuzzer
    return created;
  }();
  // A fresh manager for every input, with coins at 0: what one input left behind (a balance at
  // the bottom of the range, say) must never be what a later input trips over.
  CurrencyManager* manager = nullptr;
  {
    Engine::Scene::Build build;
    manager = Engine::SceneObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    manager->currencyInfos.clear();
    manager->currencyInfos.push_back({});
    manager->currencyInfos.back().id = "coins";
  }
  Check(manager->GetAmount("coins") == 0);
  const std::string text(reinterpret_cast<const char*>(data), size);
  int changes = 0;
  std::string changedId;
  const auto token = manager->OnCurrencyChanged.Add([&](const std::string& id) {
    ++changes;
    changedId = id;
  });
  manager->Give(text);
  manager->OnCurrencyChanged.Remove(token);
  Check(changes <= 1);
  if (changes == 1) {
    Check(changedId == "coins");
    const std::size_t semicolon = text.find(';');
    Check(semicolon != std::string::npos);
    const long long written = std::strtoll(text.c_str() + semicolon + 1, nullptr, 10);
    const long long clamped = written < INT32_MIN ? INT32_MIN : written > INT32_MAX ? INT32_MAX : written;
    Check(manager->GetAmount("coins") == clamped);
  } else {
    Check(manager->GetAmount("coins") == 0);
  }
  Engine::SceneObject::Destroy(manager->Owner());
  scene->FlushDestroyed();
  return 0;
}
