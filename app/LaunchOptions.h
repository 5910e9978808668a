#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace Tovrek::Tessary {

// What the desktop launcher reads from its command line. The game itself reads no options.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir;    // the private data folder; empty: the platform's preference path
  std::string assetsDir;  // packaged data; empty: the installed or source assets folder
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeGiven = false;       // --window was on the command line
  std::optional<float> fixedDt;       // seconds per frame; headless default 1/60
  std::optional<std::uint64_t> seed;  // the random generator's seed
  std::string scriptPath;
  std::optional<int> autoplayLevels;         // play this many levels by itself, then quit
  std::optional<Engine::LogLevel> logLevel;  // the lowest level printed on standard error
  std::optional<int> date;                   // the calendar day the game takes for today (days since 1970-01-01)
  std::optional<std::string> language;       // the texts' language for this run (en, de)
  bool showHelp = false;
  bool showVersion = false;

  // Parses the arguments after the program name. On failure returns nullopt and sets `error`.
  static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();

  // A window is for playing, so it prints only what went wrong; headless runs are for tests and
  // automation, whose readers want the game's account of what it did too.
  Engine::LogLevel EchoLevel() const {
    return logLevel.value_or(headless ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
  }
};

}  // namespace Tovrek::Tessary
