/*
 * Cuts the shell blocks out of one section of the level guide, joins them into a single script and
 * runs it with bash. Before the run, two paths in the script are redirected to a scratch folder
 * and to the built programs. The output must then contain a list of expected pieces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "ToolRun.h"

namespace fs = std::filesystem;
using Tovrek::Testing::ProgramRun;
using Tovrek::Testing::RunProgram;

namespace {

// Goes on searching behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, since an empty text is found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// The worked example of docs/LEVELS.md works as written: its shell blocks, run in order against
// this build and a scratch folder, make both packs, pass every check and play the hand-made level.
TEST(LevelsDoc, TheWorkedExampleRunsAsWritten) {
  std::ifstream in(TESSARY_LEVELS_DOC);
  const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t begin = doc.find("## A worked example");
  // A deeper heading such as "###" does not end the section. If no section follows, end is npos
  // and substr takes the rest of the document.
  const std::size_t end = doc.find("\n## ", begin + 1);
  ASSERT_NE(begin, std::string::npos);
  const std::string example = doc.substr(begin, end - begin);
  // Makes bash stop at the first failing command, so the exit code shows it.
  std::string script = "set -e\n";
  for (std::size_t at = example.find("```sh\n"); at != std::string::npos; at = example.find("```sh\n", at)) {
    // The length of the opening fence with its line break: 3 + 2 + 1.
    at += 6;
    const std::size_t close = example.find("```", at);
    ASSERT_NE(close, std::string::npos);
    script += example.substr(at, close - at);
    // Moves past the closing fence before looking for the next block.
    at = close + 3;
  }
  const TempFolder scratch("levels-doc");
  // Ends in a slash because the text it replaces does.
  const std::string binaries = fs::path(TESSARY_LEVELS_BINARY).parent_path().string() + "/";
  script =
      ReplaceAll(ReplaceAll(script, "/tmp/my-tessary", (scratch.Path() / "my").string()), "build/release/", binaries);
  const fs::path file = scratch.Path() / "example.sh";
  std::ofstream(file) << script;

  const ProgramRun run = RunProgram("bash", file.string());
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  const char* const lines[] = {
      "corner.txt: square, vertical, 3 x 3, open 9, block 0, blank 0, pieces 3, ok",
      "catalogue: 1 bundles, 1 packs, 1 levels, 0 errors, 0 warnings",
      R"("level":"my_corner_0")",
      R"("popups":["level_complete"])",
      R"("progress":{"my_corner":0})",
      "pack: 1 bundles, 1 packs, 5 levels",
      "catalogue: 1 bundles, 1 packs, 5 levels, 0 errors, 0 warnings",
      R"("ok": 5)",
  };
  for (const std::string line : lines) {
    EXPECT_NE(run.output.find(line), std::string::npos) << "wants " << line << "\n" << run.output;
  }
}
