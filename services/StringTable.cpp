/*
 * Reads language tables, then finds, chooses and fills the texts shown to the player. StringTable
 * holds one parsed table; Strings keeps two in shared static state, the active one and English,
 * and Find looks for a key in that order. The lookup goes on through that table's Text or Count,
 * which pick the wording and hand it to Fill for the blanks. TryUse swaps the active table.
 */
#include "services/StringTable.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/io/Json.h"
#include "engine/io/PackagedData.h"

namespace Tovrek {

// Everything is read into locals and moved into the table at the end, so a failure halfway leaves
// the old language and texts in place.
bool StringTable::TryParse(std::string_view json, std::string language_, std::string& error) {
  // Two texts under one key would leave it to chance which the player reads.
  const Engine::JsonParseResult parsed =
      Engine::JsonNode::Parse(json, Engine::JsonNode::DefaultMaxDepth, Engine::JsonNode::DuplicateKeys::Refused);
  if (!parsed) {
    error = parsed.error;
    return false;
  }
  if (!parsed.root.IsObject()) {
    error = "the table is not a JSON object";
    return false;
  }
  std::map<std::string, std::string, std::less<>> readTexts;
  std::map<std::string, std::map<std::string, std::string>, std::less<>> readPlurals;
  for (const auto& [key, value] : parsed.root.Items()) {
    if (value.IsString()) {
      readTexts[key] = value.Text();
      continue;
    }
    // Text and Count fetch the "other" form with at(), which throws when it is absent, so plural
    // forms without one are refused here.
    if (!value.IsObject() || !value.Has("other")) {
      error = "\"" + key + "\" is neither a text nor plural forms with an \"other\"";
      return false;
    }
    auto& forms = readPlurals[key];
    for (const auto& [form, text] : value.Items()) {
      if (!text.IsString()) {
        error = "the form \"" + form + "\" of \"" + key + "\" is not a text";
        return false;
      }
      forms[form] = text.Text();
    }
  }
  language = std::move(language_);
  texts = std::move(readTexts);
  plurals = std::move(readPlurals);
  return true;
}

bool StringTable::Has(std::string_view key) const {
  return texts.find(key) != texts.end() || plurals.find(key) != plurals.end();
}

std::string StringTable::Text(std::string_view key, const Args& args) const {
  if (const auto found = texts.find(key); found != texts.end()) {
    return Fill(found->second, args);
  }
  if (const auto found = plurals.find(key); found != plurals.end()) {
    return Fill(found->second.at("other"), args);
  }
  return std::string(key);
}

std::string StringTable::Count(std::string_view key, long long count, Args args) const {
  // Appended last, and Fill takes the first match, so a "count" the caller passed in args wins
  // over this one.
  args.emplace_back("count", std::to_string(count));
  const auto found = plurals.find(key);
  if (found == plurals.end()) {
    return Text(key, args);
  }
  const auto form = found->second.find(PluralForm(language, count));
  return Fill(form != found->second.end() ? form->second : found->second.at("other"), args);
}

std::map<std::string, std::string> StringTable::Entries() const {
  std::map<std::string, std::string> entries(texts.begin(), texts.end());
  for (const auto& [key, forms] : plurals) {
    for (const auto& [form, text] : forms) {
      entries[key + "#" + form] = text;
    }
  }
  return entries;
}

std::string StringTable::PluralForm(std::string_view language, long long count) {
  // English and German share the rule: one for exactly one, other for the rest (0 included).
  (void)language;
  return count == 1 ? "one" : "other";
}

// Names come back sorted and without repeats: "{b} of {a}, {b}" gives a, b. Two wordings that
// order the same blanks differently therefore give equal lists.
std::vector<std::string> StringTable::PlaceholdersOf(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) {
      break;
    }
    names.emplace_back(text.substr(open + 1, close - open - 1));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string StringTable::Fill(std::string_view text, const Args& args) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    // With no opening brace close becomes npos too, so one test covers that and an unclosed brace;
    // either way the rest is copied as it stands. In "Unlock {pack} for {price}" the first pass
    // finds open 7 and close 12, takes the four characters from 8 as the name and goes on at 13.
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto value = std::find_if(args.begin(), args.end(), [name](const auto& arg) { return arg.first == name; });
    // A value is put in as it is: a pack named "{price}" does not become a price.
    out.append(value != args.end() ? std::string_view(value->second) : text.substr(open, close - open + 1));
    at = close + 1;
  }
  return out;
}

