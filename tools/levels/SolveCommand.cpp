#include "SolveCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"
#include "puzzle/solver/LevelSolver.h"
#include "tools/common/CommandLine.h"

namespace Tovrek::Tessary {

using Json = nlohmann::json;

int RunSolveCommand(const std::vector<std::string>& args) {
  LevelSolver::Options options;
  std::vector<std::string> files;
  std::int64_t maxSolutions = options.maxSolutions;
  bool labelled = false;
  bool json = false;
  bool quiet = false;
  CLI::App app("Counts the solutions of each level as the player sees them.", "tessary-levels solve");
  Tools::CommandLine::Prepare(app);
  app.add_option("FILE", files, "level files")->required();
  app.add_option("--max", maxSolutions, "stop counting at N solutions (0: no limit)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return !text.empty() && text[0] != '-' ? std::string() : "takes 0 (no limit) or more, not " + text;
          },
          ""));
  app.add_flag("--labelled", labelled, "tell identical pieces apart");
  app.add_flag("--json", json, "print one JSON document on standard output instead of the report lines");
  app.add_flag("--quiet", quiet, "with --json, no progress on standard error");
  if (const auto status = Tools::CommandLine::TryParse(app, args)) {
    return *status;
  }
  options.maxSolutions = maxSolutions;
  options.foldIdenticalPieces = !labelled;
  Json results = Json::array();
  int unreadable = 0;
  int unique = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (json && !quiet) {
      std::cerr << "solve: " << i + 1 << "/" << files.size() << " " << file << "\n";
    }
    LevelData level(TextAsset::FromFile(file, file), "solve", 0);
    const auto start = std::chrono::steady_clock::now();
    const LevelSolver::Result result = LevelSolver::Solve(level, options);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
      if (json) {
        results.push_back({{"file", file}, {"ok", false}, {"error", result.error}, {"solutions", nullptr}});
      } else {
        std::cout << file << ": error: " << result.error << "\n";
      }
      ++unreadable;
      continue;
    }
    unique += result.solutions == 1 && result.complete ? 1 : 0;
    if (json) {
      results.push_back({{"file", file},
                         {"ok", true},
                         {"error", nullptr},
                         {"solutions", result.solutions},
                         {"complete", result.complete},
                         {"unique", result.solutions == 1 && result.complete},
                         {"labelled", !options.foldIdenticalPieces},
                         {"identicalGroups", result.identicalGroups},
                         {"pieces", result.pieces},
                         {"cells", result.openCells},
                         {"nodes", result.nodes},
                         {"milliseconds", ms}});
      continue;
    }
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
  if (json) {
    const Json document = {{"command", "solve"},
                           {"files", results},
                           {"summary", {{"files", files.size()}, {"unique", unique}, {"unreadable", unreadable}}}};
    std::cout << document.dump(2) << "\n";
    return unreadable == 0 ? 0 : 1;
  }
  std::cout << "solve: " << files.size() << " files, " << unique << " with exactly one solution, " << unreadable
            << " unreadable\n";
  return unreadable == 0 ? 0 : 1;
}

}  // namespace Tovrek::Tessary
