/*
 * Reads a script's text into a list of commands, one per line, and checks everything it can before
 * any of them runs. Each line is stripped of its comment, split into a name and the rest, and
 * looked up in a table that says whether the rest is text or numbers and what range each number
 * has. The first bad line stops the parse with its line number and reason, and the commands read
 * before it are dropped.
 */
#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

namespace Tovrek::Tessary {
namespace {

// What one number of a command may be.
struct Range {
  const char* name;
  double min;
  double max;
  bool whole;
};

constexpr Range X{"X", -Script::MaxCoordinate, Script::MaxCoordinate, false};
constexpr Range Y{"Y", -Script::MaxCoordinate, Script::MaxCoordinate, false};

struct Syntax {
  ScriptCommand::Kind kind;
  int minNumbers;
  int maxNumbers;
  bool takesText;  // the rest of the line is one text argument
  const char* usage;
  // Must hold maxNumbers entries: Parse matches numbers to ranges by position and doesn't store a
  // number that has no range.
  std::vector<Range> ranges;  // one for each number, in order
};

// Built on the first call and shared from then on. A command with an optional last number has
// differing counts, as `drag` with 4 to 5. `give` counts as text because its first argument is a
// word, so Parse checks its amount separately.
const std::unordered_map<std::string, Syntax>& Commands() {
  using K = ScriptCommand::Kind;
  static const std::unordered_map<std::string, Syntax> commands{
      {"wait", {K::Wait, 1, 1, false, "wait SECONDS", {{"SECONDS", 0, Script::MaxWaitSeconds, false}}}},
      {"frames", {K::Frames, 1, 1, false, "frames N", {{"N", 0, Script::MaxFrames, true}}}},
      {"down", {K::Down, 2, 2, false, "down X Y", {X, Y}}},
      {"move", {K::Move, 2, 2, false, "move X Y", {X, Y}}},
      {"up", {K::Up, 2, 2, false, "up X Y", {X, Y}}},
      {"tap", {K::Tap, 2, 2, false, "tap X Y", {X, Y}}},
      {"drag",
       {K::Drag,
        4,
        5,
        false,
        "drag X1 Y1 X2 Y2 [STEPS]",
        {{"X1", X.min, X.max, false},
         {"Y1", Y.min, Y.max, false},
         {"X2", X.min, X.max, false},
         {"Y2", Y.min, Y.max, false},
         {"STEPS", 1, Script::MaxDragSteps, true}}}},
      {"pointer", {K::Pointer, 1, 1, false, "pointer ID", {{"ID", -1, Script::MaxPointerId, true}}}},
      {"tap-text", {K::TapText, 0, 0, true, "tap-text TEXT", {}}},
      {"key", {K::Key, 0, 0, true, "key NAME", {}}},
      {"pause", {K::Pause, 0, 0, false, "pause", {}}},
      {"resume", {K::Resume, 0, 0, false, "resume", {}}},
      {"screenshot", {K::Screenshot, 0, 0, true, "screenshot FILE", {}}},
      {"dump", {K::Dump, 0, 0, true, "dump FILE", {}}},
      {"state", {K::State, 0, 0, false, "state", {}}},
      {"quit", {K::Quit, 0, 0, false, "quit", {}}},
      {"place",
       {K::Place,
        3,
        3,
        false,
        "place INDEX COL ROW",
        {{"INDEX", 0, Script::MaxPlaceValue, true},
         {"COL", 0, Script::MaxPlaceValue, true},
         {"ROW", 0, Script::MaxPlaceValue, true}}}},
      {"give", {K::Give, 0, 0, true, "give CURRENCY AMOUNT", {}}},
      {"autoplay", {K::Autoplay, 1, 1, false, "autoplay N", {{"N", 1, Script::MaxAutoplayLevels, true}}}},
      {"window",
       {K::Window,
        2,
        2,
        false,
        "window WIDTH HEIGHT",
        {{"WIDTH", Script::MinWindowSide, Script::MaxWindowSide, true},
         {"HEIGHT", Script::MinWindowSide, Script::MaxWindowSide, true}}}},
  };
  return commands;
}

// '\r' is among the characters cut, so scripts with Windows line ends read the same. A blank line
// gives an empty string.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Prints limits without the decimals to_string would add to a double: 0 rather than 0.000000. A
// limit with a fraction would be shown cut off.
std::string Bound(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

// Keeps error messages short: a word of 41 bytes is shown as its first 40 and "...".
std::string Script::Excerpt(const std::string& word) {
  constexpr std::size_t Longest = 40;
  return word.size() <= Longest ? word : word.substr(0, Longest) + "...";
}

std::optional<std::vector<ScriptCommand>> Script::Parse(const std::string& source, std::string& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(source);
  std::string raw;
  int lineNumber = 0;
  // Captures lineNumber by reference, so it reports the line being read at the time of the call.
  // Blank and comment lines count too, which keeps the number equal to an editor's.
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, raw)) {
    ++lineNumber;
    std::string line = raw;
    // A '#' starts a comment, except inside the text of tap-text, which may show one.
    std::string head = Trim(line);
    if (head.rfind("tap-text", 0) != 0) {
      // Without a '#', find gives npos and the whole line stays. File names are cut as well: "dump
      // out#1.txt" writes to "out".
      line = line.substr(0, line.find('#'));
    }
    line = Trim(line);
    if (line.empty()) {
      continue;
    }
    const auto space = line.find_first_of(" \t");
    const std::string name = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string{} : Trim(line.substr(space));
    const auto found = Commands().find(name);
    if (found == Commands().end()) {
      return fail("unknown command '" + Excerpt(name) + "'");
    }
    const Syntax& syntax = found->second;
    ScriptCommand command;
    command.kind = syntax.kind;
    command.line = lineNumber;
    if (syntax.takesText) {
      if (rest.empty()) {
        return fail(std::string("expected ") + syntax.usage);
      }
      command.text = rest;
    } else {
      std::istringstream words(rest);
      std::string word;
      std::vector<std::string> written;  // as the script spells them, for the errors
      while (words >> word) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // The whole word must be used up, so "12px" fails, and isfinite turns away "nan" and
        // "inf", which strtod accepts. Exponents are fine: "1e3" is 1000.
        if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) {
          return fail("'" + Excerpt(word) + "' is not a number; expected " + syntax.usage);
        }
        // Surplus numbers are not stored but still counted below, so "wait 1 2" ends in the usage
        // message instead of reading past the ranges.
        if (written.size() < syntax.ranges.size()) {
          const Range& range = syntax.ranges[written.size()];
          if (value < range.min || value > range.max || (range.whole && std::floor(value) != value)) {
            return fail(std::string("bad value: ") + range.name + " is " + Excerpt(word) + ", not " +
                        (range.whole ? "a whole number " : "a number ") + "from " + Bound(range.min) + " to " +
                        Bound(range.max) + "; expected " + syntax.usage);
          }
          // The range was tested on the double. A float holds every whole number only up to
          // 16777216, so a larger limit on a whole number would let rounded values through.
          command.numbers.push_back(static_cast<float>(value));
        }
        written.push_back(word);
      }
      const int count = static_cast<int>(written.size());
      if (count < syntax.minNumbers || count > syntax.maxNumbers) {
        return fail(std::string("expected ") + syntax.usage);
      }
    }
    if (command.kind == ScriptCommand::Kind::Give) {
      // CURRENCY AMOUNT: one word and a whole number.
      std::istringstream words(command.text);
      std::string currency;
      std::string amount;
      std::string extra;
      // `extra` is there only to catch a third word, which makes the line an error.
      words >> currency >> amount >> extra;
      if (currency.empty() || amount.empty() || !extra.empty()) {
        return fail(std::string("expected ") + syntax.usage);
      }
      // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise
      // condemn a good amount.
      errno = 0;
      char* end = nullptr;
      const long long value = std::strtoll(amount.c_str(), &end, 10);
      if (end == amount.c_str() || *end != '\0' || errno == ERANGE || value < -MaxGiveAmount || value > MaxGiveAmount) {
        return fail("bad value: AMOUNT is " + Excerpt(amount) + ", not a whole number from " +
                    std::to_string(-MaxGiveAmount) + " to " + std::to_string(MaxGiveAmount) + "; expected " +
                    syntax.usage);
      }
      // "give coins 50" ends up with text "coins" and amount 50. The amount stays an integer and
      // doesn't pass through the float list; whether the currency exists is not checked here.
      command.text = currency;
      command.amount = value;
    }
    commands.push_back(std::move(command));
  }
  // A script with no commands gives an empty list, not nullopt, so callers can tell it from a
  // failure.
  return commands;
}

}  // namespace Tovrek::Tessary
