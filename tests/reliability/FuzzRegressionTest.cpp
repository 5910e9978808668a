// Inputs the fuzzers in fuzz/ found faults with, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "puzzle/LevelData.h"

using namespace Tovrek::Tessary;

namespace {

struct LevelCase {
  const char* text;
  bool parses;
  const char* errorPart;
};

// fuzz_level_file: a huge row count with zero columns passed the "enough cell values" check and
// allocated one empty row per count, 10 GB for the first input below.
const LevelCase levelCases[] = {
    {";1,2,false,424444441,0,0\n1,0,0\n=", false, "field 5 (columns) is zero"},
    {"t,0,false,2147483647,0", false, "field 5 (columns) is zero"},
    {"t,0,false,3,0", false, "field 5 (columns) is zero"},
    {"t,0,false,0,0", true, ""},
    {"t,0,false,0,5", true, ""},
};

TEST(FuzzRegressionTest, LevelFilesTheFuzzerBrokeAreRefusedWithoutAllocatingTheGrid) {
  Tovrek::Engine::Log::SetEcho(false);
  for (const LevelCase& item : levelCases) {
    SCOPED_TRACE(item.text);
    LevelData level(TextAsset::FromText("level.txt", item.text), "pack", 0);
    const auto& grid = level.GridCellTypes();
    EXPECT_EQ(level.IsLevelFileParsed(), item.parses);
    EXPECT_NE(level.ParseError().find(item.errorPart), std::string::npos) << level.ParseError();
    EXPECT_TRUE(grid.empty());
  }
  Tovrek::Engine::Log::SetEcho(true);
}

}  // namespace
