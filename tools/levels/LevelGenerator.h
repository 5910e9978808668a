#pragma once

#include <cstdint>
#include <string>

#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// Makes a level by cutting a grid into pieces: a few seed cells grow, smallest piece first, into
// random neighbouring cells until every open cell belongs to one. The file stores that cut as
// the solution, so every level made this way is solvable.
struct LevelRecipe {
  LevelData::LevelType type = LevelData::LevelType::Square;
  bool isVertHexagons = true;
  int rows = 4;
  int columns = 4;
  int pieces = 4;
  int blocks = 0;  // open cells turned into blocks, never cutting the grid in two
  int minPieceSize = 2;
  std::uint32_t seed = 1;
  std::string timestamp;
};

class LevelGenerator {
public:
  // The level file's text, or "" with `error` set when the recipe cannot be met.
  static std::string Generate(const LevelRecipe& recipe, std::string& error);
};

}  // namespace Tovrek::Tessary
