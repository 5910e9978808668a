#include "puzzle/generator/LevelDifficulty.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovrek::Tessary {
namespace {

// Where each band starts, chosen on the shipped boards: two or three pieces on a handful of
// cells are tutorials; a board with a few wrong turns among six pieces is medium; one where the
// solver backs out of hundreds of branches is hard.
constexpr std::array<double, 5> BandStarts = {0, 16, 32, 48, 66};
constexpr std::array<const char*, 5> BandNames = {"tutorial", "easy", "medium", "hard", "expert"};

}  // namespace

LevelDifficulty::Measure LevelDifficulty::FromSolve(const LevelSolver::Result& solve, int largestPiece, int twins) {
  Measure measure;
  measure.nodes = solve.nodes;
  measure.pieces = solve.pieces;
  measure.twins = twins;
  measure.openCells = solve.openCells;
  measure.largestPiece = largestPiece;
  const auto wrongTurns = static_cast<double>(std::max<std::int64_t>(0, solve.nodes - solve.pieces));
  const int decisions = std::max(0, solve.pieces - twins);
  measure.score = 4.0 * std::log2(1.0 + wrongTurns) + 2.5 * decisions + 0.15 * solve.openCells;
  return measure;
}

LevelDifficulty::Measure LevelDifficulty::FromSolve(LevelData& level, const LevelSolver::Result& solve) {
  int largest = 0;
  for (const auto& shape : level.Shapes()) {
    largest = std::max(largest, static_cast<int>(shape.cellPositions.size()));
  }
  int twins = 0;
  for (const auto& group : LevelSolver::IdenticalPieceGroups(level)) {
    twins += static_cast<int>(group.size()) - 1;
  }
  return FromSolve(solve, largest, twins);
}

LevelDifficulty::Measure LevelDifficulty::Of(LevelData& level) {
  const LevelSolver::Result solve = LevelSolver::Solve(level, {.maxSolutions = 2});
  return FromSolve(level, solve);
}

LevelDifficulty::Band LevelDifficulty::BandOf(double score) {
  std::size_t band = 0;
  while (band + 1 < BandStarts.size() && score >= BandStarts[band + 1]) {
    ++band;
  }
  return static_cast<Band>(band);
}

const char* LevelDifficulty::BandName(Band band) { return BandNames[static_cast<std::size_t>(band)]; }

double LevelDifficulty::BandStart(Band band) { return BandStarts[static_cast<std::size_t>(band)]; }

}  // namespace Tovrek::Tessary
