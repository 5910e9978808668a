/*
 * Runs the level tool with --json on small levels written to a scratch folder, and checks the
 * parsed document together with the exit code. The fixture's Write makes the input files, and Run
 * starts the tool, parses its standard output and returns the root node. A test that also cares
 * about standard error passes Run a ProgramRun to fill.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "ToolRun.h"
#include "engine/io/Json.h"

namespace fs = std::filesystem;
using Tovrek::Engine::JsonNode;
using Tovrek::Testing::ProgramRun;
using Tovrek::Testing::RunProgram;

namespace {

// GoogleTest constructs a new fixture for each test, so dir is constructed anew as well.
class LevelJsonTest : public ::testing::Test {
protected:
  // Creates the parent folders first, because an ofstream does not create them. An existing file
  // is overwritten, which the catalogue test uses to swap its catalogue.
  std::string Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }

  // Runs the level tool and reads its standard output back as the one document it must be.
  JsonNode Run(const std::string& arguments, int exitCode, ProgramRun* out = nullptr) {
    const ProgramRun run = RunProgram(TESSARY_LEVELS_BINARY, arguments);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that returns
    // void.
    EXPECT_EQ(run.exitCode, exitCode) << arguments << "\n" << run.output << run.errors;
    auto parsed = JsonNode::Parse(run.output);
    EXPECT_TRUE(parsed.ok) << arguments << ": " << parsed.error << "\n" << run.output;
    // Filled even when parsing failed, so the caller can still look at both streams.
    if (out != nullptr) {
      *out = run;
    }
    // Callers look fields up by key, so any root that is not an object is replaced by a default
    // node.
    return parsed.ok && parsed.root.IsObject() ? parsed.root : JsonNode{};
  }

  const TempFolder dir{"level-json"};
};

}  // namespace

// check --json: per file its verdict, errors and solutions count, and a summary; progress goes to
// standard error unless --quiet.
TEST_F(LevelJsonTest, CheckGivesEveryFilesVerdictAndASummary) {
  const std::string unique = Write(dir.Path() / "unique.txt", "t,0,false,2,2,2,2,3,3");
  const std::string twice = Write(dir.Path() / "twice.txt", "t,0,false,1,3,2,3,3");
  // The level of twice.txt without its last value: seven fields, so the eighth is the one
  // reported.
  const std::string broken = Write(dir.Path() / "broken.txt", "t,0,false,1,3,2,3");
  ProgramRun run;
  // One bad file is enough for status 1, and the good one is still reported.
  const JsonNode document = Run("check --json " + unique + " " + twice + " " + broken, 1, &run);
  EXPECT_NE(run.errors.find("check: 3/3 " + broken), std::string::npos) << run.errors;
  const struct {
    const std::string& file;
    bool ok;
    const char* error;
    int solutions;  // -1: not solved
  } expected[] = {
      {unique, true, "", 1},
      {twice, false, "has 2 or more solutions", 2},
      {broken, false, "field 8 (cell value) is missing", -1},
  };
  // Stops here on a wrong count, since the loop pairs the entries with the expected ones by
  // position, in the order of the command line.
  ASSERT_EQ(document["files"].Count(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const JsonNode file = document["files"][i];
    EXPECT_EQ(file["file"].Text(), expected[i].file);
    EXPECT_EQ(file["ok"].Bool(), expected[i].ok) << expected[i].file;
    EXPECT_EQ(file["errors"].Count(), expected[i].ok ? 0u : 1u) << expected[i].file;
    EXPECT_NE(file["errors"][0].Text().find(expected[i].error), std::string::npos) << expected[i].file;
    // An unreadable level was never solved, so its count must be null and not a number such as 0.
    if (expected[i].solutions < 0) {
      EXPECT_TRUE(file["solutions"].IsNull()) << expected[i].file;
    } else {
      EXPECT_EQ(file["solutions"].Int(), expected[i].solutions) << expected[i].file;
    }
  }
  EXPECT_EQ(document["summary"]["files"].Int(), 3);
  EXPECT_EQ(document["summary"]["ok"].Int(), 1);
  // One error from twice.txt and one from broken.txt.
  EXPECT_EQ(document["summary"]["errors"].Int(), 2);

  // Without the solve nobody counts solutions, so twice.txt passes too: status 0 and two files ok.
  // This call also overwrites run, so the check of standard error sees only the quiet run.
  const JsonNode quiet = Run("check --json --quiet --no-solve " + unique + " " + twice, 0, &run);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(quiet["solved"].Bool(), false);
  EXPECT_TRUE(quiet["files"][1]["solutions"].IsNull());
  EXPECT_EQ(quiet["summary"]["ok"].Int(), 2);
}

// solve --json: the count as the player sees it (or labelled), whether it stopped early, and a
// summary of the levels with exactly one solution.
TEST_F(LevelJsonTest, SolveGivesEveryCountAndASummary) {
  const std::string unique = Write(dir.Path() / "unique.txt", "t,0,false,2,2,2,2,3,3");
  const std::string twice = Write(dir.Path() / "twice.txt", "t,0,false,1,3,2,3,3");
  const std::string broken = Write(dir.Path() / "broken.txt", "t,0,false,1,3,2,3");
  // By default the count for twice.txt stops at 2, so it is not complete even though 2 is the full
  // number; --max 0 lifts the limit. With --labelled the two dominoes of unique.txt are told
  // apart, so swapping them makes 2 solutions. The pieces of twice.txt differ in size, so its
  // count stays 2.
  const struct {
    std::string arguments;
    int exitCode;
    int uniqueSolutions;  // solutions of unique.txt
    int twiceSolutions;   // solutions of twice.txt
    bool twiceComplete;
    int unreadable;
  } cases[] = {
      {"", 0, 1, 2, false, 0},
      {"--max 0", 0, 1, 2, true, 0},
      {"--max 0 --labelled", 0, 2, 2, true, 0},
      {broken.c_str(), 1, 1, 2, false, 1},
  };
  for (const auto& c : cases) {
    // The extra arguments go last, so broken.txt becomes files[2] and the first two indexes hold
    // for every case.
    const JsonNode document = Run("solve --json --quiet " + unique + " " + twice + " " + c.arguments, c.exitCode);
    const JsonNode files = document["files"];
    EXPECT_EQ(files[0]["solutions"].Int(), c.uniqueSolutions) << c.arguments;
    EXPECT_EQ(files[1]["solutions"].Int(), c.twiceSolutions) << c.arguments;
    EXPECT_EQ(files[1]["complete"].Bool(), c.twiceComplete) << c.arguments;
    // twice.txt has 2 solutions in each case, so only unique.txt can add to this number, and with
    // --labelled it does not.
    EXPECT_EQ(document["summary"]["unique"].Int(), c.uniqueSolutions == 1 ? 1 : 0) << c.arguments;
    EXPECT_EQ(document["summary"]["unreadable"].Int(), c.unreadable) << c.arguments;
    if (c.unreadable > 0) {
      EXPECT_EQ(files[2]["ok"].Bool(), false);
      EXPECT_NE(files[2]["error"].Text().find("field 8"), std::string::npos) << files[2]["error"].Text();
    }
  }
}

// catalogue --json: every bundle, pack and level with its verdict, a pack id used twice, and a
// catalogue the game would refuse.
TEST_F(LevelJsonTest, CatalogueGivesEveryPackAndLevel) {
  const fs::path assets = dir.Path() / "assets";
  Write(assets / "levels" / "a.txt", "t,0,false,1,1,2");
  // Ends after three fields, so the level cannot be read.
  Write(assets / "levels" / "bad.txt", "t,0,false");
  Write(assets / "catalogue.json", R"({"bundles": [{"name": "B", "packs": [
      {"id": "p", "name": "P", "levels": ["levels/a.txt", "levels/bad.txt"]},
      {"id": "p", "name": "Again", "levels": ["levels/a.txt"]}]}]})");
  ProgramRun run;
  const JsonNode document = Run("catalogue --json --assets " + assets.string(), 1, &run);
  // Progress counts entries and not files: levels/a.txt is listed in both packs, which makes
  // three.
  EXPECT_NE(run.errors.find("catalogue: 3/3 levels/a.txt"), std::string::npos) << run.errors;
  // A bad level and a repeated pack id are reported inside the document and do not keep the
  // catalogue from loading.
  EXPECT_EQ(document["loaded"].Bool(), true);
  const JsonNode packs = document["bundles"][0]["packs"];
  ASSERT_EQ(packs.Count(), 2u);
  EXPECT_EQ(packs[0]["id"].Text(), "p");
  EXPECT_EQ(packs[0]["levels"][0]["ok"].Bool(), true);
  // The pack id and the level's index from 0.
  EXPECT_EQ(packs[0]["levels"][0]["id"].Text(), "p_0");
  EXPECT_EQ(packs[0]["levels"][1]["ok"].Bool(), false);
  // The bad level's error stays with the level and is not repeated on its pack.
  EXPECT_EQ(packs[0]["errors"].Count(), 0u);
  // The later pack gets the error, which points to the first user of the id.
  EXPECT_NE(packs[1]["errors"][0].Text().find("is already used by bundles[0].packs[0]"), std::string::npos);
  const JsonNode summary = document["summary"];
  EXPECT_EQ(summary["bundles"].Int(), 1);
  EXPECT_EQ(summary["packs"].Int(), 2);
  EXPECT_EQ(summary["levels"].Int(), 3);
  // The unreadable level and the repeated id.
  EXPECT_EQ(summary["errors"].Int(), 2);

  Write(assets / "catalogue.json", R"({"bundles": []})");
  const JsonNode refused = Run("catalogue --json --quiet --assets=" + assets.string(), 1, &run);
  // Status 1 covers both outcomes, so loaded is what tells a refused catalogue from one with
  // errors inside.
  EXPECT_EQ(refused["loaded"].Bool(), false);
  EXPECT_NE(refused["error"].Text().find("the catalogue has no bundles"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}
