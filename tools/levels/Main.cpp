// tessary-levels: the level authors' tool.
//   check FILE... [--no-solve]  parse level files and report what the game would trip over, and
//                               that each has exactly one solution (unless --no-solve)
//   catalogue [--assets DIR]    check every level the catalogue names, and repeated pack ids
//   render FILE OUT.png [--size WxH]   draw the level as the board lays it out
//   solve FILE... [--max N]     count the solutions of each level as the player sees them
//   generate [options]          cut a grid into random pieces and write the level file
//   curve [--out FILE.png]      the difficulty of every shipped pack's levels, drawn with --out
//   pack --config FILE          build whole packs and their catalogue
// check, catalogue and solve take --json (one JSON document on standard output instead of the
// report lines, progress on standard error unless --quiet).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CurveCommand.h"
#include "GenerateCommand.h"
#include "LevelCheck.h"
#include "PackCommand.h"
#include "SolveCommand.h"
#include "engine/Log.h"
#include "engine/io/PackagedData.h"
#include "puzzle/Catalogue.h"
#include "tools/common/CommandLine.h"

using namespace Tovrek::Tessary;
using Tovrek::Tools::CommandLine;
using Json = nlohmann::json;

namespace {

constexpr const char* ToolDescription =
    "The level authors' tool. Commands (each takes --help):\n"
    "  check FILE... [--no-solve] [--json] [--quiet]\n"
    "  catalogue [--assets DIR] [--json] [--quiet]\n"
    "  render FILE OUT.png [--size WxH]\n"
    "  solve FILE... [--max N] [--labelled] [--json] [--quiet]\n"
    "  generate --type square|triangle|hexagon --rows R --cols C --pieces N [options]\n"
    "  pack --config FILE [--assets DIR] [--catalogue FILE] [--jobs N] [--quiet]";
constexpr const char* JsonHelp = "print one JSON document on standard output instead of the report lines";
constexpr const char* QuietHelp = "with --json, no progress on standard error; without, only the problems";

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

Json ReportJson(const LevelReport& report) {
  Json out = {{"ok", report.errors.empty()},
              {"summary", report.summary},
              {"errors", report.errors},
              {"warnings", report.warnings},
              {"solutions", nullptr}};
  if (report.solutions) {
    out["solutions"] = *report.solutions;
    out["solutionsComplete"] = report.solutionsComplete;
  }
  return out;
}

// Long work tells how far it got on standard error, where it does not mix with the document.
void Progress(bool show, const std::string& command, std::size_t done, std::size_t total, const std::string& what) {
  if (show) {
    std::cerr << command << ": " << done << "/" << total << " " << what << "\n";
  }
}

int Check(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool noSolve = false;
  bool json = false;
  bool quiet = false;
  CLI::App app(
      "Parses level files and reports what the game would trip over, and that each has exactly one "
      "solution as the player sees it.",
      "tessary-levels check");
  CommandLine::Prepare(app);
  app.add_option("FILE", files, "level files")->required();
  app.add_flag("--no-solve", noSolve, "skip the solve, for speed");
  app.add_flag("--json", json, JsonHelp);
  app.add_flag("--quiet", quiet, QuietHelp);
  if (const auto status = CommandLine::TryParse(app, args)) {
    return *status;
  }
  bool failed = false;
  Json levels = Json::array();
  int errors = 0;
  int warnings = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    Progress(json && !quiet, "check", i + 1, files.size(), file);
    LevelData level(TextAsset::FromFile(file, file), "check", 0);
    const LevelReport report = LevelCheck::Check(level, !noSolve);
    errors += static_cast<int>(report.errors.size());
    warnings += static_cast<int>(report.warnings.size());
    if (json) {
      Json entry = ReportJson(report);
      entry["file"] = file;
      levels.push_back(std::move(entry));
      failed = failed || !report.errors.empty();
    } else {
      failed = Print(file, report, !quiet) || failed;
    }
  }
  if (json) {
    int good = 0;
    for (const Json& level : levels) {
      good += level["ok"].get<bool>() ? 1 : 0;
    }
    const Json document = {{"command", "check"},
                           {"solved", !noSolve},
                           {"files", levels},
                           {"summary",
                            {{"files", files.size()},
                             {"ok", good},
                             {"failed", files.size() - static_cast<std::size_t>(good)},
                             {"errors", errors},
                             {"warnings", warnings}}}};
    std::cout << document.dump(2) << "\n";
  }
  return failed ? 1 : 0;
}