namespace {

// The active table is a full one of its own even when it is English, and stays empty until a
// TryUse succeeds. The english one is filled once and then kept as the fallback.
struct Loaded {
  StringTable english;
  StringTable active;
  bool englishLoaded = false;
  std::string triedFolder;  // the assets folder English was last looked for in, found or not
};

Loaded& Tables() {
  static Loaded tables;
  return tables;
}

bool TryRead(const std::string& language, StringTable& table, std::string& error) {
  const Engine::FileText file = Engine::PackagedData::ReadText("strings/" + language + ".json");
  if (!file) {
    error = file.error;
    return false;
  }
  if (!table.TryParse(file.text, language, error)) {
    error = "strings/" + language + ".json: " + error;
    return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& Strings::Languages() {
  static const std::vector<std::string> shipped{"en", "de"};
  return shipped;
}

// The order of the preferred languages decides, not that of Languages: "fr-FR", "de-AT" is cut to
// "fr", which is not shipped, then to "de", which is returned.
std::string Strings::Match(const std::vector<std::string>& preferred) {
  for (const std::string& wanted : preferred) {
    std::string primary;
    for (const char c : wanted) {
      if (c == '-' || c == '_' || c == '.' || c == '@') {
        break;
      }
      primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (std::find(Languages().begin(), Languages().end(), primary) != Languages().end()) {
      return primary;
    }
  }
  return DefaultLanguage;
}

bool Strings::TryUse(const std::string& language, std::string& error) {
  if (std::find(Languages().begin(), Languages().end(), language) == Languages().end()) {
    error = "the game has no texts in \"" + language + "\"";
    return false;
  }
  Loaded& tables = Tables();
  // English comes first even when another language is wanted, because Find falls back on it; if it
  // cannot be read, the call fails without trying the other. Once loaded, it stays so even if the
  // wanted table then fails.
  if (!tables.englishLoaded) {
    StringTable english;
    if (!TryRead(DefaultLanguage, english, error)) {
      return false;
    }
    tables.english = std::move(english);
    tables.englishLoaded = true;
  }
  if (language == DefaultLanguage) {
    // Copied rather than moved, as english must keep its texts for later fallbacks.
    tables.active = tables.english;
    return true;
  }
  StringTable table;
  if (!TryRead(language, table, error)) {
    return false;
  }
  tables.active = std::move(table);
  return true;
}

const std::string& Strings::Language() {
  const Loaded& tables = Tables();
  static const std::string fallback = DefaultLanguage;
  return tables.active.Language().empty() ? fallback : tables.active.Language();
}

const StringTable& Strings::Active() { return Tables().active; }

const StringTable* Strings::Find(std::string_view key) {
  Loaded& tables = Tables();
  // The folder is noted before the attempt, so a missing table is not read again for each text,
  // while a change of folder allows a new try. This cannot replace the player's language, since no
  // other table becomes active before English is loaded.
  if (!tables.englishLoaded && tables.triedFolder != Engine::PackagedData::Folder()) {
    // The first text asked for loads the default language, so that a scene built before the
    // player's choice is known still reads English rather than keys.
    tables.triedFolder = Engine::PackagedData::Folder();
    std::string ignored;
    (void)TryUse(DefaultLanguage, ignored);
  }
  if (tables.active.Has(key)) {
    return &tables.active;
  }
  return tables.english.Has(key) ? &tables.english : nullptr;
}

bool Strings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Strings::Text(std::string_view key, const StringTable::Args& args) {
  const StringTable* table = Find(key);
  return table != nullptr ? table->Text(key, args) : std::string(key);
}

std::string Strings::Count(std::string_view key, long long count, StringTable::Args args) {
  const StringTable* table = Find(key);
  if (table == nullptr) {
    return std::string(key);
  }
  return table->Count(key, count, std::move(args));
}

// The fallback goes through Fill with the same args, so its blanks are filled just as a table
// text's are.
std::string Strings::TextOr(std::string_view key, const std::string& fallback, const StringTable::Args& args) {
  const StringTable* table = Find(key);
  return table != nullptr ? table->Text(key, args) : StringTable::Fill(fallback, args);
}

}  // namespace Tovrek
