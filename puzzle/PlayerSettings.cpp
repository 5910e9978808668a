#include "puzzle/PlayerSettings.h"

#include "services/SaveManager.h"

namespace Tovrek::Tessary {

void PlayerSettings::Awake() {
  SingletonComponent<PlayerSettings>::Awake();
  SaveManager* saveManager = SaveManager::Instance();
  if (saveManager == nullptr) {
    return;
  }
  saveManager->Register(*this);
  if (const std::optional<Engine::JsonNode> section = saveManager->LoadSave(*this)) {
    reducedMotion = (*section)[ReducedMotionKey].AsBool();
  }
}

void PlayerSettings::Start() { reducedMotionChanged.Invoke(reducedMotion); }

void PlayerSettings::SetReducedMotion(bool on) {
  if (on == reducedMotion) {
    return;
  }
  reducedMotion = on;
  SaveManager::RequestSave();
  reducedMotionChanged.Invoke(reducedMotion);
}

SaveMap PlayerSettings::Save() {
  SaveMap section;
  section.Add(ReducedMotionKey, reducedMotion);
  return section;
}

}  // namespace Tovrek::Tessary
