/*
 * Runs the built command line programs with one argument string at a time and checks the exit
 * status and a piece of text on one of the two output streams. Both tests describe a run as a Case
 * and hand it to Expect, which does the running and the comparing. The cases of the second test
 * share one scratch folder and depend on their order, because one of them writes the save file
 * that later ones read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "ToolRun.h"

namespace fs = std::filesystem;
using Tovrek::Testing::ProgramRun;
using Tovrek::Testing::RunProgram;

namespace {

// Selects the text that Expect searches; the other stream appears only in failure messages.
enum class Stream { Out, Err };

// Filled by position in the brace lists below, so the order of the fields must stay in step with
// them.
struct Case {
  const char* binary;
  std::string arguments;
  int exitCode;
  Stream stream;
  std::string says;  // a piece of what the program prints on that stream
};

// Uses EXPECT checks, so a failing case is reported and the cases after it still run.
void Expect(const Case& c) {
  const ProgramRun run = RunProgram(c.binary, c.arguments);
  const std::string& text = c.stream == Stream::Out ? run.output : run.errors;
  // The failing source line is the same for every case, so the message has to carry the command
  // itself.
  const std::string where = std::string(c.binary) + " " + c.arguments;
  EXPECT_EQ(run.exitCode, c.exitCode) << where << "\nstdout: " << run.output << "\nstderr: " << run.errors;
  EXPECT_NE(text.find(c.says), std::string::npos)
      << where << ": wants \"" << c.says << "\"\nstdout: " << run.output << "\nstderr: " << run.errors;
}

}  // namespace

// Every program of the game answers --help and --version on standard output with status 0, and
// refuses an option it does not know by name, with status 2.
TEST(CommandLine, EveryProgramAnswersHelpVersionAndUnknownOptions) {
  const struct {
    const char* binary;
    const char* name;
  } programs[] = {
      {TESSARY_BINARY, "tessary"},
      {TESSARY_LEVELS_BINARY, "tessary-levels"},
      {TESSARY_SAVE_BINARY, "tessary-save"},
      {TESSARY_SOUNDS_BINARY, "tessary-sounds"},
      {TESSARY_LEVEL_RENDER_BINARY, "tessary-level-render"},
  };
  for (const auto& program : programs) {
    Expect({program.binary, "--help", 0, Stream::Out, "--version"});
    // The text must hold name, space and version together, so "tessary-levels" followed by a
    // version does not pass for "tessary".
    Expect({program.binary, "--version", 0, Stream::Out, std::string(program.name) + " " + TESSARY_VERSION_TEXT});
    // The error text has to repeat the refused option.
    Expect({program.binary, "--frobnicate", 2, Stream::Err, "--frobnicate"});
  }
  // The level tool's commands each have their own help and their own options.
  for (const char* command : {"check", "catalogue", "render", "solve", "generate", "pack"}) {
    Expect({TESSARY_LEVELS_BINARY, std::string(command) + " --help", 0, Stream::Out,
            std::string("tessary-levels ") + command});
    Expect({TESSARY_LEVELS_BINARY, std::string(command) + " --frobnicate", 2, Stream::Err, "--frobnicate"});
  }
}

// A value follows its option after a space or after "="; an option without its value, or with
// one it cannot take, is named with status 2.
TEST(CommandLine, ValuesFollowAfterASpaceOrAnEqualsSign) {
  // Declared before the cases, so it outlives every run that uses its paths.
  const TempFolder dir("command-line");
  const std::string level = (dir.Path() / "level.txt").string();
  // The temporary stream is closed at the end of the statement, so the level is on disk before a
  // program opens it.
  std::ofstream(level) << "t,0,false,2,2,2,2,3,3";
  const std::string json = (dir.Path() / "save.json").string();
  std::ofstream(json) << R"({"coins": 5})";
  // Only a path here; the encode case creates the file.
  const std::string save = (dir.Path() / "save.txt").string();
  const std::string sounds = (dir.Path() / "sounds").string();
  // Encode has to come before the decode cases. 0x10 and 16 are the same number, so both spellings
  // of the key must read back the save written with 0x10, while 0x1g fails because g is no
  // hexadecimal digit.
  const Case cases[] = {
      {TESSARY_LEVELS_BINARY, "solve --max 0 " + level, 0, Stream::Out, level + ": count = 1"},
      {TESSARY_LEVELS_BINARY, "solve --max=0 " + level, 0, Stream::Out, level + ": count = 1"},
      {TESSARY_LEVELS_BINARY, "solve " + level + " --max", 2, Stream::Err, "--max"},
      {TESSARY_LEVELS_BINARY, "solve --max=-1 " + level, 2, Stream::Err, "--max"},
      {TESSARY_LEVELS_BINARY, "render " + level + " " + level + ".png --size=10x10", 2, Stream::Err, "--size"},
      {TESSARY_LEVELS_BINARY, "generate --type=cube --rows 3 --cols 3 --pieces 2", 2, Stream::Err, "--type"},
      {TESSARY_LEVELS_BINARY, "generate --type square --rows=3 --cols 3", 2, Stream::Err, "--pieces"},
      {TESSARY_LEVELS_BINARY, "generate --type square --rows=3 --columns=3 --pieces=2 --seed=4", 0, Stream::Err,
       "2 pieces on 9 cells, count = 1"},
      {TESSARY_LEVELS_BINARY, "pack --jobs=0 --config x", 2, Stream::Err, "--jobs"},
      {TESSARY_LEVELS_BINARY, "check " + level + " --no-solve=maybe", 2, Stream::Err, "--no-solve"},
      {TESSARY_SAVE_BINARY, "encode " + json + " " + save + " --key=0x10", 0, Stream::Err, ""},
      {TESSARY_SAVE_BINARY, "decode " + save + " --key 0x10", 0, Stream::Out, R"("coins": 5)"},
      {TESSARY_SAVE_BINARY, "decode " + save + " --key=16", 0, Stream::Out, R"("coins": 5)"},
      {TESSARY_SAVE_BINARY, "decode " + save + " --key", 2, Stream::Err, "--key"},
      {TESSARY_SAVE_BINARY, "decode " + save + " --key=0x1g", 2, Stream::Err, "--key"},
      {TESSARY_SOUNDS_BINARY, sounds + " " + sounds, 2, Stream::Err, sounds},
      {TESSARY_LEVEL_RENDER_BINARY, level + " " + level + ".png 100", 2, Stream::Err, "HEIGHT"},
      {TESSARY_BINARY, "--window=100", 2, Stream::Err,
       "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not '100'"},
      {TESSARY_BINARY, "--log-level loud", 2, Stream::Err,
       "--log-level takes error, warning, info or debug, not 'loud'"},
      {TESSARY_BINARY, "--script", 2, Stream::Err, "--script"},
      {TESSARY_BINARY, "--seed=", 2, Stream::Err, "--seed"},
  };
  for (const Case& c : cases) {
    Expect(c);
  }
  // Checks the file itself, apart from what the encode run reported.
  EXPECT_TRUE(fs::is_regular_file(save));
}
