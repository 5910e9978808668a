#pragma once

#include <vector>

#include "engine/Math.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// How the cells of one level type lie on the screen: their size in a region, where each cell's
// centre goes, and how a piece's tiles sit inside the piece's own container. Positions are in
// the grid container's local space, y upwards; rows grow downwards, so row y sits at a negative y.
class BoardGeometry {
public:
  // The template set a cell is drawn with; triangles alternate by their place on the grid.
  enum class TileKind { Square, Triangle, TriangleFlipped, HexagonVertical, HexagonHorizontal };

  // A piece's tiles around the middle of its container, in the order of the piece's cells.
  struct PieceLayout {
    Engine::Vec2 size;
    std::vector<Engine::Vec2> tilePositions;
  };

  virtual ~BoardGeometry() = default;

  // The geometry of the level's cells; null for a level type the board cannot draw.
  static const BoardGeometry* Of(LevelData& level);

  // The largest cell that lets `columns` × `rows` cells fit the region, at most `maxCellSize`.
  virtual Engine::Vec2 TileSize(Engine::Vec2 region, float maxCellSize, int columns, int rows) const = 0;
  virtual Engine::Vec2 CellPosition(CellPos cell, Engine::Vec2 tileSize) const = 0;
  virtual TileKind KindAt(CellPos cell) const = 0;
  // The template whose natural size every tile of a piece is laid out at.
  virtual TileKind PieceTileKind() const = 0;
  // Laid out as the piece lies in the solution, so it looks in the tray as it will on the grid.
  virtual PieceLayout LayOutPiece(const LevelData::Shape& shape, Engine::Vec2 tileSize) const = 0;
  // The grid cell under the piece's cell `cell` when its cell `referenceCell` lies on `gridCell`.
  virtual CellPos CellUnder(CellPos cell, CellPos referenceCell, CellPos gridCell) const;
};

class SquareGeometry final : public BoardGeometry {
public:
  Engine::Vec2 TileSize(Engine::Vec2 region, float maxCellSize, int columns, int rows) const override;
  Engine::Vec2 CellPosition(CellPos cell, Engine::Vec2 tileSize) const override;
  TileKind KindAt(CellPos) const override { return TileKind::Square; }
  TileKind PieceTileKind() const override { return TileKind::Square; }
  PieceLayout LayOutPiece(const LevelData::Shape& shape, Engine::Vec2 tileSize) const override;
};

class TriangleGeometry final : public BoardGeometry {
public:
  Engine::Vec2 TileSize(Engine::Vec2 region, float maxCellSize, int columns, int rows) const override;
  Engine::Vec2 CellPosition(CellPos cell, Engine::Vec2 tileSize) const override;
  TileKind KindAt(CellPos cell) const override;
  // Both orientations share the upright template's size.
  TileKind PieceTileKind() const override { return TileKind::Triangle; }
  PieceLayout LayOutPiece(const LevelData::Shape& shape, Engine::Vec2 tileSize) const override;
};

// Vertical hexagons stand on a point and shift their odd rows half a cell right; horizontal ones
// lie flat and shift their odd columns half a cell down.
class HexagonGeometry final : public BoardGeometry {
public:
  explicit HexagonGeometry(bool vertical_) : vertical(vertical_) {}

  Engine::Vec2 TileSize(Engine::Vec2 region, float maxCellSize, int columns, int rows) const override;
  Engine::Vec2 CellPosition(CellPos cell, Engine::Vec2 tileSize) const override;
  TileKind KindAt(CellPos) const override { return PieceTileKind(); }
  TileKind PieceTileKind() const override { return vertical ? TileKind::HexagonVertical : TileKind::HexagonHorizontal; }
  PieceLayout LayOutPiece(const LevelData::Shape& shape, Engine::Vec2 tileSize) const override;
  CellPos CellUnder(CellPos cell, CellPos referenceCell, CellPos gridCell) const override;

private:
  bool vertical;
};

}  // namespace Tovrek::Tessary
