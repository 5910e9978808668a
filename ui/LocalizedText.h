#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "services/StringTable.h"

namespace Tovrek::Engine {
class TextLabel;
}

namespace Tovrek {

// Remembers which table text a label shows, so that the label reads the new language's text the
// moment the player switches. Code that later writes a text of its own into the label (a pack's
// name, a number) simply wins: the label is only rewritten while it still shows what this put there.
class LocalizedText : public Engine::ComponentOf<LocalizedText> {
public:
  std::string key;
  StringTable::Args args;
  std::optional<long long> count;  // set for texts whose wording depends on a number
  // Shown when no table has the key (a player's own pack keeps the name its catalogue gives it).
  std::optional<std::string> fallback;

  // Writes the key's text into the label and keeps the key with it.
  static void Set(Engine::TextLabel& label, const std::string& key, StringTable::Args args = {});
  static void SetCount(Engine::TextLabel& label, const std::string& key, long long count, StringTable::Args args = {});
  // The key's text, kept with the label as what it will show, for code that puts the text in
  // itself (a cross-fade); the label is rewritten on a switch only once it shows that text.
  static std::string Bind(Engine::TextLabel& label, const std::string& key, StringTable::Args args = {});
  // As Set and Bind, with the text to show where no table has the key.
  static void SetOr(Engine::TextLabel& label, const std::string& key, const std::string& fallback);
  static std::string BindOr(Engine::TextLabel& label, const std::string& key, const std::string& fallback);

  // The text for the current language.
  std::string Resolve() const;
  // Rewrites the label for the current language, unless other code has since written a text of its own.
  void Refresh();
  // Refreshes every localized label of the current scene, the inactive templates too.
  static void RefreshAll();

private:
  static LocalizedText& Of(Engine::TextLabel& label);
  std::string written;
};

}  // namespace Tovrek
