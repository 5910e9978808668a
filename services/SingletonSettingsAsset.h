#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "services/SettingsAssetUtilities.h"
#include "services/SingletonComponent.h"

namespace Tovrek {

// Base of the settings assets: one instance per class, loaded from the packaged data by the
// class's short name the first time it is asked for.
template <class T>
class SingletonSettingsAsset {
public:
  static T& Instance() {
    if (!instance) {
      instance = std::make_unique<T>(SettingsAssetUtilities::CreateFromPackagedData<T>(ShortName()));
    }
    return *instance;
  }

  // Forgets the loaded instance so the next Instance() reads the asset again (after the assets
  // folder changed, and between tests).
  static void Reset() { instance.reset(); }

  // "MobileAdsSettings" for Tovrek::Tessary::MobileAdsSettings.
  static std::string ShortName() {
    const std::string full = TypeDisplayName(typeid(T));
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
  }

private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace Tovrek
