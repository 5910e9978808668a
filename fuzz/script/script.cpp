// Any launcher script: the parser never crashes, and every command it accepts has the values
// its kind needs, each inside the range the README gives, so that the script driver can turn
// them into counts, indexes and pixels without checking again. An error quotes the script cut
// short.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

using namespace Tovrek::Tessary;
using Tovrek::Fuzz::Check;

namespace {

// 3.0 passes and 3.5 does not. An infinity equals its own floor and would pass, which is why the
// finite check comes before the switch.
bool Whole(float value) { return std::floor(value) == value; }

// Both ends count as inside. NaN fails both comparisons, so it is refused.
bool Within(float value, float min, float max) { return value >= min && value <= max; }

// The positions index the list unchecked, so callers test the count first and let && stop before
// this call when the list is too short.
bool Coordinates(const std::vector<float>& numbers, std::initializer_list<std::size_t> positions) {
  for (std::size_t i : positions) {
    if (!Within(numbers[i], -10000, 10000)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto commands = Script::Parse(source, error);
  if (!commands) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    Check(error.rfind("script line ", 0) == 0);
    Check(error.size() < 400);
    return 0;
  }
  using K = ScriptCommand::Kind;
  int previousLine = 0;
  for (const ScriptCommand& command : *commands) {
    // Starting from 0, lines must be at least 1 and strictly rise, so two commands can't share a
    // line: 1, 2, 5 passes and 2, 2 fails. Gaps are allowed.
    Check(command.line > previousLine);
    previousLine = command.line;
    for (float number : command.numbers) {
      Check(std::isfinite(number));
    }
    const auto& n = command.numbers;
    const std::size_t count = n.size();
    switch (command.kind) {
      case K::Wait:
        Check(count == 1 && Within(n[0], 0, 3600));
        break;
      case K::Frames:
        Check(count == 1 && Whole(n[0]) && Within(n[0], 0, 1000000));
        break;
      case K::Pointer:
        Check(count == 1 && Whole(n[0]) && Within(n[0], -1, 99));
        break;
      case K::Autoplay:
        Check(count == 1 && Whole(n[0]) && Within(n[0], 1, 10000));
        break;
      case K::Down:
      case K::Move:
      case K::Up:
      case K::Tap:
        Check(count == 2 && Coordinates(n, {0, 1}));
        break;
      case K::Drag:
        // The fifth number is optional; when present it must be whole and from 1 to 1000. Either
        // count guarantees the four coordinates read at the end.
        Check((count == 4 || (count == 5 && Whole(n[4]) && Within(n[4], 1, 1000))) && Coordinates(n, {0, 1, 2, 3}));
        break;
      case K::Window:
        Check(count == 2 && Whole(n[0]) && Whole(n[1]) && Within(n[0], 64, 16384) && Within(n[1], 64, 16384));
        break;
      case K::Place:
        Check(count == 3);
        for (float value : n) {
          Check(Whole(value) && Within(value, 0, 999));
        }
        break;
      case K::TapText:
      case K::Key:
      case K::Screenshot:
      case K::Dump:
        Check(!command.text.empty() && count == 0);
        break;
      case K::Give:
        // The value is read from amount instead of the float list, and both limits are inclusive.
        Check(!command.text.empty() && command.amount >= -1000000000 && command.amount <= 1000000000);
        break;
      case K::Pause:
      case K::Resume:
      case K::State:
      case K::Quit:
        Check(count == 0);
        break;
    }
  }
  return 0;
}
