#include "puzzle/LevelGeometry.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Tovrek::Tessary {
namespace {

bool IsOdd(int value) { return value % 2 != 0; }

}  // namespace

std::vector<CellPos> LevelGeometry::Neighbours(LevelData::LevelType type, bool isVertHexagons, CellPos cell) {
  const int x = cell.x;
  const int y = cell.y;
  switch (type) {
    case LevelData::LevelType::Square:
      return {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    case LevelData::LevelType::Triangle:
      // The upright triangle meets the row below with its base, the upside-down one the row above.
      return {{x - 1, y}, {x + 1, y}, IsOdd(x + y) ? CellPos{x, y - 1} : CellPos{x, y + 1}};
    case LevelData::LevelType::Hexagon:
      if (isVertHexagons) {
        // Odd rows sit half a cell to the right, so their diagonal neighbours are one column on.
        const int left = IsOdd(y) ? x : x - 1;
        return {{x - 1, y}, {x + 1, y}, {left, y - 1}, {left + 1, y - 1}, {left, y + 1}, {left + 1, y + 1}};
      } else {
        // Odd columns sit half a cell lower, so their side neighbours are one row further down.
        const int top = IsOdd(x) ? y : y - 1;
        return {{x, y - 1}, {x, y + 1}, {x - 1, top}, {x - 1, top + 1}, {x + 1, top}, {x + 1, top + 1}};
      }
  }
  return {};
}

bool LevelGeometry::IsConnected(LevelData::LevelType type, bool isVertHexagons, const std::vector<CellPos>& cells) {
  if (cells.empty()) {
    return true;
  }
  std::set<std::pair<int, int>> remaining;
  for (const CellPos& cell : cells) {
    remaining.emplace(cell.x, cell.y);
  }
  std::vector<CellPos> frontier{cells.front()};
  remaining.erase({cells.front().x, cells.front().y});
  while (!frontier.empty()) {
    const CellPos cell = frontier.back();
    frontier.pop_back();
    for (const CellPos& next : Neighbours(type, isVertHexagons, cell)) {
      if (remaining.erase({next.x, next.y}) > 0) {
        frontier.push_back(next);
      }
    }
  }
  return remaining.empty();
}

}  // namespace Tovrek::Tessary
