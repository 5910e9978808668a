#pragma once

#include <optional>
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
  // The solve's count as the player sees it, when the level was solved; `solutionsComplete` is
  // false when counting stopped early (two are enough to know a level is wrong).
  std::optional<long long> solutions;
  bool solutionsComplete = false;
};

class LevelCheck {
public:
  // With `solve`, a level that the player could finish in more than one way (or in none) is an
  // error too: the game promises exactly one solution, as the player sees it.
  static LevelReport Check(LevelData& level, bool solve);
};

}  // namespace Tovrek::Tessary
