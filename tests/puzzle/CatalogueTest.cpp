/*
 * Feeds the catalogue loader JSON text and level files from a temporary folder, and checks the
 * bundles it fills or the single error text it gives. The fixture shares one bundle list and one
 * error string between all loads of a test, so tests that load repeatedly clear or preset them
 * before each load. Level files have to be on disk before a load, because the load itself reads
 * and parses them. Most tests walk a table of cases; where a table mixes both outcomes, a null
 * expected text stands for acceptance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "puzzle/Catalogue.h"

using namespace Tovrek::Tessary;

namespace {

// A throwaway assets folder with a few level files, removed after each test.
class CatalogueTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, so files and links planted by one test cannot
    // reach the next.
    dir = scratch.Path();
    // The folder must exist first: an ofstream creates no directories and would fail without a
    // word.
    std::filesystem::create_directories(dir / "levels");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      // The smallest level: one row, one column and one cell value, which parses to a single
      // shape.
      std::ofstream(dir / "levels" / name) << "t,0,false,1,1,2";
    }
  }

  // The text goes straight to the loader. "cat.json" is only the name that errors are expected to
  // carry, while level paths are resolved against the temporary folder.
  bool Load(const std::string& text) {
    return Catalogue::TryLoadFromText(text, "cat.json", dir.string(), bundles, error);
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a load can read it.
  void Write(const std::string& text) { std::ofstream(dir / Catalogue::FileName) << text; }

  TempFolder scratch{"catalogue"};
  std::filesystem::path dir;
  std::vector<BundleInfo> bundles;
  std::string error;
};

// Covers the optional fields as well as the full ones: "Hexagons" has no packListItem, "empty" has
// no unlock or price, and "odd" has a number where a word belongs. Two packs list levels/c.txt, so
// sharing a level file is allowed.
const char* const twoBundles = R"({"bundles": [
  {"name": "Squares", "packListItem": "pack_item_square", "packs": [
    {"id": "animals", "name": "Animals", "description": "Easy ones", "unlock": "none", "price": 5,
     "levels": ["levels/a.txt", "levels/b.txt", "levels/c.txt"]},
    {"id": "empty", "name": "Nothing yet", "levels": []}]},
  {"name": "Hexagons", "packs": [
    {"id": "hex", "name": "Hex", "unlock": "coins", "price": 250, "levels": ["levels/c.txt"]},
    {"id": "odd", "name": "Odd", "unlock": 7, "levels": []}]}]})";

}  // namespace

TEST_F(CatalogueTest, KeepsTheAuthoredOrderAndFields) {
  ASSERT_TRUE(Load(twoBundles)) << error;
  // The sizes are asserted, not just expected, because the lines below index into these lists.
  ASSERT_EQ(bundles.size(), 2u);
  EXPECT_EQ(bundles[0].bundleName, "Squares");
  EXPECT_EQ(bundles[0].packListItemPrefab, "pack_item_square");
  ASSERT_EQ(bundles[0].packInfos.size(), 2u);
  const PackInfo& animals = bundles[0].packInfos[0];
  EXPECT_EQ(animals.packId, "animals");
  EXPECT_EQ(animals.packName, "Animals");
  EXPECT_EQ(animals.packDescription, "Easy ones");
  EXPECT_EQ(animals.unlockType, PackUnlockType::None);
  EXPECT_FALSE(animals.IsCoinsLocked()) << "a price on an open pack means nothing";
  ASSERT_EQ(animals.levelFiles.size(), 3u);
  EXPECT_EQ(animals.levelFiles[1]->Name(), "levels/b.txt");
  const PackInfo& hex = bundles[1].packInfos[0];
  EXPECT_EQ(hex.unlockType, PackUnlockType::Coins);
  EXPECT_EQ(hex.unlockCoinsAmount, 250);
  EXPECT_TRUE(hex.IsCoinsLocked());
  // The unlock value here is the number 7. A wrong word is treated differently: the fault table
  // below expects "gems" to be refused.
  EXPECT_FALSE(bundles[1].packInfos[1].IsCoinsLocked()) << "an unknown unlock value leaves the pack open";
}

// The load makes each pack's levels once, in file order, and parses every one of them, so that
// a broken level is known before anyone taps it.
TEST_F(CatalogueTest, LevelDatasAreMadeOnceInFileOrderAndParsedAtLoad) {
  ASSERT_TRUE(Load(twoBundles)) << error;
  PackInfo& animals = bundles[0].packInfos[0];
  // Asked before the first LevelDatas call, so a list made only by that call could not satisfy it.
  EXPECT_TRUE(animals.HasLevelDats());
  const auto& datas = animals.LevelDatas();
  ASSERT_EQ(datas.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const LevelData& level = *datas[static_cast<std::size_t>(k)];
    // Ids join the pack id and the position counted from zero: animals_0, animals_1, animals_2.
    EXPECT_EQ(level.Id(), "animals_" + std::to_string(k));
    EXPECT_EQ(level.PackId(), "animals");
    EXPECT_EQ(level.LevelIndex(), k);
    EXPECT_TRUE(level.IsLevelFileParsed());
    EXPECT_FALSE(level.IsBroken());
  }
  // Compares addresses, not contents, so an equal copy would fail.
  EXPECT_EQ(&animals.LevelDatas(), &datas) << "a second read gives the same list";
  EXPECT_TRUE(bundles[0].packInfos[1].LevelDatas().empty());
  EXPECT_EQ(datas[2]->Shapes().size(), 1u);
}

// A level that does not parse does not stop the game: the load succeeds and marks it broken,
// with the reason, and the levels around it play.
TEST_F(CatalogueTest, ABrokenLevelIsMarkedAndTheRestLoads) {
  // One row of 65 columns with exactly 65 values, so the column limit is the only rule this text
  // breaks.
  std::string wide = "t,0,false,1,65";
  for (int x = 0; x < 65; ++x) {
    wide += ",2";
  }
  // Each reason is a part of the expected parse error. The first text promises 2 × 2 = 4 cells and
  // brings three; the one of 999999 × 999999 brings a single value and must be reported as short
  // of cells.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"t,0,false,2,2,2,2", "(cell value) is missing"},
      {"t,0,fal", "(hexagon orientation) is not true or false"},
      {"t,0,false,2,2,2,x,2,2", "(cell value) is not an integer"},
      {"t,0,false,999999,999999,2", "(cell value) is missing"},
      {wide, "(columns) is 65, more than the limit of 64"},
  };
  for (const auto& c : cases) {
    // Opening the file truncates it, so no tail of a longer earlier text remains. The file in the
    // middle is the one replaced, which leaves a good level on either side to check.
    std::ofstream(dir / "levels" / "b.txt") << c.text;
    bundles.clear();
    ASSERT_TRUE(Load(twoBundles)) << error;
    const auto& levels = bundles[0].packInfos[0].LevelDatas();
    EXPECT_FALSE(levels[0]->IsBroken());
    EXPECT_TRUE(levels[1]->IsBroken()) << c.text;
    EXPECT_NE(levels[1]->ParseError().find(c.reason), std::string::npos) << levels[1]->ParseError();
    EXPECT_FALSE(levels[2]->IsBroken());
  }
}

// Level paths name files inside the assets folder and nothing else; each refusal names its entry.
TEST_F(CatalogueTest, LevelPathsStayInsideTheAssetsFolder) {
  namespace fs = std::filesystem;
  // A sibling whose name begins with the whole name of the assets folder: comparing paths as plain
  // text prefixes would take it for a place inside.
  const fs::path outside = dir.string() + "-outside";
  fs::create_directories(outside);
  // The content is a valid level, so only its location can be the ground for a refusal.
  std::ofstream(outside / "x.txt") << "t,0,false,1,1,2";
  fs::create_symlink(outside / "x.txt", dir / "levels" / "out.txt");
  fs::create_directory_symlink(outside, dir / "levels" / "outdir");
  fs::create_symlink("/proc/self/status", dir / "levels" / "status.txt");
  // The one link that stays inside the folder; it shows that links as such are accepted and only
  // their target counts.
  fs::create_symlink(dir / "levels" / "a.txt", dir / "levels" / "alias.txt");
  // One byte over the limit: 262145 spaces against 262144.
  std::ofstream(dir / "levels" / "big.txt") << std::string(LevelData::MaxFileBytes + 1, ' ');
  // Names a file that is inside the folder, so the refusal rests on the absolute form alone.
  const std::string absoluteInside = (dir / "levels" / "a.txt").string();
  const std::string escape = "../" + outside.filename().string() + "/x.txt";
  const struct {
    std::string level;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {"levels/a.txt", nullptr},
      {"levels/../levels/./a.txt", nullptr},
      {"levels/alias.txt", nullptr},
      {escape, "leads outside the assets folder"},
      {"../../outside/x.txt", "does not exist"},
      {"levels/out.txt", "leads outside the assets folder"},
      {"levels/outdir/x.txt", "leads outside the assets folder"},
      {"levels/status.txt", "leads outside the assets folder"},
      {absoluteInside, "not an absolute one"},
      {"/etc/passwd", "not an absolute one"},
      {"/proc/self/status", "not an absolute one"},
      {"", "the level file name is empty"},
      {".", "does not exist as a regular file"},
      {"levels/big.txt", "bytes, more than the limit of 262144"},
  };
  for (const auto& c : cases) {
    // dump() quotes and escapes the path, which keeps the text valid JSON for every row. The good
    // levels/b.txt comes first, so the error has to name levels[1] and not simply the first entry.
    const std::string text =
        R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "levels": ["levels/b.txt", )" +
        nlohmann::json(c.level).dump() + "]}]}]}";
    bundles.clear();
    error.clear();
    if (c.says == nullptr) {
      ASSERT_TRUE(Load(text)) << c.level << ": " << error;
      // One shape proves that the accepted path was followed to a real level and parsed.
      EXPECT_EQ(bundles[0].packInfos[0].LevelDatas()[1]->Shapes().size(), 1u) << c.level;
      continue;
    }
    EXPECT_FALSE(Load(text)) << c.level;
    EXPECT_NE(error.find("bundles[0].packs[0].levels[1]: "), std::string::npos) << c.level << " -> " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.level << " -> " << error;
  }
  // This folder lies beside the fixture's folder, not in it, so it is removed here.
  fs::remove_all(outside);
}

// What the game would refuse to show or to sell is refused at load, where it is named.
TEST_F(CatalogueTest, TextsArePricesAndBundlesAreBounded) {
  // The given fields are pasted right before "levels", so each must end with its own comma.
  auto pack = [](const std::string& fields) {
    return R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", )" + fields + R"("levels": []}]}]})";
  };
  // Each text is one byte too long. The table spells the resulting sizes out as 65, 121 and 601,
  // so changing a limit means changing those messages too.
  const std::string longId(Catalogue::MaxIdBytes + 1, 'i');
  const std::string longName(Catalogue::MaxNameBytes + 1, 'n');
  const std::string longDescription(Catalogue::MaxDescriptionBytes + 1, 'd');
  // The edges are accepted: a price of 0 and a description of exactly the maximum length. A
  // negative price is refused on an open pack as well as on one sold for coins.
  const struct {
    std::string text;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {pack(R"("price": 0, )"), nullptr},
      {pack(R"("description": ")" + std::string(Catalogue::MaxDescriptionBytes, 'd') + R"(", )"), nullptr},
      {pack(R"("price": -1, )"), R"(bundles[0].packs[0]: "price" is -1, it must not be negative)"},
      {pack(R"("unlock": "coins", "price": -300, )"), R"("price" is -300, it must not be negative)"},
      {pack(R"("description": ")" + longDescription + R"(", )"), R"("description" has 601 bytes, more than the limit)"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": ")" + longId + R"(", "name": "P", "levels": []}]}]})",
       R"(bundles[0].packs[0]: "id" has 65 bytes)"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": ")" + longName + R"(", "levels": []}]}]})",
       R"(bundles[0].packs[0]: "name" has 121 bytes)"},
      {R"({"bundles": [{"name": ")" + longName + R"(", "packs": []}]})", R"(bundles[0]: "name" has 121 bytes)"},
      {R"({"bundles": [{"name": "B", "packListItem": ")" + longId + R"(", "packs": []}]})",
       R"(bundles[0]: "packListItem" has 65 bytes)"},
      {R"({"bundles": []})", "the catalogue has no bundles"},
  };
  for (const auto& c : cases) {
    bundles.clear();
    // Emptied so that a message left by the row before cannot match this one.
    error.clear();
    if (c.says == nullptr) {
      EXPECT_TRUE(Load(c.text)) << error;
      continue;
    }
    EXPECT_FALSE(Load(c.text)) << c.text.substr(0, 80);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text.substr(0, 80) << " -> " << error;
  }
}

TEST_F(CatalogueTest, LoadsFromTheAssetsFolder) {
  Write(twoBundles);
  // The only successful load that goes through the catalogue file itself; its level paths are
  // relative to the same folder.
  ASSERT_TRUE(Catalogue::TryLoad(dir.string(), bundles, error)) << error;
  EXPECT_EQ(bundles.size(), 2u);
}

TEST_F(CatalogueTest, AMissingCatalogueNamesTheFile) {
  // No Write comes before this, so the folder holds level files but no catalogue.
  EXPECT_FALSE(Catalogue::TryLoad(dir.string(), bundles, error));
  EXPECT_NE(error.find("catalogue.json"), std::string::npos) << error;
}

// One error, naming the file and the entry, and nothing half-loaded.
TEST_F(CatalogueTest, FaultsNameTheFileAndTheEntry) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"{\"bundles\": [", "is not valid JSON"},
      {"[]", "the top level must be an object"},
      {"{}", "\"bundles\" is missing"},
      {R"({"bundles": [{"packs": []}]})", "bundles[0]: \"name\" is missing"},
      {R"({"bundles": [{"name": "B", "packs": [{"name": "P", "levels": []}]}]})",
       "bundles[0].packs[0]: \"id\" is missing"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P"}]}]})",
       "bundles[0].packs[0]: \"levels\" is missing"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "levels": ["levels/a.txt", "levels/gone.txt"]}]}]})",
       "bundles[0].packs[0].levels[1]: level file \"levels/gone.txt\" does not exist"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "levels": ["levels"]}]}]})",
       "bundles[0].packs[0].levels[0]: level file \"levels\" does not exist"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "unlock": "gems", "levels": []}]}]})",
       "\"unlock\" must be \"none\" or \"coins\""},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "price": "lots", "levels": []}]}]})",
       "\"price\" must be a whole number"},
      {R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", "price": 99999999999, "levels": []}]}]})",
       "\"price\" is out of range"},
  };
  for (const auto& c : cases) {
    // One blank bundle serves as a marker: a failed load that cleared the list would leave 0
    // entries, and one that appended before failing would leave more than 1.
    bundles.assign(1, BundleInfo{});
    error.clear();
    EXPECT_FALSE(Load(c.text)) << c.text;
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(error.rfind("[Catalogue] cat.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(bundles.size(), 1u) << "a failed load leaves the list as it was";
  }
}
