#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle/Catalogue.h"

using namespace Tovrek::Tessary;

namespace {

// A throwaway assets folder with a few level files, removed after each test.
class CatalogueTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tessary-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "levels");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      std::ofstream(dir / "levels" / name) << "t,0,false,1,1,2";
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  bool Load(const std::string& text) {
    return Catalogue::TryLoadFromText(text, "cat.json", dir.string(), bundles, error);
  }
  void Write(const std::string& text) { std::ofstream(dir / Catalogue::FileName) << text; }

  std::filesystem::path dir;
  std::vector<BundleInfo> bundles;
  std::string error;
};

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
  EXPECT_FALSE(bundles[1].packInfos[1].IsCoinsLocked()) << "an unknown unlock value leaves the pack open";
}

TEST_F(CatalogueTest, LevelDatasAreMadeOnceInFileOrderWithoutParsing) {
  ASSERT_TRUE(Load(twoBundles)) << error;
  PackInfo& animals = bundles[0].packInfos[0];
  EXPECT_FALSE(animals.HasLevelDats());
  const auto& datas = animals.LevelDatas();
  EXPECT_TRUE(animals.HasLevelDats());
  ASSERT_EQ(datas.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const LevelData& level = *datas[static_cast<std::size_t>(k)];
    EXPECT_EQ(level.Id(), "animals_" + std::to_string(k));
    EXPECT_EQ(level.PackId(), "animals");
    EXPECT_EQ(level.LevelIndex(), k);
    EXPECT_FALSE(level.IsLevelFileParsed());
  }
  EXPECT_EQ(&animals.LevelDatas(), &datas) << "a second read gives the same list";
  EXPECT_TRUE(bundles[0].packInfos[1].LevelDatas().empty());
  // Only now is a file read.
  EXPECT_EQ(datas[2]->Shapes().size(), 1u);
}

TEST_F(CatalogueTest, LoadsFromTheAssetsFolder) {
  Write(twoBundles);
  ASSERT_TRUE(Catalogue::TryLoad(dir.string(), bundles, error)) << error;
  EXPECT_EQ(bundles.size(), 2u);
}

TEST_F(CatalogueTest, AMissingCatalogueNamesTheFile) {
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
    bundles.assign(1, BundleInfo{});
    error.clear();
    EXPECT_FALSE(Load(c.text)) << c.text;
    EXPECT_EQ(error.rfind("[Catalogue] cat.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(bundles.size(), 1u) << "a failed load leaves the list as it was";
  }
}
