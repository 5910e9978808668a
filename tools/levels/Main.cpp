// tessary-levels: the level authors' tool.
//   check FILE... [--no-solve]  parse level files and report what the game would trip over, and
//                               that each has exactly one solution (unless --no-solve)
//   catalogue [--assets DIR]    check every level the catalogue names, and repeated pack ids
//   render FILE OUT.png [--size WxH]   draw the level as the board lays it out
//   solve FILE... [--max N]     count the solutions of each level as the player sees them
//   generate [options]          cut a grid into random pieces and write the level file
//   curve [--out FILE.png]      the difficulty of every shipped pack's levels, drawn with --out
//   pack --config FILE          build whole packs and their catalogue
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "CurveCommand.h"
#include "GenerateCommand.h"
#include "LevelCheck.h"
#include "PackCommand.h"
#include "SolveCommand.h"
#include "engine/Log.h"
#include "puzzle/Catalogue.h"

using namespace Tovrek::Tessary;

namespace {

constexpr int ExitUsage = 2;

int Usage(const std::string& problem) {
  if (!problem.empty()) {
    std::cerr << "tessary-levels: " << problem << "\n";
  }
  std::cerr << "usage: tessary-levels check FILE... [--no-solve]\n"
               "       tessary-levels catalogue [--assets DIR]\n"
               "       tessary-levels render FILE OUT.png [--size WxH]\n"
               "       tessary-levels solve FILE... [--max N] [--labelled]\n"
               "       tessary-levels generate --type square|triangle|hexagon [--orientation vertical|horizontal]\n"
               "                               --rows R --cols C --pieces N [--min-size A --max-size B]\n"
               "                               [--blocks K] [--shape rect|NAME] [--seed S] [--unique] [--out FILE]\n"
               "       tessary-levels pack --config FILE [--assets DIR] [--catalogue FILE] [--jobs N] [--quiet]\n";
  return ExitUsage;
}

// Prints the report lines of one level; returns whether it had an error.
bool Print(const std::string& name, const LevelReport& report, bool printOk) {
  if (!report.errors.empty()) {
    for (const std::string& error : report.errors) {
      std::cout << name << ": error: " << error << (report.summary.empty() ? "" : " (" + report.summary + ")") << "\n";
    }
  } else if (printOk) {
    std::cout << name << ": " << report.summary << ", ok\n";
  }
  for (const std::string& warning : report.warnings) {
    std::cout << name << ": warning: " << warning << "\n";
  }
  return !report.errors.empty();
}

int Check(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool solve = true;
  for (const std::string& arg : args) {
    if (arg == "--no-solve") {
      solve = false;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    return Usage("check needs at least one file");
  }
  bool failed = false;
  for (const std::string& file : files) {
    LevelData level(TextAsset::FromFile(file, file), "check", 0);
    failed = Print(file, LevelCheck::Check(level, solve), true) || failed;
  }
  return failed ? 1 : 0;
}

int CheckCatalogue(const std::string& assetsDir) {
  std::vector<BundleInfo> bundles;
  std::string error;
  // The game's own loader: what it refuses at start is refused here, and nothing else is.
  if (!Catalogue::TryLoad(assetsDir, bundles, error)) {
    std::cout << error << "\n";
    std::cout << "catalogue: cannot be loaded, 1 error\n";
    return 1;
  }
  int packs = 0;
  int levels = 0;
  int errors = 0;
  int warnings = 0;
  std::map<std::string, std::string> seenIds;  // pack id → where it was first used
  for (std::size_t b = 0; b < bundles.size(); ++b) {
    for (std::size_t p = 0; p < bundles[b].packInfos.size(); ++p) {
      PackInfo& pack = bundles[b].packInfos[p];
      const std::string where = "bundles[" + std::to_string(b) + "].packs[" + std::to_string(p) + "]";
      ++packs;
      if (auto [it, inserted] = seenIds.emplace(pack.packId, where); !inserted) {
        std::cout << where << ": error: pack id \"" << pack.packId << "\" is already used by " << it->second
                  << " (the two would share progress and unlocks)\n";
        ++errors;
      }
      for (const auto& level : pack.LevelDatas()) {
        ++levels;
        const LevelReport report = LevelCheck::Check(*level, false);
        Print(level->LevelFileName() + " (" + level->Id() + ")", report, false);
        errors += static_cast<int>(report.errors.size());
        warnings += static_cast<int>(report.warnings.size());
      }
    }
  }
  std::cout << "catalogue: " << bundles.size() << " bundles, " << packs << " packs, " << levels << " levels, " << errors
            << " errors, " << warnings << " warnings\n";
  return errors == 0 ? 0 : 1;
}

bool ParseNumber(const std::string& text, long min, long max, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= min && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
  Tovrek::Engine::Log::SetEcho(false);  // the tool prints its own report
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    return Usage("");
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "check") {
    return Check(rest);
  }
  if (command == "catalogue") {
#ifdef TESSARY_SOURCE_ASSETS
    std::string assetsDir = TESSARY_SOURCE_ASSETS;
#else
    std::string assetsDir = "assets";
#endif
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == "--assets" && i + 1 < rest.size()) {
        assetsDir = rest[++i];
      } else {
        return Usage("catalogue takes only --assets DIR");
      }
    }
    return CheckCatalogue(assetsDir);
  }
  if (command == "generate") {
    return RunGenerateCommand(rest);
  }
  if (command == "solve") {
    return RunSolveCommand(rest);
  }
  if (command == "pack") {
    return RunPackCommand(rest);
  }
  if (command == "curve") {
    return RunCurveCommand(rest);
  }
  if (command == "render") {
    int width = 540;
    int height = 960;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == "--size" && i + 1 < rest.size()) {
        const std::string& size = rest[++i];
        const auto x = size.find('x');
        long w = 0;
        long h = 0;
        if (x == std::string::npos || !ParseNumber(size.substr(0, x), 16, 8192, w) ||
            !ParseNumber(size.substr(x + 1), 16, 8192, h)) {
          return Usage("--size takes WxH, for example 540x960");
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
      } else {
        files.push_back(rest[i]);
      }
    }
    if (files.size() != 2) {
      return Usage("render needs a level file and an output PNG");
    }
    // Drawing needs the board and a screen, which the rest of this tool does without: the
    // drawing is done by tessary-level-render, installed next to this tool.
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::string drawer = (self.parent_path() / "tessary-level-render").string();
    const std::string widthText = std::to_string(width);
    const std::string heightText = std::to_string(height);
    std::cout.flush();
    const char* drawArgs[] = {drawer.c_str(),    files[0].c_str(),   files[1].c_str(),
                              widthText.c_str(), heightText.c_str(), nullptr};
    execv(drawer.c_str(), const_cast<char* const*>(drawArgs));
    std::cout << files[0] << ": error: cannot start " << drawer << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return Usage("unknown command " + command);
}
