/*
 * Decides which language the string tables use and has the labels rewritten when it changes. Awake
 * restores the saved choice, Wanted turns the choice into an actual language, and Apply loads it
 * and refreshes the labels. TrySetChoice takes the same path through Wanted and Apply.
 */
#include "ui/LanguageManager.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/Log.h"
#include "services/SaveManager.h"
#include "services/StringTable.h"
#include "ui/LocalizedText.h"

namespace Tovrek {

namespace {
bool IsKnown(const std::string& choice) {
  const auto& shipped = Strings::Languages();
  return choice == LanguageManager::SystemChoice || std::find(shipped.begin(), shipped.end(), choice) != shipped.end();
}
}  // namespace

void LanguageManager::Awake() {
  SetInstance();
  if (SaveManager* saveManager = SaveManager::Instance()) {
    saveManager->Register(*this);
    if (const std::optional<Engine::JsonNode> section = saveManager->LoadSave(*this)) {
      std::string saved;
      // A language this version does not ship (a later one's save) falls back to the system's.
      if (section->ReadInto("language", saved) && IsKnown(saved)) {
        choice = saved;
      }
    }
  }
  Apply(Wanted());
}

std::string LanguageManager::Wanted() const {
  // The launch language is never copied into choice, so a save made during such a run still holds
  // the player's own setting.
  if (launchLanguage && !chosenThisRun) {
    return *launchLanguage;
  }
  if (choice != SystemChoice) {
    return choice;
  }
  return Strings::Match(Engine::Device::PreferredLanguages());
}

bool LanguageManager::TrySetChoice(const std::string& newChoice) {
  if (!IsKnown(newChoice)) {
    return false;
  }
  // Set even when the choice is unchanged, so picking the saved language again still ends the
  // launch override.
  chosenThisRun = true;
  if (newChoice != choice) {
    choice = newChoice;
    SaveManager::RequestSave();
  }
  Apply(Wanted());
  return true;
}

std::string LanguageManager::NextChoice() const {
  const auto& shipped = Strings::Languages();
  if (choice == SystemChoice) {
    return shipped.front();
  }
  const auto at = std::find(shipped.begin(), shipped.end(), choice);
  // With en and de shipped, the steps run system, en, de and back to system.
  return at == shipped.end() || at + 1 == shipped.end() ? std::string(SystemChoice) : *(at + 1);
}

const std::string& LanguageManager::Language() const { return Strings::Language(); }

void LanguageManager::Apply(const std::string& language) {
  std::string error;
  // On failure the labels are left as they are.
  if (!Strings::TryUse(language, error)) {
    Engine::Log::Error("[LanguageManager] " + error);
    return;
  }
  LocalizedText::RefreshAll();
}

SaveMap LanguageManager::Save() {
  SaveMap section;
  section.Add("language", choice);
  return section;
}

}  // namespace Tovrek
