#pragma once

#include <vector>

#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// Which cells share an edge, for each grid geometry. The level file itself never needs this (a
// piece is whatever cells carry its number); the level tools use it to grow pieces and to warn
// about pieces that fall apart into islands.
class LevelGeometry {
public:
  // The edge neighbours of (x, y), which may lie outside the grid. Triangles: (x + y) even is
  // the upright one, whose flat side is at the bottom; hexagons follow the board's offset rows
  // (vertical) or offset columns (horizontal). Empty for an unknown level type.
  static std::vector<CellPos> Neighbours(LevelData::LevelType type, bool isVertHexagons, CellPos cell);
  // Whether the cells form one piece in one go from edge to edge.
  static bool IsConnected(LevelData::LevelType type, bool isVertHexagons, const std::vector<CellPos>& cells);
};

}  // namespace Tovrek::Tessary
