/*
 * Turns the command line into PackBuilder settings, runs one build and prints its report. The
 * options write straight into the settings object during parsing, so nothing has to be copied
 * between parse and build. Build problems, curves and the closing summary all go to standard
 * output, and the exit code tells success from failure.
 */
#include "PackCommand.h"
#include "CurveLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "puzzle/generator/PackBuilder.h"
#include "tools/common/CommandLine.h"

namespace Tovrek::Tessary {
int RunPackCommand(const std::vector<std::string>& args) {
  PackBuilder::Settings settings;
  bool quiet = false;
  CLI::App app("Builds whole packs of generated levels and their catalogue from a content file.",
               "tessary-levels pack");
  Tools::CommandLine::Prepare(app);
  app.add_option("--config", settings.configPath, "the content file (tools/levels/content.json)")
      ->type_name("FILE")
      ->required();
  app.add_option("--assets", settings.assetsOverride, "write into this assets folder instead of the config's")
      ->type_name("DIR");
  app.add_option("--catalogue", settings.catalogueOverride, "write this catalogue instead of the config's")
      ->type_name("FILE");
  app.add_option("--jobs", settings.jobs, "threads to generate on")->type_name("N")->check(CLI::Range(1, 256));
  app.add_flag("--quiet", quiet, "no progress lines");
  // A status here means the run ends now. Without one, settings and quiet hold the parsed values.
  if (const auto status = Tools::CommandLine::TryParse(app, args)) {
    return *status;
  }
  if (!quiet) {
    // endl flushes each line, so progress shows at once even through a pipe. With --quiet the
    // callback stays unset.
    settings.progress = [](const std::string& line) { std::cout << line << std::endl; };
  }
  const PackBuilder::Report report = PackBuilder::Build(settings);
  // Problems are printed before the ok test, so they appear whether or not the build succeeded.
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
