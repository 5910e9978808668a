/*
 * Decides which cells of a generated grid exist by testing where each is drawn against a named
 * shape. Inside walks the grid twice: first to find the extent of the cell centres, then to scale
 * each centre into -1 to 1 and ask InsideOutline. The same formulas therefore serve grids of
 * different sizes and proportions.
 */
#include "puzzle/generator/LevelOutline.h"

#include <algorithm>
#include <cmath>

namespace Tovrek::Tessary {
namespace {

struct Point {
  double x;
  double y;
};

bool IsOdd(int value) { return value % 2 != 0; }

// Where the board draws the cell, for a tile one unit wide (y grows downwards here).
Point Centre(LevelData::LevelType type, bool isVertHexagons, int x, int y) {
  switch (type) {
    case LevelData::LevelType::Triangle:
      return {0.5 * x, 0.8660254 * y};
    case LevelData::LevelType::Hexagon:
      if (isVertHexagons) {
        return {x + (IsOdd(y) ? 0.5 : 0.0), 0.8660254 * y};
      }
      return {0.75 * x, 0.8660254 * y + (IsOdd(x) ? 0.4330127 : 0.0)};
    case LevelData::LevelType::Square:
      break;
  }
  return {static_cast<double>(x), static_cast<double>(y)};
}

// u, v in [-1, 1] across the grid's drawn extent; v grows downwards.
bool InsideOutline(const std::string& name, double u, double v) {
  const double r2 = u * u + v * v;
  if (name == "rect") {
    return true;
  }
  if (name == "round") {
    return r2 <= 1.12;
  }
  if (name == "diamond") {
    return std::abs(u) + std::abs(v) <= 1.08;
  }
  if (name == "cross") {
    return std::abs(u) <= 0.42 || std::abs(v) <= 0.42;
  }
  if (name == "ring") {
    return r2 <= 1.12 && r2 >= 0.16;
  }
  if (name == "hexagon") {
    // The allowed half-width shrinks from 1.04 at mid-height to 0.54 at the top and bottom.
    return std::abs(u) <= 1.04 - 0.5 * std::abs(v);
  }
  if (name == "arch") {
    return !(std::abs(u) < 0.38 && v > 0.25);
  }
  return false;
}

}  // namespace

const std::vector<std::string>& LevelOutline::Names() {
  // Each name here needs its own test in InsideOutline; one without it would pass IsKnown and
  // yield a grid with no cells.
  static const std::vector<std::string> names{"rect", "round", "diamond", "cross", "ring", "hexagon", "arch"};
  return names;
}

bool LevelOutline::IsKnown(const std::string& name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::vector<bool>> LevelOutline::Inside(const std::string& name, LevelData::LevelType type,
                                                    bool isVertHexagons, int rows, int cols) {
  // A size of zero or less also gives an empty result, so check for that before indexing.
  if (!IsKnown(name) || rows <= 0 || cols <= 0) {
    return {};
  }
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Point p = Centre(type, isVertHexagons, x, y);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  // The floor avoids a division by zero in a grid of one column or one row.
  const double halfW = std::max(1e-9, (maxX - minX) / 2);
  const double halfH = std::max(1e-9, (maxY - minY) / 2);
  std::vector<std::vector<bool>> inside(static_cast<std::size_t>(rows),
                                        std::vector<bool>(static_cast<std::size_t>(cols)));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Point p = Centre(type, isVertHexagons, x, y);
      // In a 5 by 5 square grid halfW is 2, so x = 0 gives u = -1 and x = 1 gives -0.5; "round"
      // then drops the corner (r2 = 2) and its neighbour (1.25).
      const double u = (p.x - (minX + halfW)) / halfW;
      const double v = (p.y - (minY + halfH)) / halfH;
      inside[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = InsideOutline(name, u, v);
    }
  }
  return inside;
}

}  // namespace Tovrek::Tessary
