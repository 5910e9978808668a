#pragma once

#include <string>
#include <vector>

#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// What an author needs to know about one level file: its summary, and what the game would trip
// over (errors) or a player would find odd (warnings).
struct LevelReport {
  std::string summary;  // type, orientation, size, cell counts, pieces; "" when it did not parse
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

class LevelCheck {
public:
  static LevelReport Check(LevelData& level);
};

}  // namespace Tovrek::Tessary
