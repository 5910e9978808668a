/*
 * Reads options and file names by hand in one pass, then solves the files one after another with
 * the same options and prints a line for each. A bad argument ends the run before any file is
 * opened, while a file that fails is only counted, so the rest still get their turn. Those counts
 * give the closing summary and the exit code.
 */
#include "SolveCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {
namespace {

int SolveUsage(const std::string& problem) {
  std::cerr << "tessary-levels: " << problem << "\n"
            << "usage: tessary-levels solve FILE... [--max N] [--labelled]\n";
  return 2;
}

}  // namespace

int RunSolveCommand(const std::vector<std::string>& args) {
  LevelSolver::Options options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--max") {
      if (i + 1 >= args.size()) {
        return SolveUsage("--max needs a number");
      }
      char* end = nullptr;
      // ++i steps onto the value, so args[i] below is the number and the loop then moves past it.
      const long long value = std::strtoll(args[++i].c_str(), &end, 10);
      // An empty text would leave end on the terminator and pass as 0, so it is tested by itself.
      // Trailing characters fail too: 12x stops at the x.
      if (args[i].empty() || *end != '\0' || value < 0) {
        return SolveUsage("--max needs a number of 0 (no limit) or more");
      }
      options.maxSolutions = value;
    } else if (args[i] == "--labelled") {
      options.foldIdenticalPieces = false;
    } else if (args[i].rfind("--", 0) == 0) {
      return SolveUsage("unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    return SolveUsage("solve needs at least one level file");
  }
  int unreadable = 0;
  int unique = 0;
  for (const std::string& file : files) {
    LevelData level(TextAsset::FromFile(file, file), "solve", 0);
    // The clock starts after the level object is built, so the time covers the Solve call alone.
    const auto start = std::chrono::steady_clock::now();
    const LevelSolver::Result result = LevelSolver::Solve(level, options);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
      std::cout << file << ": error: " << result.error << "\n";
      ++unreadable;
      continue;
    }
    // A count of 1 proves uniqueness only if the search ran to its end. With --max 1 it can stop
    // at the first solution, which prints as 1+ and is not counted here.
    unique += result.solutions == 1 && result.complete ? 1 : 0;
    std::string count = std::to_string(result.solutions);
    if (!result.complete) {
      count += "+";  // stopped counting at --max
    }
    std::string how;
    if (!options.foldIdenticalPieces) {
      how = "labelled covers, identical pieces told apart";
    } else if (result.swapsFolded) {
      how = "as the player sees it, swaps of identical pieces folded (" + std::to_string(result.identicalGroups) +
            (result.identicalGroups == 1 ? " shape" : " shapes") + " with twins)";
    } else {
      how = "as the player sees it, no identical pieces";
    }
    char timing[64];
    std::snprintf(timing, sizeof timing, "%.3f ms", ms);
    std::cout << file << ": count = " << count << " (" << how << "), " << result.pieces << " pieces, "
              << result.openCells << " cells, " << result.nodes << " nodes, " << timing << "\n";
  }
  std::cout << "solve: " << files.size() << " files, " << unique << " with exactly one solution, " << unreadable
            << " unreadable\n";
  return unreadable == 0 ? 0 : 1;
}

}  // namespace Tovrek::Tessary
