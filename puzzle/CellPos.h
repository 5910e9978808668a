#pragma once

#include <string>

namespace Tovrek {

// One cell of a level's grid: x is the column (0 = leftmost), y the row (0 = top, rows grow
// downwards on screen). A plain value; where the game needs "no cell" (a piece in the tray) it
// uses an empty std::optional<CellPos> rather than a magic coordinate.
struct CellPos {
  int x = 0;
  int y = 0;

  constexpr CellPos() = default;
  constexpr CellPos(int x_, int y_) : x(x_), y(y_) {}

  constexpr bool Equals(const CellPos& other) const { return x == other.x && y == other.y; }
  // A position is never equal to no position.
  constexpr bool Equals(const CellPos* other) const { return other != nullptr && Equals(*other); }
  constexpr bool operator==(const CellPos&) const = default;

  // "[x,y]", as debug labels and logs show cells.
  std::string ToString() const;
  // The level play keeps its own copies so that nothing the board does can move a saved cell.
  constexpr CellPos Copy() const { return {x, y}; }
};

// Integer rectangle of grid cells: x, y is the top-left cell (smallest column and row).
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace Tovrek
