#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovrek {

// The texts of one language, read from assets/strings/<language>.json: an object of keys, each a
// text or, where a number decides the wording, an object of plural forms ("one", "other").
// Texts name their blanks ("Unlock {pack} for {price}"); a blank with no value given stays as
// written, so a missing value shows instead of vanishing.
class StringTable {
public:
  using Args = std::vector<std::pair<std::string, std::string>>;

  // Reads a table's JSON text. On failure returns false and says why in `error`.
  bool TryParse(std::string_view json, std::string language, std::string& error);

  const std::string& Language() const { return language; }
  bool Has(std::string_view key) const;
  bool IsPlural(std::string_view key) const { return plurals.find(key) != plurals.end(); }
  // The key's text with its blanks filled; the key itself when the table lacks it.
  std::string Text(std::string_view key, const Args& args = {}) const;
  // The form the language uses for `count`, with {count} filled in too.
  std::string Count(std::string_view key, long long count, Args args = {}) const;

  // Every text of the table by key; a plural form is listed as "key#form".
  std::map<std::string, std::string> Entries() const;

  // The plural form a language uses for a count: "one" or "other" for the game's languages.
  static std::string PluralForm(std::string_view language, long long count);
  static std::vector<std::string> PlaceholdersOf(std::string_view text);
  static std::string Fill(std::string_view text, const Args& args);

private:
  std::string language;
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::map<std::string, std::string>, std::less<>> plurals;
};

// The tables the game speaks: the player's language, and English beneath it for a key that
// language lacks. Everything the player reads is looked up here.
class Strings {
public:
  static constexpr const char* DefaultLanguage = "en";
  // The languages the game ships, in the order the settings offer them.
  static const std::vector<std::string>& Languages();
  // The shipped language the preferred ones ("de-AT", "en_GB", …) come to first; English when none.
  static std::string Match(const std::vector<std::string>& preferred);

  // Loads the language's table from the packaged data (English first, once). False when the
  // language is not shipped or its table cannot be read; the current one stays.
  static bool TryUse(const std::string& language, std::string& error);
  static const std::string& Language();

  static std::string Text(std::string_view key, const StringTable::Args& args = {});
  static std::string Count(std::string_view key, long long count, StringTable::Args args = {});
  // The table's text where it has the key, else `fallback` (the catalogue's own name of a
  // player's pack, a settings asset's authored text).
  static std::string TextOr(std::string_view key, const std::string& fallback, const StringTable::Args& args = {});
  static bool Has(std::string_view key);

  static const StringTable& Active();

private:
  static const StringTable* Find(std::string_view key);
};

}  // namespace Tovrek