int CheckCatalogue(const std::vector<std::string>& args) {
  std::string assetsDir = Tovrek::Engine::PackagedData::DefaultFolder();
  bool json = false;
  bool quiet = false;
  CLI::App app("Loads the catalogue with the game's own loader and checks every level it names.",
               "tessary-levels catalogue");
  CommandLine::Prepare(app);
  app.add_option("--assets", assetsDir, "the assets folder that holds catalogue.json")->type_name("DIR");
  app.add_flag("--json", json, JsonHelp);
  app.add_flag("--quiet", quiet, QuietHelp);
  if (const auto status = CommandLine::TryParse(app, args)) {
    return *status;
  }
  std::vector<BundleInfo> bundles;
  std::string error;
  // The game's own loader: what it refuses at start is refused here, and nothing else is.
  if (!Catalogue::TryLoad(assetsDir, bundles, error)) {
    if (json) {
      const Json document = {
          {"command", "catalogue"},
          {"assets", assetsDir},
          {"loaded", false},
          {"error", error},
          {"bundles", Json::array()},
          {"summary", {{"bundles", 0}, {"packs", 0}, {"levels", 0}, {"errors", 1}, {"warnings", 0}}}};
      std::cout << document.dump(2) << "\n";
    } else {
      std::cout << error << "\n";
      std::cout << "catalogue: cannot be loaded, 1 error\n";
    }
    return 1;
  }
  std::size_t total = 0;
  for (BundleInfo& bundle : bundles) {
    for (PackInfo& pack : bundle.packInfos) {
      total += pack.levelFiles.size();
    }
  }
  int packs = 0;
  int levels = 0;
  int errors = 0;
  int warnings = 0;
  Json bundleList = Json::array();
  std::map<std::string, std::string> seenIds;  // pack id → where it was first used
  for (std::size_t b = 0; b < bundles.size(); ++b) {
    Json packList = Json::array();
    for (std::size_t p = 0; p < bundles[b].packInfos.size(); ++p) {
      PackInfo& pack = bundles[b].packInfos[p];
      const std::string where = "bundles[" + std::to_string(b) + "].packs[" + std::to_string(p) + "]";
      ++packs;
      Json packErrors = Json::array();
      if (auto [it, inserted] = seenIds.emplace(pack.packId, where); !inserted) {
        const std::string clash = "pack id \"" + pack.packId + "\" is already used by " + it->second +
                                  " (the two would share progress and unlocks)";
        if (!json) {
          std::cout << where << ": error: " << clash << "\n";
        }
        packErrors.push_back(clash);
        ++errors;
      }
      Json levelList = Json::array();
      for (const auto& level : pack.LevelDatas()) {
        ++levels;
        Progress(json && !quiet, "catalogue", static_cast<std::size_t>(levels), total, level->LevelFileName());
        const LevelReport report = LevelCheck::Check(*level, false);
        if (json) {
          Json entry = ReportJson(report);
          entry["file"] = level->LevelFileName();
          entry["id"] = level->Id();
          levelList.push_back(std::move(entry));
        } else {
          Print(level->LevelFileName() + " (" + level->Id() + ")", report, false);
        }
        errors += static_cast<int>(report.errors.size());
        warnings += static_cast<int>(report.warnings.size());
      }
      packList.push_back({{"id", pack.packId},
                          {"name", pack.packName},
                          {"where", where},
                          {"errors", packErrors},
                          {"levels", levelList}});
    }
    bundleList.push_back({{"name", bundles[b].bundleName}, {"packs", packList}});
  }
  if (json) {
    const Json document = {{"command", "catalogue"},
                           {"assets", assetsDir},
                           {"loaded", true},
                           {"error", nullptr},
                           {"bundles", bundleList},
                           {"summary",
                            {{"bundles", bundles.size()},
                             {"packs", packs},
                             {"levels", levels},
                             {"errors", errors},
                             {"warnings", warnings}}}};
    std::cout << document.dump(2) << "\n";
  } else {
    std::cout << "catalogue: " << bundles.size() << " bundles, " << packs << " packs, " << levels << " levels, "
              << errors << " errors, " << warnings << " warnings\n";
  }
  return errors == 0 ? 0 : 1;
}

bool ParseNumber(const std::string& text, long min, long max, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= min && value <= max;
}

int Render(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string size;
  CLI::App app("Draws a level as the board lays it out, into a PNG.", "tessary-levels render");
  CommandLine::Prepare(app);
  app.add_option("FILES", files, "the level file and the PNG to write")->type_name("FILE OUT.png")->required();
  app.add_option("--size", size, "the picture's size in pixels (default 540x960)")->type_name("WxH");
  if (const auto status = CommandLine::TryParse(app, args)) {
    return *status;
  }
  int width = 540;
  int height = 960;
  if (app.count("--size") > 0) {
    const auto x = size.find('x');
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !ParseNumber(size.substr(0, x), 16, 8192, w) ||
        !ParseNumber(size.substr(x + 1), 16, 8192, h)) {
      return CommandLine::Refuse(app, "--size takes WxH, for example 540x960");
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
  if (files.size() != 2) {
    return CommandLine::Refuse(app, "render needs a level file and an output PNG");
  }
  // Drawing needs the board and a screen, which the rest of this tool does without: the
  // drawing is done by tessary-level-render, installed next to this tool.
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  const std::string drawer = (self.parent_path() / "tessary-level-render").string();
  const std::string widthText = std::to_string(width);
  const std::string heightText = std::to_string(height);
  std::cout.flush();
  // "--" keeps a level file whose name starts with a dash a file name.
  const char* drawArgs[] = {drawer.c_str(),     "--",   files[0].c_str(), files[1].c_str(), widthText.c_str(),
                            heightText.c_str(), nullptr};
  execv(drawer.c_str(), const_cast<char* const*>(drawArgs));
  std::cout << files[0] << ": error: cannot start " << drawer << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Tovrek::Engine::Log::SetEcho(false);  // the tool prints its own report
  const std::vector<std::string> args(argv + 1, argv + argc);
  CLI::App app(ToolDescription, "tessary-levels");
  CommandLine::Prepare(app);
  if (args.empty()) {
    return CommandLine::Refuse(app, "which command?");
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "check") {
    return Check(rest);
  }
  if (command == "catalogue") {
    return CheckCatalogue(rest);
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
    return Render(rest);
  }
  if (command.rfind("-", 0) == 0) {
    // --help, --version, or an option that belongs to no command.
    if (const auto status = CommandLine::TryParse(app, args)) {
      return *status;
    }
  }
  return CommandLine::Refuse(app, "unknown command " + command);
}
