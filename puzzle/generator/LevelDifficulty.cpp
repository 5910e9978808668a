#include "puzzle/generator/LevelDifficulty.h"

#include <algorithm>
#include <cmath>

namespace Tovrek::Tessary {

LevelDifficulty::Measure LevelDifficulty::FromSolve(const LevelSolver::Result& solve, int largestPiece) {
  Measure measure;
  measure.nodes = solve.nodes;
  measure.pieces = solve.pieces;
  measure.openCells = solve.openCells;
  measure.largestPiece = largestPiece;
  // Search effort grows exponentially with the real difficulty, so it counts by its logarithm;
  // every extra piece is one more thing to place even when it is forced.
  measure.score = 4.0 * std::log2(1.0 + static_cast<double>(solve.nodes)) + 2.0 * solve.pieces + 0.2 * solve.openCells +
                  0.3 * largestPiece;
  return measure;
}

LevelDifficulty::Measure LevelDifficulty::Of(LevelData& level) {
  const LevelSolver::Result solve = LevelSolver::Solve(level, {.maxSolutions = 2});
  int largest = 0;
  for (const auto& shape : level.Shapes()) {
    largest = std::max(largest, static_cast<int>(shape.cellPositions.size()));
  }
  return FromSolve(solve, largest);
}

}  // namespace Tovrek::Tessary
