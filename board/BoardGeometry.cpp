/*
 * Converts between cells and layout units for square, triangle and hexagon boards. Of picks the
 * shared geometry for a level; its TileSize yields a tile size for the region, which CellPosition
 * and LayOutPiece take to place tiles on the grid and within a piece. Grid positions are measured
 * from cell (0, 0), piece positions from the piece's centre. Cell rows count downwards while y
 * grows upwards, hence the negated y terms. CellUnder tells where a piece's cell lands when its
 * reference cell is put on a given grid cell.
 */
#include "board/BoardGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace Tovrek::Tessary {

using Engine::Vec2;

namespace {

// Single precision, written out so that every platform lays the grid out to the same units.
constexpr float HalfSqrt3 = 0.8660254f;
// The inverse of HalfSqrt3, for getting the longer side from the shorter one.
constexpr float TwoOverSqrt3 = 1.1547005f;
constexpr float FourThirds = 1.3333334f;

// Compares with 0 rather than 1 because the remainder of a negative odd number is -1 in C++.
bool IsOdd(int value) { return value % 2 != 0; }

// Piece tiles are placed from the corner of the piece's bounds, in units of cells.
CellPos InPiece(const LevelData::Shape& shape, CellPos cell) {
  // With bounds starting at (4, 2), solution cell (5, 2) becomes (1, 0).
  return {cell.x - shape.bounds.x, cell.y - shape.bounds.y};
}

}  // namespace

// The geometries are function-local statics shared by all levels, so callers must not delete the
// result. It is null for a type outside the three cases.
const BoardGeometry* BoardGeometry::Of(LevelData& level) {
  static const SquareGeometry square;
  static const TriangleGeometry triangle;
  static const HexagonGeometry verticalHexagon(true);
  static const HexagonGeometry horizontalHexagon(false);
  switch (level.Type()) {
    case LevelData::LevelType::Square:
      return &square;
    case LevelData::LevelType::Triangle:
      return &triangle;
    case LevelData::LevelType::Hexagon:
      return level.IsVertHexagons() ? &verticalHexagon : &horizontalHexagon;
  }
  return nullptr;
}

// A plain shift: with reference (2, 3) put on (5, 1), cell (3, 3) lands on (6, 1). The result is
// not checked against the grid's edges.
CellPos BoardGeometry::CellUnder(CellPos cell, CellPos referenceCell, CellPos gridCell) const {
  return {gridCell.x + cell.x - referenceCell.x, gridCell.y + cell.y - referenceCell.y};
}

// ---- Squares ----

Vec2 SquareGeometry::TileSize(Vec2 region, float maxCellSize, int columns, int rows) const {
  // The tightest limit wins: 10 x 10 cells in 500 x 800 with a maximum of 60 give min(60, 50, 80)
  // = 50.
  const float s = std::min({maxCellSize, region.x / static_cast<float>(columns), region.y / static_cast<float>(rows)});
  return {s, s};
}

Vec2 SquareGeometry::CellPosition(CellPos cell, Vec2 tileSize) const {
  return {tileSize.x * static_cast<float>(cell.x), -tileSize.y * static_cast<float>(cell.y)};
}

BoardGeometry::PieceLayout SquareGeometry::LayOutPiece(const LevelData::Shape& shape, Vec2 tileSize) const {
  PieceLayout layout;
  layout.size = {tileSize.x * static_cast<float>(shape.bounds.width),
                 tileSize.y * static_cast<float>(shape.bounds.height)};
  for (const CellPos& solutionCell : shape.cellPositions) {
    const CellPos cell = InPiece(shape, solutionCell);
    // Tile centres relative to the piece's centre: two columns of 50 make a size of 100 and
    // centres at -25 and 25.
    layout.tilePositions.push_back({-layout.size.x / 2 + tileSize.x / 2 + tileSize.x * static_cast<float>(cell.x),
                                    layout.size.y / 2 - tileSize.y / 2 - tileSize.y * static_cast<float>(cell.y)});
  }
  return layout;
}

