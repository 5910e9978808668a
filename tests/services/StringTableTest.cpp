// The string tables: how a text is filled and which plural form is chosen, and the shipped
// tables against each other and against the code that names their keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/PackagedData.h"
#include "services/StringTable.h"

using namespace Tovrek;

namespace {

constexpr const char* Sample = R"({
  "greeting": "Hello {name}",
  "offer": "Unlock {pack} for {price}",
  "levels": {"one": "{count} level", "other": "{count} levels"},
  "coins": {"one": "a coin", "other": "{count} coins"}
})";

StringTable Parsed(const std::string& json, const std::string& language) {
  StringTable table;
  std::string error;
  EXPECT_TRUE(table.TryParse(json, language, error)) << error;
  return table;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path SourceRoot = std::filesystem::path(TESSARY_SOURCE_ASSETS).parent_path();

StringTable Shipped(const std::string& language) {
  return Parsed(ReadFile(SourceRoot / "assets" / "strings" / (language + ".json")), language);
}

// A key of a table entry, per plural form folded into the key itself: "coins#one" -> "coins".
std::string BaseKey(const std::string& entry) { return entry.substr(0, entry.find('#')); }

}  // namespace

TEST(StringTable, FillsNamedBlanksAndChoosesThePluralForm) {
  const StringTable table = Parsed(Sample, "en");
  struct Case {
    std::string key;
    std::optional<long long> count;
    StringTable::Args args;
    std::string expected;
  } cases[] = {
      {"greeting", std::nullopt, {{"name", "Ada"}}, "Hello Ada"},
      // Blanks are named, so the order of the values does not matter.
      {"offer", std::nullopt, {{"price", "300"}, {"pack", "Odd Shapes"}}, "Unlock Odd Shapes for 300"},
      // A value is put in as it is, never read as a blank itself.
      {"offer", std::nullopt, {{"pack", "{price}"}, {"price", "5"}}, "Unlock {price} for 5"},
      // A blank with no value stays visible.
      {"greeting", std::nullopt, {}, "Hello {name}"},
      {"levels", 1, {}, "1 level"},
      {"levels", 0, {}, "0 levels"},
      {"levels", 2, {}, "2 levels"},
      {"levels", 21, {}, "21 levels"},
      {"coins", 1, {}, "a coin"},
      {"coins", 35, {}, "35 coins"},
      // A key no table has shows as itself, so a gap is plain to see.
      {"no.such.key", std::nullopt, {}, "no.such.key"},
  };
  for (const Case& c : cases) {
    const std::string text = c.count ? table.Count(c.key, *c.count, c.args) : table.Text(c.key, c.args);
    EXPECT_EQ(text, c.expected) << c.key;
  }
}

TEST(StringTable, RefusesTablesThatCannotBeRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "not an object"},
      {R"({"a": 3})", "a number"},
      {R"({"a": {"one": "x"}})", "plural forms without other"},
      {R"({"a": {"one": "x", "other": 2}})", "a form that is not a text"},
      {R"({"a": "x", "a": "y"})", "a key given twice"},
      {R"({"a": "x")", "broken JSON"},
  };
  for (const auto& [json, what] : cases) {
    StringTable table;
    std::string error;
    EXPECT_FALSE(table.TryParse(json, "en", error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(StringTable, MatchesTheSystemsLanguagesToAShippedOne) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"de-AT"}, "de"},       {{"de_DE.UTF-8"}, "de"}, {{"fr-FR", "de-CH", "en"}, "de"},
      {{"en-GB", "de"}, "en"}, {{"fr", "ja"}, "en"},    {{}, "en"},
      {{"DE"}, "de"},
  };
  for (const auto& [preferred, expected] : cases) {
    EXPECT_EQ(Strings::Match(preferred), expected) << (preferred.empty() ? "none" : preferred.front());
  }
}

TEST(StringTable, FallsBackToEnglishForAKeyTheLanguageLacks) {
  Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
  std::string error;
  ASSERT_TRUE(Strings::TryUse("de", error)) << error;
  EXPECT_EQ(Strings::Language(), "de");
  EXPECT_EQ(Strings::Text("home.play"), Shipped("de").Text("home.play"));
  EXPECT_EQ(Strings::TextOr("pack.a_players_own.name", "My Own"), "My Own");
  EXPECT_FALSE(Strings::TryUse("xx", error));
  EXPECT_EQ(Strings::Language(), "de") << "a language the game lacks leaves the current one";
  ASSERT_TRUE(Strings::TryUse("en", error)) << error;
  EXPECT_EQ(Strings::Text("home.play"), "PLAY");
}

