#include "PackCommand.h"
#include "CurveLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "puzzle/generator/PackBuilder.h"

namespace Tovrek::Tessary {
namespace {

int PackUsage(const std::string& problem) {
  std::cerr << "tessary-levels: " << problem << "\n"
            << "usage: tessary-levels pack --config FILE [--assets DIR] [--catalogue FILE] [--jobs N] [--quiet]\n";
  return 2;
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args) {
  PackBuilder::Settings settings;
  bool quiet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--quiet") {
      quiet = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      return PackUsage(arg + " needs a value");
    }
    const std::string& value = args[++i];
    if (arg == "--config") {
      settings.configPath = value;
    } else if (arg == "--assets") {
      settings.assetsOverride = value;
    } else if (arg == "--catalogue") {
      settings.catalogueOverride = value;
    } else if (arg == "--jobs") {
      char* end = nullptr;
      const long jobs = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || jobs < 1 || jobs > 256) {
        return PackUsage("--jobs needs a number from 1 to 256");
      }
      settings.jobs = static_cast<int>(jobs);
    } else {
      return PackUsage("unknown option " + arg);
    }
  }
  if (settings.configPath.empty()) {
    return PackUsage("pack needs --config FILE");
  }
  if (!quiet) {
    settings.progress = [](const std::string& line) { std::cout << line << std::endl; };
  }
  const PackBuilder::Report report = PackBuilder::Build(settings);
  for (const std::string& problem : report.problems) {
    std::cout << "error: " << problem << "\n";
  }
  if (!report.ok) {
    std::cout << "pack: " << report.error << "\n";
    return 1;
  }
  // The difficulty of every level in pack order, so that a level author sees the curve at once.
  for (const PackBuilder::PackCurve& curve : report.curves) {
    std::cout << CurveLine(curve.id, curve.scores) << "\n";
  }
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.1f s", report.seconds);
  std::cout << "pack: " << report.bundles << " bundles, " << report.packs << " packs, " << report.levels << " levels, "
            << report.tries << " tries, " << timing << "; catalogue " << report.cataloguePath << "\n";
  return 0;
}

}  // namespace Tovrek::Tessary
