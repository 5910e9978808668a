#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "services/ISaveable.h"
#include "services/SingletonComponent.h"

namespace Tovrek {

// The player's language: the system's (the first of its preferred languages the game speaks),
// or one chosen in the settings, which is kept in the save file under "language_manager". A
// choice takes effect at once: every localized label of the scene is rewritten.
class LanguageManager : public Engine::ComponentOf<LanguageManager, SingletonComponent<LanguageManager>>,
                        public ISaveable {
public:
  static constexpr const char* SystemChoice = "system";

  // The launcher's --language: the language of this run until the player chooses one.
  static inline std::optional<std::string> launchLanguage;

  void Awake() override;

  // "system", or one of Strings::Languages().
  const std::string& Choice() const { return choice; }
  // Unknown choices are refused (false) and change nothing.
  bool TrySetChoice(const std::string& newChoice);
  // The choice after this one, in the order the settings button steps through them.
  std::string NextChoice() const;
  // The language the player reads now.
  const std::string& Language() const;

  std::string SaveId() const override { return "language_manager"; }
  SaveMap Save() override;

private:
  void Apply(const std::string& language);
  std::string Wanted() const;

  std::string choice = SystemChoice;
  bool chosenThisRun = false;
};

}  // namespace Tovrek
