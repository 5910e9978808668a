#include "app/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

namespace Tovrek::Tessary {
namespace {

struct Syntax {
  ScriptCommand::Kind kind;
  int minNumbers;
  int maxNumbers;
  bool takesText;  // the rest of the line is one text argument
  const char* usage;
};

const std::unordered_map<std::string, Syntax>& Commands() {
  using K = ScriptCommand::Kind;
  static const std::unordered_map<std::string, Syntax> commands{
      {"wait", {K::Wait, 1, 1, false, "wait SECONDS"}},
      {"frames", {K::Frames, 1, 1, false, "frames N"}},
      {"down", {K::Down, 2, 2, false, "down X Y"}},
      {"move", {K::Move, 2, 2, false, "move X Y"}},
      {"up", {K::Up, 2, 2, false, "up X Y"}},
      {"tap", {K::Tap, 2, 2, false, "tap X Y"}},
      {"drag", {K::Drag, 4, 5, false, "drag X1 Y1 X2 Y2 [STEPS]"}},
      {"pointer", {K::Pointer, 1, 1, false, "pointer ID"}},
      {"tap-text", {K::TapText, 0, 0, true, "tap-text TEXT"}},
      {"key", {K::Key, 0, 0, true, "key NAME"}},
      {"pause", {K::Pause, 0, 0, false, "pause"}},
      {"resume", {K::Resume, 0, 0, false, "resume"}},
      {"screenshot", {K::Screenshot, 0, 0, true, "screenshot FILE"}},
      {"dump", {K::Dump, 0, 0, true, "dump FILE"}},
      {"state", {K::State, 0, 0, false, "state"}},
      {"quit", {K::Quit, 0, 0, false, "quit"}},
      {"place", {K::Place, 3, 3, false, "place INDEX COL ROW"}},
      {"give", {K::Give, 0, 0, true, "give CURRENCY AMOUNT"}},
      {"autoplay", {K::Autoplay, 1, 1, false, "autoplay N"}},
  };
  return commands;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsWhole(float value) { return std::floor(value) == value; }

}  // namespace

std::optional<std::vector<ScriptCommand>> Script::Parse(const std::string& source, std::string& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(source);
  std::string raw;
  int lineNumber = 0;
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
      return fail("unknown command '" + name + "'");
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
      while (words >> word) {
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) {
          return fail("'" + word + "' is not a number; expected " + syntax.usage);
        }
        command.numbers.push_back(value);
      }
      const int count = static_cast<int>(command.numbers.size());
      if (count < syntax.minNumbers || count > syntax.maxNumbers) {
        return fail(std::string("expected ") + syntax.usage);
      }
    }
    using K = ScriptCommand::Kind;
    const auto& n = command.numbers;
    if ((command.kind == K::Wait && n[0] < 0) || (command.kind == K::Frames && (n[0] < 0 || !IsWhole(n[0]))) ||
        (command.kind == K::Pointer && !IsWhole(n[0])) ||
        (command.kind == K::Place && (!IsWhole(n[0]) || !IsWhole(n[1]) || !IsWhole(n[2]) || n[0] < 0)) ||
        (command.kind == K::Autoplay && (!IsWhole(n[0]) || n[0] < 1)) ||
        (command.kind == K::Drag && n.size() == 5 && (n[4] < 1 || !IsWhole(n[4])))) {
      return fail(std::string("bad value; expected ") + syntax.usage);
    }
    if (command.kind == K::Give) {
      // CURRENCY AMOUNT: one word and a whole number.
      std::istringstream words(command.text);
      std::string currency;
      std::string amount;
      std::string extra;
      words >> currency >> amount >> extra;
      char* end = nullptr;
      const long value = std::strtol(amount.c_str(), &end, 10);
      if (currency.empty() || amount.empty() || *end != '\0' || !extra.empty() || value < -1000000000 ||
          value > 1000000000) {
        return fail(std::string("expected ") + syntax.usage);
      }
      command.text = currency;
      command.amount = value;
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace Tovrek::Tessary
