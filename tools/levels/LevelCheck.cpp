/*
 * Examines one level in stages and gathers the findings in a report. A level that did not parse
 * ends the check at once; otherwise the cells are counted for the summary, the type and pieces are
 * examined, and the solver runs last, if asked for. Errors found on the way keep the solver from
 * running, warnings do not.
 */
#include "LevelCheck.h"

#include "puzzle/LevelGeometry.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {
namespace {

const char* TypeName(LevelData::LevelType type) {
  switch (type) {
    case LevelData::LevelType::Square:
      return "square";
    case LevelData::LevelType::Triangle:
      return "triangle";
    case LevelData::LevelType::Hexagon:
      return "hexagon";
  }
  return "unknown";
}

}  // namespace

LevelReport LevelCheck::Check(LevelData& level, bool solve) {
  LevelReport report;
  const auto& shapes = level.Shapes();
  // The early return leaves the summary empty, and a parser that gave no reason still yields one
  // error, so the failure cannot pass as a good level.
  if (!level.IsLevelFileParsed()) {
    report.errors.push_back(level.ParseError().empty() ? "cannot be read" : level.ParseError());
    return report;
  }
  int open = 0;
  int block = 0;
  int blank = 0;
  for (const auto& row : level.GridCellTypes()) {
    for (LevelData::CellType cell : row) {
      open += cell == LevelData::CellType::Normal;
      block += cell == LevelData::CellType::Block;
      blank += cell == LevelData::CellType::Blank;
    }
  }
  const int type = static_cast<int>(level.Type());
  report.summary = std::string(TypeName(level.Type())) + ", " + (level.IsVertHexagons() ? "vertical" : "horizontal") +
                   ", " + std::to_string(level.YCells()) + " x " + std::to_string(level.XCells()) + ", open " +
                   std::to_string(open) + ", block " + std::to_string(block) + ", blank " + std::to_string(blank) +
                   ", pieces " + std::to_string(shapes.size());
  if (type < 0 || type > 2) {
    report.errors.push_back("level type " + std::to_string(type) + " is not 0, 1 or 2: the board cannot draw it");
  }
  if (shapes.empty()) {
    report.errors.push_back("the level has no pieces");
  }
  // The connection test depends on the cell shape, so it is skipped for a type outside 0 to 2,
  // which is already an error.
  if (type >= 0 && type <= 2) {
    for (const auto& shape : shapes) {
      if (!LevelGeometry::IsConnected(level.Type(), level.IsVertHexagons(), shape.cellPositions)) {
        report.warnings.push_back("piece " + std::to_string(shape.index) + " (anchor " + shape.Anchor().ToString() +
                                  ") falls apart into separate parts");
      }
    }
  }
  if (solve && report.errors.empty()) {
    // Two solutions are enough to know; swaps of identical pieces count once, as on the board.
    const LevelSolver::Result result = LevelSolver::Solve(level);
    // When the solver fails, the count stays unset, which callers can tell apart from a count of
    // 0.
    if (result.ok) {
      report.solutions = result.solutions;
      report.solutionsComplete = result.complete;
    }
    if (!result.ok) {
      report.errors.push_back("cannot be solved: " + result.error);
    } else if (result.solutions == 0) {
      // Only a complete count of exactly 1 passes. A count of 1 that stopped early is reported as
      // "1 or more", since a second solution has not been ruled out.
      report.errors.push_back("has no solution as the player sees it; a level must have exactly one");
    } else if (result.solutions > 1 || !result.complete) {
      report.errors.push_back("has " + std::to_string(result.solutions) + (result.complete ? "" : " or more") +
                              " solutions as the player sees them; a level must have exactly one");
    }
  }
  return report;
}

}  // namespace Tovrek::Tessary
