#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Tovrek::Tools {

// What every tool's command line has in common: --help and --version answer on standard output
// with status 0, a value may follow its option after a space or an "=", a repeated option counts
// as its last value, and a bad command line is named on standard error with status 2.
class CommandLine {
public:
  static constexpr int ExitUsage = 2;

  // The app's name is the tool as the user types it ("tessary-levels check"); its version is the game's.
  static void Prepare(CLI::App& app);
  // Parses the arguments after the program (or command) name. Returns nullopt when the tool is to
  // go on, else the status to exit with.
  static std::optional<int> TryParse(CLI::App& app, const std::vector<std::string>& args);
  // A problem found once the parse is done (a combination of options, a value the parser cannot
  // judge): said as a parse error would be. Returns ExitUsage.
  static int Refuse(const CLI::App& app, const std::string& problem);
};

}  // namespace Tovrek::Tools