// Every shipped language has every key, each text with the same blanks as in English, and the
// plural forms its own rule asks for.
TEST(StringTable, ShippedLanguagesHaveTheSameKeysAndBlanks) {
  const StringTable english = Shipped("en");
  std::map<std::string, std::set<std::string>> englishBlanks;
  for (const auto& [entry, text] : english.Entries()) {
    for (const std::string& name : StringTable::PlaceholdersOf(text)) {
      englishBlanks[BaseKey(entry)].insert(name);
    }
    englishBlanks[BaseKey(entry)];
  }
  for (const std::string& language : Strings::Languages()) {
    SCOPED_TRACE(language);
    const StringTable table = Shipped(language);
    std::map<std::string, std::set<std::string>> blanks;
    std::map<std::string, std::set<std::string>> forms;
    for (const auto& [entry, text] : table.Entries()) {
      for (const std::string& name : StringTable::PlaceholdersOf(text)) {
        blanks[BaseKey(entry)].insert(name);
      }
      blanks[BaseKey(entry)];
      if (entry.find('#') != std::string::npos) {
        forms[BaseKey(entry)].insert(entry.substr(entry.find('#') + 1));
      }
    }
    for (const auto& [key, names] : englishBlanks) {
      const auto found = blanks.find(key);
      if (found == blanks.end()) {
        ADD_FAILURE() << "\"" << key << "\" is missing";
        continue;
      }
      EXPECT_EQ(found->second, names) << "the blanks of \"" << key << "\" differ from English";
    }
    for (const auto& [key, names] : blanks) {
      EXPECT_TRUE(englishBlanks.count(key) != 0) << "\"" << key << "\" is not in the English table";
    }
    std::set<std::string> ruleForms;
    for (long long n = 0; n <= 1000; ++n) {
      ruleForms.insert(StringTable::PluralForm(language, n));
    }
    for (const auto& [key, given] : forms) {
      for (const std::string& form : ruleForms) {
        EXPECT_TRUE(given.count(form) != 0) << "\"" << key << "\" lacks the form " << form;
      }
    }
  }
}

// A text the code asks for by key must be in the tables; a key spelled wrong would show as
// itself on the screen.
TEST(StringTable, EveryKeyTheCodeNamesIsInTheTables) {
  const StringTable english = Shipped("en");
  // The calls that take a key, with the key as a literal (after a label, where they take one).
  const std::regex call(
      R"re((?:\bTr|Strings::(?:Text|Count|TextOr|Has)|LocalizedText::(?:Set|SetCount|Bind|SetOr|BindOr))\((?:[^"();]*,\s*)?"([a-z][a-z0-9_]*(?:\.[a-z0-9_]+)+)")re");
  const std::regex keyLike(R"re("([a-z][a-z0-9_]*(?:\.[a-z0-9_]+)+)")re");
  // Keys kept in a list of the code (one per kind of grid, per rating) are not in a call; any
  // literal that begins as the tables' keys do ("daily.", "guide.") is taken for a key as well.
  std::set<std::string> groups;
  for (const auto& [key, text] : english.Entries()) {
    groups.insert(key.substr(0, key.find('.')));
  }
  std::set<std::string> named;
  for (const char* folder : {"app", "screens", "ui", "ads", "board", "services", "puzzle"}) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(SourceRoot / folder)) {
      const auto extension = file.path().extension();
      if (extension != ".cpp" && extension != ".h") {
        continue;
      }
      const std::string text = ReadFile(file.path());
      for (auto match = std::sregex_iterator(text.begin(), text.end(), call); match != std::sregex_iterator();
           ++match) {
        named.insert((*match)[1].str());
        EXPECT_TRUE(english.Has((*match)[1].str())) << file.path().lexically_relative(SourceRoot).string()
                                                    << " names \"" << (*match)[1].str() << "\", which no table has";
      }
      for (auto match = std::sregex_iterator(text.begin(), text.end(), keyLike); match != std::sregex_iterator();
           ++match) {
        const std::string key = (*match)[1].str();
        if (groups.count(key.substr(0, key.find('.'))) != 0) {
          named.insert(key);
          EXPECT_TRUE(english.Has(key)) << file.path().lexically_relative(SourceRoot).string() << " keeps \"" << key
                                        << "\", which no table has";
        }
      }
    }
  }
  EXPECT_TRUE(named.count("home.play") != 0) << "the scan no longer finds the builders' keys";
  EXPECT_TRUE(named.count("guide.triangles") != 0) << "the scan no longer finds the keys kept in lists";
  // The currency's popup texts are keys too.
  const std::string currencies = ReadFile(SourceRoot / "assets" / "settings" / "CurrencyTable.json");
  for (auto match = std::sregex_iterator(currencies.begin(), currencies.end(), keyLike);
       match != std::sregex_iterator(); ++match) {
    const std::string key = (*match)[1].str();
    if (key.rfind("coins.", 0) == 0) {
      EXPECT_TRUE(english.Has(key)) << "CurrencyTable.json names \"" << key << "\", which no table has";
    }
  }
}
