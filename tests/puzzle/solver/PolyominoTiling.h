#pragma once

// Test-only front end to the exact-cover core: tiling a board by free polyominoes, each piece
// used once in any of its rotations and reflections. The game never turns pieces, but these
// puzzles have published counts, which pins the core down independently of the level rules.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/solver/ExactCover.h"

namespace Tovrek::Tessary::Testing {

using Cells = std::vector<std::pair<int, int>>;  // (x, y)

struct TilingCount {
  std::int64_t raw = 0;
  std::int64_t distinct = 0;  // up to the board's own rotations and reflections
  std::int64_t nodes = 0;
};

// The twelve pentominoes, each drawn once in some orientation.
inline std::vector<Cells> Pentominoes() {
  return {
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},  // I
      {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}},  // F
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}},  // L
      {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}},  // N
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},  // P
      {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}},  // T
      {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},  // U
      {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},  // V
      {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}},  // W
      {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}},  // X
      {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}},  // Y
      {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}},  // Z
  };
}

inline Cells Normalised(Cells cells) {
  int minX = cells[0].first;
  int minY = cells[0].second;
  for (const auto& [x, y] : cells) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  for (auto& [x, y] : cells) {
    x -= minX;
    y -= minY;
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

// The distinct orientations of a free piece (at most eight).
inline std::vector<Cells> Orientations(const Cells& piece) {
  std::set<Cells> seen;
  Cells current = piece;
  for (int reflect = 0; reflect < 2; ++reflect) {
    for (int turn = 0; turn < 4; ++turn) {
      seen.insert(Normalised(current));
      for (auto& [x, y] : current) {
        std::tie(x, y) = std::make_pair(-y, x);
      }
    }
    for (auto& cell : current) {
      cell.first = -cell.first;
    }
  }
  return {seen.begin(), seen.end()};
}

// open[y][x] is '.' for a cell of the board. The board's symmetries are those of its bounding
// rectangle (square boards get all eight) that map the open cells onto themselves.
//
// With reduceBySymmetry one piece keeps only one placement out of each set that the board's
// symmetries carry into each other. Every tiling can be turned so that this piece lies on a
// kept placement, so the search still meets every class of tilings, in a fraction of the time;
// the raw count is then the sum of the sizes of the classes found.
inline TilingCount CountTilings(const std::vector<std::string>& open, const std::vector<Cells>& pieces,
                                bool reduceBySymmetry, bool fixedOrder = false) {
  const int rows = static_cast<int>(open.size());
  const int cols = static_cast<int>(open[0].size());
  std::vector<std::vector<int>> number(static_cast<std::size_t>(rows),
                                       std::vector<int>(static_cast<std::size_t>(cols), -1));
  int cells = 0;
  // Cells are numbered along the short side first: the search fills the first empty cell, so it
  // then fills the board in narrow strips, which leaves fewer dead ends behind it.
  const bool byColumn = rows < cols;
  for (int a = 0; a < (byColumn ? cols : rows); ++a) {
    for (int b = 0; b < (byColumn ? rows : cols); ++b) {
      const int x = byColumn ? a : b;
      const int y = byColumn ? b : a;
      if (open[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.') {
        number[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = cells++;
      }
    }
  }
  std::vector<std::pair<int, std::vector<int>>> rowCells;  // piece, covered cell numbers
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (const Cells& shape : Orientations(pieces[p])) {
      for (int dy = 0; dy < rows; ++dy) {
        for (int dx = 0; dx < cols; ++dx) {
          std::vector<int> columns;
          for (const auto& [x, y] : shape) {
            const int gx = x + dx;
            const int gy = y + dy;
            if (gx >= cols || gy >= rows || number[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] < 0) {
              columns.clear();
              break;
            }
            columns.push_back(number[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)]);
          }
          if (columns.empty()) {
            continue;
          }
          std::sort(columns.begin(), columns.end());
          rowCells.emplace_back(static_cast<int>(p), columns);
        }
      }
    }
  }

  // Symmetries as maps of (x, y); a square board also has the four that swap axes.
  std::vector<std::vector<int>> symmetries;  // new cell number for each cell number
  for (int t = 0; t < 8; ++t) {
    const bool swap = t >= 4;
    if (swap && rows != cols) {
      continue;
    }
    std::vector<int> map(static_cast<std::size_t>(cells), -1);
    bool fits = true;
    for (int y = 0; y < rows && fits; ++y) {
      for (int x = 0; x < cols && fits; ++x) {
        const int from = number[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (from < 0) {
          continue;
        }
        int nx = (t & 1) ? cols - 1 - x : x;
        int ny = (t & 2) ? rows - 1 - y : y;
        if (swap) {
          std::swap(nx, ny);
        }
        const int to = number[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)];
        fits = to >= 0;
        map[static_cast<std::size_t>(from)] = to;
      }
    }
    if (fits) {
      symmetries.push_back(std::move(map));
    }
  }

  std::vector<bool> kept(rowCells.size(), true);
  if (reduceBySymmetry && symmetries.size() > 1) {
    // Restrict the piece left with the fewest placements: the search branches on it early.
    std::size_t bestKeptCount = rowCells.size() + 1;
    std::vector<bool> bestKept;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      std::set<std::vector<int>> seen;
      std::vector<bool> keep(rowCells.size(), true);
      std::size_t dropped = 0;
      std::size_t keptCount = 0;
      for (std::size_t r = 0; r < rowCells.size(); ++r) {
        if (rowCells[r].first != static_cast<int>(p)) {
          continue;
        }
        if (seen.count(rowCells[r].second) > 0) {
          keep[r] = false;
          ++dropped;
          continue;
        }
        ++keptCount;
        for (const auto& map : symmetries) {
          std::vector<int> image;
          for (int cell : rowCells[r].second) {
            image.push_back(map[static_cast<std::size_t>(cell)]);
          }
          std::sort(image.begin(), image.end());
          seen.insert(image);
        }
      }
      if (dropped > 0 && keptCount < bestKeptCount) {
        bestKeptCount = keptCount;
        bestKept = keep;
      }
    }
    if (!bestKept.empty()) {
      kept = bestKept;
    }
  }
  ExactCover cover(cells + static_cast<int>(pieces.size()), 0);
  cover.SetFixedOrder(fixedOrder);
  std::vector<std::size_t> rowIndex;  // cover row → rowCells entry
  for (std::size_t r = 0; r < rowCells.size(); ++r) {
    if (kept[r]) {
      std::vector<int> columns = rowCells[r].second;
      columns.push_back(cells + rowCells[r].first);
      cover.AddRow(columns);
      rowIndex.push_back(r);
    }
  }

  std::map<std::vector<int>, std::int64_t> classes;  // canonical picture → number of pictures in its class
  const ExactCover::Result result = cover.Solve(0, [&](const std::vector<int>& chosen) {
    std::vector<int> owner(static_cast<std::size_t>(cells), -1);
    for (int row : chosen) {
      const auto& [piece, covered] = rowCells[rowIndex[static_cast<std::size_t>(row)]];
      for (int cell : covered) {
        owner[static_cast<std::size_t>(cell)] = piece;
      }
    }
    std::set<std::vector<int>> images;
    for (const auto& map : symmetries) {
      std::vector<int> image(owner.size());
      for (std::size_t c = 0; c < owner.size(); ++c) {
        image[static_cast<std::size_t>(map[c])] = owner[c];
      }
      images.insert(std::move(image));
    }
    classes.emplace(*images.begin(), static_cast<std::int64_t>(images.size()));
    return true;
  });
  TilingCount count;
  count.nodes = result.nodes;
  count.distinct = static_cast<std::int64_t>(classes.size());
  if (reduceBySymmetry) {
    for (const auto& [picture, size] : classes) {
      count.raw += size;
    }
  } else {
    count.raw = result.solutions;
  }
  return count;
}

inline std::vector<std::string> Rectangle(int rows, int cols) {
  return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
}

inline std::vector<std::string> SquareWithCentreHole() {
  std::vector<std::string> board = Rectangle(8, 8);
  for (int y = 3; y <= 4; ++y) {
    for (int x = 3; x <= 4; ++x) {
      board[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }
  }
  return board;
}

}  // namespace Tovrek::Tessary::Testing
