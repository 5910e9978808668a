#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "puzzle/DailyPuzzle.h"

namespace Tovrek::Tessary {
namespace {

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) {
    return false;
  }
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto first = std::from_chars(begin, begin + x, width);
  auto second = std::from_chars(begin + x + 1, end, height);
  return first.ec == std::errc{} && first.ptr == begin + x && second.ec == std::errc{} && second.ptr == end &&
         width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

std::string LaunchOptions::Usage() {
  return "usage: tessary [options]\n"
         "  --headless          run without a window or sound device (tests, automation)\n"
         "  --data-dir DIR      the private data folder (save file, screenshots)\n"
         "  --assets DIR        the packaged data folder\n"
         "  --window WxH        window or offscreen size in pixels (default 540x960)\n"
         "  --fixed-dt SECONDS  fixed frame time (headless default 1/60)\n"
         "  --seed N            seed of the random generator\n"
         "  --script FILE       run the commands of FILE, then quit\n"
         "  --autoplay N        play N levels by dragging their pieces, then quit\n"
         "  --log-level LEVEL   error, warning, info or debug: the least printed on standard error\n"
         "                      (default warning with a window, info headless)\n"
         "  --date YYYY-MM-DD   take this day for today (the daily puzzle, its streak)\n"
         "  --version           print the version\n"
         "  --help              print this help\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.showHelp = true;
    } else if (arg == "--version") {
      options.showVersion = true;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return std::nullopt;
    } else if (arg == "--assets") {
      if (!value(options.assetsDir)) return std::nullopt;
    } else if (arg == "--script") {
      if (!value(options.scriptPath)) return std::nullopt;
    } else if (arg == "--window") {
      if (!value(text)) return std::nullopt;
      if (!ParseSize(text, options.windowWidth, options.windowHeight)) {
        error = "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--fixed-dt") {
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      const float seconds = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 1) {
        error = "--fixed-dt takes seconds between 0 and 1, not '" + text + "'";
        return std::nullopt;
      }
      options.fixedDt = seconds;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      std::uint64_t seed = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (ec != std::errc{} || ptr != text.data() + text.size()) {
        error = "--seed takes a whole number, not '" + text + "'";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--autoplay") {
      if (!value(text)) return std::nullopt;
      int levels = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), levels);
      if (ec != std::errc{} || ptr != text.data() + text.size() || levels < 1) {
        error = "--autoplay takes a number of levels (1 or more), not '" + text + "'";
        return std::nullopt;
      }
      options.autoplayLevels = levels;
    } else if (arg == "--log-level") {
      if (!value(text)) return std::nullopt;
      options.logLevel = Engine::Log::LevelFromName(text);
      if (!options.logLevel) {
        error = "--log-level takes error, warning, info or debug, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--date") {
      if (!value(text)) return std::nullopt;
      options.date = DailyPuzzle::ParseDate(text);
      if (!options.date) {
        error = "--date takes a day as YYYY-MM-DD (1970 to 9999), not '" + text + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace Tovrek::Tessary
