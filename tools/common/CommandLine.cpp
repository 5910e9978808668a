/*
 * Gives the tools one way to set up a parser, run it and report a bad command line. Prepare() goes
 * first, then the tool adds its own options, then TryParse() turns the parser's exceptions into an
 * exit status or none.
 */
#include "tools/common/CommandLine.h"

#include <iostream>

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "unknown"
#endif

namespace Tovrek::Tools {

void CommandLine::Prepare(CLI::App& app) {
  // Options copy these defaults when they are added, so Prepare() must run before the tool's own
  // add_option calls.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_help_flag("-h,--help", "print this help");
  app.set_version_flag("--version", app.get_name() + " " + TESSARY_VERSION, "print the version");
}

std::optional<int> CommandLine::TryParse(CLI::App& app, const std::vector<std::string>& args) {
  // The parser takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Help, version and missing-argument exceptions all derive from ParseError, so the general
  // handler has to stay last.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return 0;
  } catch (const CLI::RequiredError& failure) {
    // An unknown option is the likelier slip than the missing file it pushed aside: name it.
    const std::vector<std::string> unknown = app.remaining();
    return Refuse(app, unknown.empty() ? failure.what() : "The following argument was not expected: " + unknown[0]);
  } catch (const CLI::ParseError& failure) {
    return Refuse(app, failure.what());
  }
  return std::nullopt;
}

int CommandLine::Refuse(const CLI::App& app, const std::string& problem) {
  std::cerr << app.get_name() << ": " << problem << "\n" << app.help();
  return ExitUsage;
}

}  // namespace Tovrek::Tools
