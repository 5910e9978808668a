#pragma once

#include <cstdint>
#include <string>

#include "puzzle/LevelData.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {

// How hard a level is, measured rather than guessed. Three things make a board hard for a
// player, and each has a measure:
//  - wrong turns: the solver's search nodes beyond the one straight path that places every
//    piece (the dead ends it had to back out of, and the proof that no other picture fits),
//    counted by their logarithm because effort grows exponentially with real difficulty;
//  - decisions: every piece is one more thing to place, but a twin of a piece already placed
//    is no new decision (either one fits the same spots);
//  - reading the board: every open cell is one more cell to look at.
// The score runs from about 10 (two pieces on six cells) to about 100 (the hardest master
// boards); the bands below name its ranges for pack design.
class LevelDifficulty {
public:
  struct Measure {
    double score = 0;
    std::int64_t nodes = 0;
    int pieces = 0;
    int twins = 0;  // pieces that have the shape of an earlier piece
    int openCells = 0;
    int largestPiece = 0;
  };

  enum class Band { Tutorial, Easy, Medium, Hard, Expert };

  static Measure Of(LevelData& level);
  static Measure FromSolve(const LevelSolver::Result& solve, int largestPiece, int twins);
  // Twins and the largest piece of a level, read from its pieces.
  static Measure FromSolve(LevelData& level, const LevelSolver::Result& solve);

  static Band BandOf(double score);
  static const char* BandName(Band band);
  // The lowest score of a band (Tutorial: 0).
  static double BandStart(Band band);
};

}  // namespace Tovrek::Tessary
