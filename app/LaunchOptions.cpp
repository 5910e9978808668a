/*
 * Turns the command line into a LaunchOptions in two passes. The parser first fills flags and
 * folder names directly and puts the values that need checking into RawValues as text; Convert
 * then checks each of those and stores it in its proper type. An empty raw string means the option
 * was not given, which holds because Parse refuses empty values before it calls Convert. The first
 * problem found ends the work with one message in `error` and no options.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "puzzle/DailyPuzzle.h"
#include "services/StringTable.h"

namespace Tovrek::Tessary {
namespace {

constexpr const char* Description =
    "Tessary: drag the pieces from the tray onto the grid until every open cell is covered.";

// Values that need more than a string are read as text first and checked afterwards, so every
// refusal names the option and quotes what was given.
struct RawValues {
  std::string window;
  std::string fixedDt;
  std::string seed;
  std::string autoplay;
  std::string logLevel;
  std::string date;
  std::string language;
};

// from_chars stops at the first character it can't use, so each half must also end exactly where
// expected: "540x960" passes, while "540x", "540x960px" and "540 x 960" fail. `width` and `height`
// may already be overwritten when this returns false, so a caller must drop them then.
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

// The app keeps references to `options` and `raw` and writes to them during parse(), so both must
// outlive it. Callers declare them before the app for that reason.
std::unique_ptr<CLI::App> MakeApp(LaunchOptions& options, RawValues& raw) {
  auto app = std::make_unique<CLI::App>(Description, "tessary");
  // A repeated option counts as its last value, as it always has.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Removes the library's own help flag, which would leave parse() by an exception. The plain flag
  // below just sets showHelp, and the caller decides what to print.
  app->set_help_flag();
  app->add_flag("-h,--help", options.showHelp, "print this help");
  app->add_flag("--version", options.showVersion, "print the version");
  app->add_flag("--headless", options.headless, "run without a window or sound device (tests, automation)");
  app->add_option("--data-dir", options.dataDir, "the private data folder (save file, screenshots, packs/)")
      ->type_name("DIR");
  app->add_option("--assets", options.assetsDir, "the packaged data folder")->type_name("DIR");
  app->add_option("--window", raw.window, "window or offscreen size in pixels (default 540x960)")->type_name("WxH");
  app->add_option("--fixed-dt", raw.fixedDt, "fixed frame time (headless default 1/60)")->type_name("SECONDS");
  app->add_option("--seed", raw.seed, "seed of the random generator")->type_name("N");
  app->add_option("--script", options.scriptPath, "run the commands of FILE, then quit")->type_name("FILE");
  app->add_option("--autoplay", raw.autoplay, "play N levels by dragging their pieces, then quit")->type_name("N");
  app->add_option("--log-level", raw.logLevel,
                  "error, warning, info or debug: the least printed on standard error (default warning with a "
                  "window, info headless)")
      ->type_name("LEVEL");
  app->add_option("--date", raw.date, "take this day for today (the daily puzzle, its streak)")
      ->type_name("YYYY-MM-DD");
  app->add_option("--language", raw.language,
                  "en or de: the language of the texts, until one is chosen in the settings (default: the "
                  "saved choice, else the system's; headless: English)")
      ->type_name("CODE");
  return app;
}

// Options that were not given keep their defaults. On failure `options` may be half filled, and
// Parse then discards it.
bool Convert(const RawValues& raw, LaunchOptions& options, std::string& error) {
  // Kept apart from the size itself, so that an explicit 540x960 can be told from the default of
  // the same size.
  options.windowSizeGiven = !raw.window.empty();
  if (!raw.language.empty()) {
    const auto& shipped = Strings::Languages();
    if (std::find(shipped.begin(), shipped.end(), raw.language) == shipped.end()) {
      std::string names;
      for (const std::string& code : shipped) {
        names += (names.empty() ? "" : ", ") + code;
      }
      error = "--language takes one of " + names + ", not '" + raw.language + "'";
      return false;
    }
    options.language = raw.language;
  }
  if (!raw.window.empty() && !ParseSize(raw.window, options.windowWidth, options.windowHeight)) {
    error = "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not '" + raw.window + "'";
    return false;
  }
  if (!raw.fixedDt.empty()) {
    char* end = nullptr;
    const float seconds = std::strtof(raw.fixedDt.c_str(), &end);
    // strtof also reads "nan" and "inf", hence the isfinite test. "1/60" is refused because
    // reading stops at the slash; 0 is refused, while exactly 1 is accepted.
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 1) {
      error = "--fixed-dt takes seconds between 0 and 1, not '" + raw.fixedDt + "'";
      return false;
    }
    options.fixedDt = seconds;
  }
  if (!raw.seed.empty()) {
    std::uint64_t seed = 0;
    // The target is unsigned, so "-1" is refused rather than wrapped round, and a number too large
    // for 64 bits comes back as an error in `ec`. Zero is a valid seed.
    auto [ptr, ec] = std::from_chars(raw.seed.data(), raw.seed.data() + raw.seed.size(), seed);
    if (ec != std::errc{} || ptr != raw.seed.data() + raw.seed.size()) {
      error = "--seed takes a whole number, not '" + raw.seed + "'";
      return false;
    }
    options.seed = seed;
  }
  if (!raw.autoplay.empty()) {
    int levels = 0;
    auto [ptr, ec] = std::from_chars(raw.autoplay.data(), raw.autoplay.data() + raw.autoplay.size(), levels);
    // Only the lower bound is checked here; GameRuntime::Start refuses counts above
    // Script::MaxAutoplayLevels.
    if (ec != std::errc{} || ptr != raw.autoplay.data() + raw.autoplay.size() || levels < 1) {
      error = "--autoplay takes a number of levels (1 or more), not '" + raw.autoplay + "'";
      return false;
    }
    options.autoplayLevels = levels;
  }
  if (!raw.date.empty()) {
    options.date = DailyPuzzle::ParseDate(raw.date);
    if (!options.date) {
      error = "--date takes a day as YYYY-MM-DD (1970 to 9999), not '" + raw.date + "'";
      return false;
    }
  }
  if (!raw.logLevel.empty()) {
    options.logLevel = Engine::Log::LevelFromName(raw.logLevel);
    if (!options.logLevel) {
      error = "--log-level takes error, warning, info or debug, not '" + raw.logLevel + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

// Builds the same app as Parse, with throwaway targets, so the help text always lists the options
// that are really accepted.
std::string LaunchOptions::Usage() {
  LaunchOptions options;
  RawValues raw;
  return MakeApp(options, raw)->help();
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions options;
  RawValues raw;
  auto app = MakeApp(options, raw);
  // The parser takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app->parse(reversed);
  } catch (const CLI::ParseError& failure) {
    error = failure.what();
    return std::nullopt;
  }
  // An empty number or name ("--seed=") is as wrong as a bad one; an empty folder still means
  // the default one, as it always has.
  for (const char* name : {"--window", "--fixed-dt", "--seed", "--autoplay", "--log-level", "--date", "--language"}) {
    // get_option throws for a name it doesn't know, and this loop is outside the try block, so
    // each name here must match one added in MakeApp. count() tells "--seed=" from no --seed at
    // all, since both leave the raw string empty.
    const CLI::Option* option = app->get_option(name);
    if (option->count() > 0 && option->as<std::string>().empty()) {
      error = std::string(name) + " needs a value";
      return std::nullopt;
    }
  }
  if (!Convert(raw, options, error)) {
    return std::nullopt;
  }
  return options;
}

}  // namespace Tovrek::Tessary
