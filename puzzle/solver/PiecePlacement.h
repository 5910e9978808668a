#pragma once

#include <optional>
#include <vector>

#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// Where a piece can go, by the same rule the board applies when the player lets go of it:
// the piece only moves by translation; in a triangle level its anchor lands only on a triangle
// of its own orientation; in a hexagon level a move by an odd number of rows (vertical) or
// columns (horizontal) shifts the cells of odd-distance rows (columns) so that the piece keeps
// its shape; no cell may leave the grid, lie on a blank or block cell.
class PiecePlacement {
public:
  struct Placement {
    int piece = 0;               // index of the piece in the level
    CellPos anchorCell;          // the grid cell under the piece's anchor
    std::vector<CellPos> cells;  // the covered cells, in the order of the piece's cells
  };

  // The cells the piece covers when its cell `reference` (solution coordinates) lies on grid
  // cell `target`; none when a cell would fall outside the grid. Blank and block cells are not
  // checked here.
  static std::optional<std::vector<CellPos>> MapShape(LevelData& level, const LevelData::Shape& shape,
                                                      CellPos reference, CellPos target);

  // Whether the anchor of `shape` may land on `target` at all (the triangle orientation rule).
  static bool AnchorMayLandOn(LevelData& level, const LevelData::Shape& shape, CellPos target);

  // Every legal placement of the piece on the empty grid, anchor cells in row-by-row order.
  static std::vector<Placement> AllPlacements(LevelData& level, int pieceIndex);
};

}  // namespace Tovrek::Tessary
