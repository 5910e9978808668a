/*
 * Finds where a piece can lie by trying each grid cell as the landing place of its anchor.
 * AllPlacements drops targets the anchor may not take, lets MapShape translate the shape's cells,
 * and keeps the outcome when every cell is Normal. LevelSolver turns each placement kept into one
 * exact cover row.
 */
#include "puzzle/solver/PiecePlacement.h"

#include <cstdlib>

namespace Tovrek::Tessary {
namespace {

// Comparing with 0 also works for negative values: -3 % 2 is -1, not 1.
bool IsOdd(int value) { return value % 2 != 0; }

}  // namespace

std::optional<std::vector<CellPos>> PiecePlacement::MapShape(LevelData& level, const LevelData::Shape& shape,
                                                             CellPos reference, CellPos target) {
  const bool hexagon = level.Type() == LevelData::LevelType::Hexagon;
  const bool vertical = level.IsVertHexagons();
  // An odd move changes which rows (columns) are the shifted ones; without the correction a
  // piece would shear as it moves.
  const bool correct =
      hexagon && (vertical ? IsOdd(reference.y) != IsOdd(target.y) : IsOdd(reference.x) != IsOdd(target.x));
  std::vector<CellPos> cells;
  cells.reserve(shape.cellPositions.size());
  for (const CellPos& cell : shape.cellPositions) {
    const int dx = cell.x - reference.x;
    const int dy = cell.y - reference.y;
    CellPos moved{target.x + dx, target.y + dy};
    if (correct) {
      // Rows an even distance away share the reference's parity and need no correction. Example:
      // reference (2,1), cell (2,2), target (2,4) gives (2,5), then (1,5).
      if (vertical && IsOdd(std::abs(dy))) {
        moved.x += IsOdd(reference.y) ? -1 : 1;
      } else if (!vertical && IsOdd(std::abs(dx))) {
        moved.y += IsOdd(reference.x) ? -1 : 1;
      }
    }
    // Tested after the correction, which can itself push a cell from x = 0 to -1.
    if (moved.x < 0 || moved.y < 0 || moved.x >= level.XCells() || moved.y >= level.YCells()) {
      return std::nullopt;
    }
    cells.push_back(moved);
  }
  return cells;
}

bool PiecePlacement::AnchorMayLandOn(LevelData& level, const LevelData::Shape& shape, CellPos target) {
  if (level.Type() != LevelData::LevelType::Triangle) {
    return true;
  }
  // Parity alternates between side-by-side cells: target (2,3) sums to 5, so only a flipped anchor
  // lands there.
  return IsOdd(target.x + target.y) == shape.IsAnchorFlipped();
}

std::vector<PiecePlacement::Placement> PiecePlacement::AllPlacements(LevelData& level, int pieceIndex) {
  std::vector<Placement> placements;
  const auto& shapes = level.Shapes();
  if (pieceIndex < 0 || pieceIndex >= static_cast<int>(shapes.size())) {
    return placements;
  }
  const LevelData::Shape& shape = shapes[static_cast<std::size_t>(pieceIndex)];
  // Without this, a shape with no cells would pass the fit loop at every target.
  if (shape.cellPositions.empty()) {
    return placements;
  }
  const auto& grid = level.GridCellTypes();
  for (int y = 0; y < level.YCells(); ++y) {
    for (int x = 0; x < level.XCells(); ++x) {
      const CellPos target{x, y};
      if (!AnchorMayLandOn(level, shape, target)) {
        continue;
      }
      auto cells = MapShape(level, shape, shape.Anchor(), target);
      if (!cells) {
        continue;
      }
      bool fits = true;
      for (const CellPos& cell : *cells) {
        if (grid[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] != LevelData::CellType::Normal) {
          fits = false;
          break;
        }
      }
      if (fits) {
        placements.push_back({pieceIndex, target, std::move(*cells)});
      }
    }
  }
  return placements;
}

}  // namespace Tovrek::Tessary
