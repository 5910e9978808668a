/*
 * Keeps two views of the same placements: covers, cell by cell, and placed, by piece index. Place
 * and Lift change both together. CellsUnder turns a piece and a target cell into grid cells; Fits
 * tests them, while Place writes them without testing again, so Fits has to come first.
 */
#include "board/BoardOccupancy.h"

#include <algorithm>
#include <utility>

namespace Tovrek::Tessary {

// The geometry is kept by address and must outlive this object. A negative pieceCount counts as 0,
// since cast directly it would become a huge size.
BoardOccupancy::BoardOccupancy(const BoardGeometry& geometry_, std::vector<std::vector<CellKind>> cells, int pieceCount)
    : geometry(&geometry_), kinds(std::move(cells)), placed(static_cast<std::size_t>(std::max(pieceCount, 0))) {
  covers.reserve(kinds.size());
  for (const auto& row : kinds) {
    covers.emplace_back(row.size());
  }
}

bool BoardOccupancy::IsOnBoard(CellPos cell) const {
  // Each row is measured by its own length, so rows may differ.
  return cell.x >= 0 && cell.y >= 0 && static_cast<std::size_t>(cell.y) < kinds.size() &&
         static_cast<std::size_t>(cell.x) < kinds[static_cast<std::size_t>(cell.y)].size();
}

BoardOccupancy::CellKind BoardOccupancy::KindAt(CellPos cell) const {
  return IsOnBoard(cell) ? kinds[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] : CellKind::None;
}

const BoardOccupancy::Cover* BoardOccupancy::CoverAt(CellPos cell) const {
  if (!IsOnBoard(cell)) {
    return nullptr;
  }
  const auto& cover = covers[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)];
  // Points into covers, so it must not be used once the cell is lifted.
  return cover ? &*cover : nullptr;
}

std::optional<CellPos> BoardOccupancy::PlaceOf(int piece) const {
  if (piece < 0 || static_cast<std::size_t>(piece) >= placed.size()) {
    return std::nullopt;
  }
  return placed[static_cast<std::size_t>(piece)];
}

std::optional<std::vector<std::optional<CellPos>>> BoardOccupancy::CellsUnder(const LevelData::Shape& shape,
                                                                              CellPos referenceCell,
                                                                              CellPos gridCell) const {
  if (geometry == nullptr) {
    return std::nullopt;
  }
  std::vector<std::optional<CellPos>> cells;
  cells.reserve(shape.cellPositions.size());
  for (const CellPos& cell : shape.cellPositions) {
    const CellPos target = geometry->CellUnder(cell, referenceCell, gridCell);
    if (!IsOnBoard(target)) {
      return std::nullopt;
    }
    // A blank cell still gets an entry, so entry i belongs to cellPositions[i]; Place relies on
    // that pairing.
    cells.push_back(KindAt(target) == CellKind::None ? std::nullopt : std::optional<CellPos>(target));
  }
  return cells;
}

bool BoardOccupancy::Fits(const LevelData::Shape& shape, CellPos gridCell) const {
  const auto cells = CellsUnder(shape, shape.Anchor(), gridCell);
  return cells && std::all_of(cells->begin(), cells->end(),
                              [this](const std::optional<CellPos>& cell) { return cell && IsFree(*cell); });
}

// Old covers are not cleared here, so a piece already on the grid must be lifted before it is
// placed elsewhere.
void BoardOccupancy::Place(const LevelData::Shape& shape, CellPos gridCell) {
  if (shape.index < 0 || static_cast<std::size_t>(shape.index) >= placed.size()) {
    return;
  }
  if (const auto cells = CellsUnder(shape, shape.Anchor(), gridCell)) {
    for (std::size_t i = 0; i < cells->size(); ++i) {
      if (const auto& cell = (*cells)[i]) {
        covers[static_cast<std::size_t>(cell->y)][static_cast<std::size_t>(cell->x)] =
            Cover{shape.index, shape.cellPositions[i]};
      }
    }
  }
  placed[static_cast<std::size_t>(shape.index)] = gridCell;
}

// Searches the whole grid by piece index, so no shape is needed. The freed cells come row by row,
// not in the piece's own order: (1,0) comes before (0,1). A piece in the tray gives an empty list.
std::vector<CellPos> BoardOccupancy::Lift(int piece) {
  std::vector<CellPos> freed;
  for (std::size_t y = 0; y < covers.size(); ++y) {
    for (std::size_t x = 0; x < covers[y].size(); ++x) {
      if (covers[y][x] && covers[y][x]->piece == piece) {
        covers[y][x].reset();
        freed.emplace_back(static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
  if (piece >= 0 && static_cast<std::size_t>(piece) < placed.size()) {
    placed[static_cast<std::size_t>(piece)].reset();
  }
  return freed;
}

}  // namespace Tovrek::Tessary