// ---- Triangles ----

Vec2 TriangleGeometry::TileSize(Vec2 region, float maxCellSize, int columns, int rows) const {
  const float x = static_cast<float>(columns);
  const float y = static_cast<float>(rows);
  // Neighbours in a row overlap by half a width, so X triangles span (X + 1) / 2 widths.
  const float w = std::min(maxCellSize, region.x / ((x + 1) * 0.5f));
  const float c = std::min(maxCellSize, region.y / y);
  const float h = w * HalfSqrt3;
  // The width is tried first, and the height takes over if the rows don't fit. For 15 columns and
  // 8 rows in 800 x 400 with a maximum of 200, w is 100 and h 86.6, which needs 693. So c = 50 is
  // used, giving about 57.7 x 50. The new width is below w, so the columns still fit.
  if (h * y > region.y) {
    return {c * TwoOverSqrt3, c};
  }
  return {w, h};
}

Vec2 TriangleGeometry::CellPosition(CellPos cell, Vec2 tileSize) const {
  return {0.5f * tileSize.x * static_cast<float>(cell.x), -tileSize.y * static_cast<float>(cell.y)};
}

BoardGeometry::TileKind TriangleGeometry::KindAt(CellPos cell) const {
  // Kinds alternate along rows and columns: (0, 0) and (1, 1) are Triangle, (1, 0) and (0, 1)
  // flipped. Moving a cell by an odd total of columns and rows swaps its kind.
  return IsOdd(cell.x + cell.y) ? TileKind::TriangleFlipped : TileKind::Triangle;
}

BoardGeometry::PieceLayout TriangleGeometry::LayOutPiece(const LevelData::Shape& shape, Vec2 tileSize) const {
  PieceLayout layout;
  layout.size = {tileSize.x * static_cast<float>(shape.bounds.width + 1) * 0.5f,
                 tileSize.y * static_cast<float>(shape.bounds.height)};
  for (const CellPos& solutionCell : shape.cellPositions) {
    const CellPos cell = InPiece(shape, solutionCell);
    // Columns step by half a width: three columns of width 100 make a size of 200, with centres at
    // -50, 0 and 50.
    layout.tilePositions.push_back({-layout.size.x / 2 + tileSize.x / 2 + (tileSize.x / 2) * static_cast<float>(cell.x),
                                    layout.size.y / 2 - tileSize.y / 2 - tileSize.y * static_cast<float>(cell.y)});
  }
  return layout;
}

// ---- Hexagons ----

Vec2 HexagonGeometry::TileSize(Vec2 region, float maxCellSize, int columns, int rows) const {
  const float m = maxCellSize;
  const float x = static_cast<float>(columns);
  const float y = static_cast<float>(rows);
  if (vertical) {
    // Odd rows are shifted by half a width, so 9 columns need 9.5 widths.
    const float w = std::min(m, region.x / (x + 0.5f));
    const float c = std::min(m, (region.y / (y + 0.25f)) * FourThirds);
    const float h = w * TwoOverSqrt3;
    // Rows step by three quarters of a height and the last one adds its remaining quarter: 9 rows
    // take 6.75 + 0.25 = 7 heights.
    if (h * 0.75f * y + h * 0.25f > region.y) {
      return {c * HalfSqrt3, c};
    }
    return {w, h};
  }
  const float c = std::min(m, region.y / (y + 0.5f));
  const float w = std::min(m, (region.x / (x + 0.25f)) * FourThirds);
  const float h = w * HalfSqrt3;
  // Here the odd columns hang half a height lower, so 9 rows need 9.5 heights.
  if (h * (y + 0.5f) > region.y) {
    return {c * TwoOverSqrt3, c};
  }
  return {w, h};
}

