#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {

// Makes levels by cutting the open cells of a grid into connected pieces (connected in the
// grid's own geometry) and writing that cut as the level file's solution. With `unique` the
// cut is redrawn until the solver finds exactly one solution as the player sees it, because a
// level with one answer is one the player can reason towards rather than stumble on.
class PuzzleGenerator {
public:
  struct Options {
    LevelData::LevelType type = LevelData::LevelType::Square;
    bool isVertHexagons = true;
    int rows = 4;
    int cols = 4;
    int pieces = 3;
    int minSize = 1;
    int maxSize = 0;  // 0: no upper limit
    int blocks = 0;   // open cells turned into blocks, never cutting the grid in two
    std::string shape = "rect";
    std::uint32_t seed = 1;
    bool unique = false;
    int maxTries = 500;
    // When the outline and the blocks leave too few or too many cells for `pieces` pieces of the
    // allowed sizes, use the nearest piece count that fits instead of failing (pack ramps).
    bool fitPieceCount = false;
  };

  struct Result {
    bool ok = false;
    std::string error;
    std::string text;           // the level file
    int tries = 0;              // cuts drawn, the last one being the result
    LevelSolver::Result solve;  // the solver's verdict on the result (up to 2 solutions)
  };

  static Result Generate(const Options& options);

  // The level file for a grid of cell codes (0 blank, 1 block, piece numbers from 2), with a
  // timestamp that is a digest of everything after it, so that any change of the level
  // changes its timestamp and old saved placements are dropped.
  static std::string LevelFileText(LevelData::LevelType type, bool isVertHexagons,
                                   const std::vector<std::vector<int>>& codes);
  static std::string ContentStamp(const std::string& body);

  // Whether the solver's first solution puts every piece where the file says (pieces of one
  // shape may trade places).
  static bool IsIntendedSolution(LevelData& level, const LevelSolver::Result& solve);
};

}  // namespace Tovrek::Tessary
