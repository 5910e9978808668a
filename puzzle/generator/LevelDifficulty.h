#pragma once

#include <cstdint>

#include "puzzle/LevelData.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {

// How hard a level is, measured rather than guessed: the solver's effort to find the solution
// and prove it is the only one (counting as the player sees it), and how many pieces there
// are to fit and how many cells to fill. Only used to order the levels of a pack, so the scale
// has no meaning of its own beyond "higher is harder".
class LevelDifficulty {
public:
  struct Measure {
    double score = 0;
    std::int64_t nodes = 0;
    int pieces = 0;
    int openCells = 0;
    int largestPiece = 0;
  };

  static Measure Of(LevelData& level);
  static Measure FromSolve(const LevelSolver::Result& solve, int largestPiece);
};

}  // namespace Tovrek::Tessary