Vec2 HexagonGeometry::CellPosition(CellPos cell, Vec2 tileSize) const {
  const float w = tileSize.x;
  const float h = tileSize.y;
  if (vertical) {
    // With w = 100, cell (2, 1) lies at x = 250: two widths plus the odd row's half.
    return {w * static_cast<float>(cell.x) + (IsOdd(cell.y) ? 0.5f * w : 0), -0.75f * h * static_cast<float>(cell.y)};
  }
  return {0.75f * w * static_cast<float>(cell.x), -h * static_cast<float>(cell.y) - (IsOdd(cell.x) ? 0.5f * h : 0)};
}

BoardGeometry::PieceLayout HexagonGeometry::LayOutPiece(const LevelData::Shape& shape, Vec2 tileSize) const {
  PieceLayout layout;
  const Vec2 step = vertical ? Vec2{tileSize.x, 0.75f * tileSize.y} : Vec2{0.75f * tileSize.x, tileSize.y};
  float left = FLT_MAX;
  float bottom = FLT_MAX;
  float right = -FLT_MAX;
  float top = -FLT_MAX;
  for (const CellPos& solutionCell : shape.cellPositions) {
    // Offset rows (columns) follow the cell's place on the grid, so the piece looks as it will
    // when it lies there.
    const CellPos cell = InPiece(shape, solutionCell);
    float fx = static_cast<float>(cell.x);
    float fy = static_cast<float>(cell.y);
    // In a piece whose bounds start at row 3, the top row is 0 in cell but 3 in solutionCell, and
    // so gets the half step.
    if (vertical && IsOdd(solutionCell.y)) {
      fx += 0.5f;
    } else if (!vertical && IsOdd(solutionCell.x)) {
      fy += 0.5f;
    }
    const Vec2 position{tileSize.x / 2 + step.x * fx, -tileSize.y / 2 - step.y * fy};
    left = std::min(left, position.x - tileSize.x / 2);
    bottom = std::min(bottom, position.y - tileSize.y / 2);
    right = std::max(right, position.x + tileSize.x / 2);
    top = std::max(top, position.y + tileSize.y / 2);
    layout.tilePositions.push_back(position);
  }
  // Returns before the FLT_MAX start values are subtracted from each other, which would overflow
  // to infinity.
  if (layout.tilePositions.empty()) {
    return layout;
  }
  // Staggered rows leave the bounds lopsided around the first tile; the piece is centred on them.
  const float width = right - left;
  const float height = top - bottom;
  layout.size = {width, height};
  // Example for vertical hexagons of width 100: centres at x 50 and 100 span 0 to 150, so the
  // middle is 75 and they become -25 and 25.
  const Vec2 centre{left + width / 2, top - height / 2};
  for (Vec2& position : layout.tilePositions) {
    position -= centre;
  }
  return layout;
}

CellPos HexagonGeometry::CellUnder(CellPos cell, CellPos referenceCell, CellPos gridCell) const {
  // Offset rows (or columns) make a plain shift wrong when a hexagon piece moves by an odd
  // number of them: the shifted rows must step half a cell the other way. Correcting by one
  // cell keeps the piece a true translation of the lattice.
  const bool correct =
      vertical ? IsOdd(referenceCell.y) != IsOdd(gridCell.y) : IsOdd(referenceCell.x) != IsOdd(gridCell.x);
  const int dx = cell.x - referenceCell.x;
  const int dy = cell.y - referenceCell.y;
  CellPos target{gridCell.x + dx, gridCell.y + dy};
  // Only rows an odd distance from the reference need the correction. Moving reference (2, 2) to
  // (2, 3) takes cell (2, 3) to (2, 4) by the shift, corrected to (3, 4): half a width to the
  // right of the reference, as before.
  if (correct && vertical && IsOdd(std::abs(dy))) {
    target.x += IsOdd(referenceCell.y) ? -1 : 1;
  } else if (correct && !vertical && IsOdd(std::abs(dx))) {
    // The same rule with the axes swapped: odd columns lie lower, so the row is corrected instead.
    target.y += IsOdd(referenceCell.x) ? -1 : 1;
  }
  return target;
}

}  // namespace Tovrek::Tessary
