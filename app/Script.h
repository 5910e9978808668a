#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tovrek::Tessary {

// One command of a launcher script. Coordinates are in reference units (1080 × 1920), origin at
// the top-left corner, y downwards — the way a person reads a screenshot.
struct ScriptCommand {
  enum class Kind {
    Wait,        // wait SECONDS (game time)
    Frames,      // frames N
    Down,        // down X Y
    Move,        // move X Y
    Up,          // up X Y
    Tap,         // tap X Y
    Drag,        // drag X1 Y1 X2 Y2 [STEPS]
    Pointer,     // pointer ID: the pointer id of the commands that follow
    TapText,     // tap-text TEXT
    Key,         // key NAME
    Pause,       // pause
    Resume,      // resume
    Screenshot,  // screenshot FILE
    Dump,        // dump FILE
    State,       // state
    Quit,        // quit
    Place,       // place INDEX COL ROW: drag piece INDEX so that its anchor lands on that cell
    Give,        // give CURRENCY AMOUNT (a test aid)
    Autoplay,    // autoplay N: play N levels from the pack on screen
    Window,      // window WIDTH HEIGHT: resize the window (or offscreen surface), in pixels
  };
  Kind kind = Kind::Wait;
  int line = 0;
  std::vector<float> numbers;
  std::string text;      // file name, key name, currency id or the text to tap
  long long amount = 0;  // give: the whole number of the currency
};

class Script {
public:
  // Every number a command takes has a range, so that the driver can turn it into a count, an
  // index or a pixel without overflowing, and a typo cannot ask for hours of frames or a
  // drag of a billion steps.
  static constexpr double MaxCoordinate = 10000;  // X and Y: -10000 to 10000 reference units
  static constexpr double MaxWaitSeconds = 3600;
  static constexpr double MaxFrames = 1000000;
  static constexpr double MaxDragSteps = 1000;
  static constexpr double MaxPointerId = 99;    // -1 is the mouse
  static constexpr double MaxPlaceValue = 999;  // piece index, column and row
  static constexpr double MaxAutoplayLevels = 10000;
  static constexpr double MinWindowSide = 64;  // pixels, as --window takes them
  static constexpr double MaxWindowSide = 16384;
  static constexpr long long MaxGiveAmount = 1000000000;  // either way

  // Parses a whole script; on failure returns nullopt and an error naming the line.
  static std::optional<std::vector<ScriptCommand>> Parse(const std::string& source, std::string& error);

  // A word of the script fit to quote in an error: long ones are cut short, so that a line of a
  // few megabytes does not come back whole.
  static std::string Excerpt(const std::string& word);
};

}  // namespace Tovrek::Tessary
