/*
 * Loads a small settings class through its singleton base, from JSON files written into a scratch
 * folder. The first Instance call reads the file named after the class and keeps the result, so
 * Reset must come before a case that expects a fresh read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "TestLog.h"
#include "engine/io/PackagedData.h"
#include "services/SingletonSettingsAsset.h"

using namespace Tovrek;
using Engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class BoardTuning : public SingletonSettingsAsset<BoardTuning> {
public:
  float dragSpeed = 1.5f;
  int columns = 4;
  std::string theme = "light";

  // ReadInto leaves a field alone when its key is missing or has the wrong type, so the
  // initialisers above are the defaults.
  void FromJson(const Engine::JsonNode& node) {
    node.ReadInto("dragSpeed", dragSpeed);
    node.ReadInto("columns", columns);
    node.ReadInto("theme", theme);
  }
};

class SettingsAssetTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = scratch.String();
    fs::create_directories(folder + "/settings");
    Engine::PackagedData::SetFolder(folder);
    BoardTuning::Reset();
  }
  void TearDown() override {
    // The loaded instance is static and would otherwise carry its values into the next test.
    BoardTuning::Reset();
    Engine::PackagedData::SetFolder("");
  }
  void WriteAsset(const std::string& text) { std::ofstream(folder + "/settings/BoardTuning.json") << text; }
  TestLog log;
  TempFolder scratch{"assets"};
  std::string folder;
};

}  // namespace

TEST_F(SettingsAssetTest, AssetIsReadByTheClassShortNameAndKeepsDefaultsForWhatItLacks) {
  EXPECT_EQ(BoardTuning::ShortName(), "BoardTuning");
  WriteAsset(R"({"dragSpeed": 2.25, "columns": "six"})");
  const BoardTuning& tuning = BoardTuning::Instance();
  EXPECT_FLOAT_EQ(tuning.dragSpeed, 2.25f);
  EXPECT_EQ(tuning.columns, 4) << "a mistyped field keeps its default";
  EXPECT_EQ(tuning.theme, "light");
  EXPECT_EQ(&BoardTuning::Instance(), &tuning) << "loaded once";
}

TEST_F(SettingsAssetTest, MissingAssetLogsAndGivesDefaults) {
  const BoardTuning& tuning = BoardTuning::Instance();
  EXPECT_FLOAT_EQ(tuning.dragSpeed, 1.5f);
  EXPECT_TRUE(log.Has(LogLevel::Info, "BoardTuning"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SettingsAssetTest, DamagedAssetIsAnErrorAndGivesDefaults) {
  // Cut off in the middle, a list as the root, and bytes that are not UTF-8: each must log one
  // error.
  for (const char* text : {"{\"dragSpeed\": ", "[1, 2]", "\xff\xfe"}) {
    BoardTuning::Reset();
    WriteAsset(text);
    EXPECT_EQ(BoardTuning::Instance().columns, 4) << text;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "BoardTuning"), 3);
}

TEST_F(SettingsAssetTest, AssetPathLoadingOnlyWorksInTheAuthoringTools) {
  // Outside the authoring tools the path is just named in the error, and the result is a default
  // object.
  const BoardTuning tuning = SettingsAssetUtilities::CreateFromAssetPath<BoardTuning>("Assets/BoardTuning.asset");
  EXPECT_EQ(tuning.columns, 4);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Assets/BoardTuning.asset"));
}
