#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/solver/PiecePlacement.h"

namespace Tovrek::Tessary {

// Counts the ways to solve a level: every open cell covered exactly once, every piece used
// once, each piece placed by the board's own rule (PiecePlacement).
//
// Two pieces of the same shape look alike on the board, so swapping them does not give the
// player a new solution. With foldIdenticalPieces (the default) such swaps are counted once:
// the pieces of one shape must take their places in a fixed order, which also keeps the
// search from exploring the same picture several times.
class LevelSolver {
public:
  struct Options {
    std::int64_t maxSolutions = 2;  // stop after this many (0: count all)
    bool foldIdenticalPieces = true;
    bool fixedOrder = false;    // fill the first empty cell, no look-ahead (ExactCover::SetFixedOrder)
    std::int64_t maxNodes = 0;  // give up (complete = false) after this many nodes; 0: never
  };

  struct Result {
    bool ok = false;  // false when the level could not be read; see error
    std::string error;
    std::int64_t solutions = 0;
    std::int64_t nodes = 0;  // search nodes (rows tried)
    bool complete = true;    // false when counting stopped at maxSolutions
    int pieces = 0;
    int openCells = 0;
    int placements = 0;        // legal placements over all pieces
    int identicalGroups = 0;   // shapes that more than one piece has
    bool swapsFolded = false;  // identical pieces were counted once per picture
    // The first solution found: the grid cell under each piece's anchor, by piece index.
    std::vector<CellPos> firstSolution;
  };

  static Result Solve(LevelData& level, const Options& options);
  static Result Solve(LevelData& level) { return Solve(level, Options{}); }

  // Groups of piece indices whose shapes are the same (same placements on this grid), in
  // order of their first piece; pieces without a twin are left out.
  static std::vector<std::vector<int>> IdenticalPieceGroups(LevelData& level);
};

}  // namespace Tovrek::Tessary
