// Any launcher script: the parser never crashes, and every command it accepts has the values
// its kind needs, so the script driver can use them without checking again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

using namespace Tovrek::Tessary;
using Tovrek::Fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto commands = Script::Parse(source, error);
  if (!commands) {
    Check(error.rfind("script line ", 0) == 0);
    return 0;
  }
  using K = ScriptCommand::Kind;
  int previousLine = 0;
  for (const ScriptCommand& command : *commands) {
    Check(command.line > previousLine);
    previousLine = command.line;
    for (float number : command.numbers) {
      Check(std::isfinite(number));
    }
    const std::size_t count = command.numbers.size();
    switch (command.kind) {
      case K::Wait:
        Check(count == 1 && command.numbers[0] >= 0);
        break;
      case K::Frames:
      case K::Pointer:
      case K::Autoplay:
        Check(count == 1 && std::floor(command.numbers[0]) == command.numbers[0]);
        break;
      case K::Down:
      case K::Move:
      case K::Up:
      case K::Tap:
        Check(count == 2);
        break;
      case K::Drag:
        Check(count == 4 || (count == 5 && command.numbers[4] >= 1));
        break;
      case K::Place:
        Check(count == 3 && command.numbers[0] >= 0);
        break;
      case K::TapText:
      case K::Key:
      case K::Screenshot:
      case K::Dump:
        Check(!command.text.empty() && count == 0);
        break;
      case K::Give:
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
