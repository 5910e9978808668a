/*
 * Restores both switches from the save in Awake and announces the motion choice in Start, so a
 * listener added between the two hears the loaded value.
 */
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
    colorPatterns = (*section)[ColorPatternsKey].AsBool();
  }
}

void PlayerSettings::Start() { reducedMotionChanged.Invoke(reducedMotion); }

void PlayerSettings::SetReducedMotion(bool on) {
  // An unchanged value asks for no save and raises nothing. The field is set before the event, so
  // listeners that call IsReducedMotion() get the new choice.
  if (on == reducedMotion) {
    return;
  }
  reducedMotion = on;
  SaveManager::RequestSave();
  reducedMotionChanged.Invoke(reducedMotion);
}

void PlayerSettings::SetColorPatterns(bool on) {
  if (on == colorPatterns) {
    return;
  }
  colorPatterns = on;
  SaveManager::RequestSave();
}

SaveMap PlayerSettings::Save() {
  SaveMap section;
  section.Add(ReducedMotionKey, reducedMotion);
  section.Add(ColorPatternsKey, colorPatterns);
  return section;
}

}  // namespace Tovrek::Tessary
