#pragma once

#include <optional>
#include <vector>

#include "board/BoardGeometry.h"
#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// Which piece covers each cell of the grid and where each piece lies, kept as one value so that
// the cells and the pieces can never disagree. It says the same as the level's saved state: the
// board builds it from the saved positions and every accepted drop changes both alike.
class BoardOccupancy {
public:
  // Blank cells, and cells the board could not draw, are no part of the grid.
  enum class CellKind { None, Open, Block };

  // A piece's cell lying on a grid cell.
  struct Cover {
    int piece = -1;
    CellPos pieceCell;  // the piece's own cell, in solution coordinates
  };

  BoardOccupancy() = default;
  // An empty grid of `cells` (rows first) with room for `pieceCount` pieces.
  BoardOccupancy(const BoardGeometry& geometry, std::vector<std::vector<CellKind>> cells, int pieceCount);

  // The grid cells under the piece when its cell `referenceCell` (in solution coordinates) lies
  // on `gridCell`, in the order of the piece's cells; an entry is none where that cell is no part
  // of the grid. None when any of them falls off the grid.
  std::optional<std::vector<std::optional<CellPos>>> CellsUnder(const LevelData::Shape& shape, CellPos referenceCell,
                                                                CellPos gridCell) const;
  // Whether the piece, its anchor on `gridCell`, covers only open cells no other piece covers.
  // Hints mark no cells, so a piece may always go where a hint is shown.
  bool Fits(const LevelData::Shape& shape, CellPos gridCell) const;
  // Lays the piece with its anchor on `gridCell`; the caller has checked that it fits.
  void Place(const LevelData::Shape& shape, CellPos gridCell);
  // Takes the piece off the grid; the cells it covered, which are free again.
  std::vector<CellPos> Lift(int piece);

  bool IsOpen(CellPos cell) const { return KindAt(cell) == CellKind::Open; }
  bool IsFree(CellPos cell) const { return IsOpen(cell) && CoverAt(cell) == nullptr; }
  // What lies on the cell; null for a bare cell or a place outside the grid.
  const Cover* CoverAt(CellPos cell) const;
  bool IsOnGrid(int piece) const { return PlaceOf(piece).has_value(); }
  // The cell under the piece's anchor, none while it is in the tray.
  std::optional<CellPos> PlaceOf(int piece) const;
  // Where each piece lies, by piece index, as the level's saved state keeps it.
  const std::vector<std::optional<CellPos>>& PlacedCellPositions() const { return placed; }

private:
  CellKind KindAt(CellPos cell) const;
  bool IsOnBoard(CellPos cell) const;

  const BoardGeometry* geometry = nullptr;
  std::vector<std::vector<CellKind>> kinds;
  std::vector<std::vector<std::optional<Cover>>> covers;
  std::vector<std::optional<CellPos>> placed;
};

}  // namespace Tovrek::Tessary
