#pragma once

#include <string>
#include <vector>

#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// Named outlines for generated levels: which cells of the grid exist (the rest are left
// blank). The outline is judged on the cells' drawn positions rather than their coordinates,
// so that a "round" grid looks round whether its cells are squares, triangles or hexagons.
class LevelOutline {
public:
  // "rect", "round", "diamond", "cross", "ring", "hexagon", "arch".
  static const std::vector<std::string>& Names();
  static bool IsKnown(const std::string& name);

  // inside[y][x]: whether the cell exists. Empty when the name is unknown.
  static std::vector<std::vector<bool>> Inside(const std::string& name, LevelData::LevelType type, bool isVertHexagons,
                                               int rows, int cols);
};

}  // namespace Tovrek::Tessary
