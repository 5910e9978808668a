#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

// Runs the real tessary-levels, as a level author does, reading what it printed on both streams.
Tovrek::Testing::ProgramRun RunTool(const std::string& arguments) {
  return Tovrek::Testing::RunProgram(TESSARY_LEVELS_BINARY, arguments, Tovrek::Testing::Streams::Together);
}

class LevelToolTest : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(dir / "assets" / "levels"); }

  std::string Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }

  const TempFolder dir{"level-tool"};
};

}  // namespace

// The game promises exactly one solution as the player sees it; check holds every level to it,
// keeps its "ok" line for a good level, and skips the solve only when asked.
TEST_F(LevelToolTest, CheckRefusesALevelWithMoreThanOneSolution) {
  // Two rows of a domino each: the dominoes look alike, so swapping them is the same picture.
  const std::string unique = Write(dir / "unique.txt", "t,0,false,2,2,2,2,3,3");
  // A single cell and a domino in a row of three: either may go first.
  const std::string twice = Write(dir / "twice.txt", "t,0,false,1,3,2,3,3");
  const std::string broken = Write(dir / "broken.txt", "t,0,false,1,3,2,3");
  const struct {
    std::string arguments;
    int exitCode;
    std::vector<std::string> lines;
  } cases[] = {
      {unique, 0, {unique + ": square, vertical, 2 x 2, open 4, block 0, blank 0, pieces 2, ok"}},
      {twice,
       1,
       {twice + ": error: has 2 or more solutions as the player sees them; a level must have exactly one (square, "
                "vertical, 1 x 3, open 3, block 0, blank 0, pieces 2)"}},
      {twice + " --no-solve", 0, {twice + ": square, vertical, 1 x 3, open 3, block 0, blank 0, pieces 2, ok"}},
      {"--no-solve " + unique + " " + twice, 0, {unique + ": square", twice + ": square"}},
      {unique + " " + twice, 1, {unique + ": square, vertical, 2 x 2", twice + ": error: has 2 or more solutions"}},
      {broken, 1, {broken + ": error: field 8 (cell value) is missing"}},
  };
  for (const auto& c : cases) {
    const Tovrek::Testing::ProgramRun run = RunTool("check " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    for (const std::string& line : c.lines) {
      EXPECT_NE(run.output.find(line), std::string::npos) << c.arguments << ": wants " << line << "\n" << run.output;
    }
  }
}

// The tool's catalogue check is the game's own loader: it refuses what the game would refuse to
// start with, and names the entry.
TEST_F(LevelToolTest, CatalogueRefusesWhatTheGameRefuses) {
  Write(dir / "assets" / "levels" / "a.txt", "t,0,false,1,1,2");
  Write(dir / "outside" / "x.txt", "t,0,false,1,1,2");
  auto pack = [](const std::string& fields, const std::string& level) {
    return R"({"bundles": [{"name": "B", "packs": [{"id": "p", "name": "P", )" + fields + R"("levels": [")" + level +
           R"("]}]}]})";
  };
  const struct {
    std::string catalogue;
    int exitCode;
    const char* says;
  } cases[] = {
      {pack("", "levels/a.txt"), 0, "catalogue: 1 bundles, 1 packs, 1 levels, 0 errors, 0 warnings"},
      {R"({"bundles": []})", 1, "the catalogue has no bundles"},
      {pack(R"("unlock": "coins", "price": -300, )", "levels/a.txt"), 1,
       R"(bundles[0].packs[0]: "price" is -300, it must not be negative)"},
      {pack("", "../outside/x.txt"), 1, "bundles[0].packs[0].levels[0]: level file \"../outside/x.txt\" leads outside"},
      {pack("", "../../outside/x.txt"), 1, "bundles[0].packs[0].levels[0]: level file \"../../outside/x.txt\""},
      {pack("", "/etc/passwd"), 1, "bundles[0].packs[0].levels[0]: level file \"/etc/passwd\" must be a path inside"},
      {pack("", "/proc/self/status"), 1, "level file \"/proc/self/status\" must be a path inside the assets folder"},
  };
  for (const auto& c : cases) {
    Write(dir / "assets" / "catalogue.json", c.catalogue);
    const Tovrek::Testing::ProgramRun run = RunTool("catalogue --assets " + (dir / "assets").string());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.catalogue << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.catalogue << "\n" << run.output;
  }
}
