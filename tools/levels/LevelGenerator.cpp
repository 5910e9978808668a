/*
 * Cuts a grid into connected pieces by random growth and returns the result as level text. Each
 * attempt starts from an all-open grid, places the blocks, then seeds and grows the pieces; the
 * three steps share one owner grid and one random generator, so their order and the number of
 * random draws decide the result. A failed attempt is thrown away whole, and the next starts with
 * a different random seed.
 */
#include "LevelGenerator.h"

#include <algorithm>
#include <random>
#include <vector>

#include "puzzle/LevelGeometry.h"

namespace Tovrek::Tessary {
namespace {

constexpr int Open = -1;   // not yet in a piece
constexpr int Block = -2;  // written as 1

struct Attempt {
  const LevelRecipe& recipe;
  std::mt19937 random;
  std::vector<std::vector<int>> owner;  // piece number per cell, or Open / Block

  // Gives 0 to count - 1. The count must be above zero, or the modulo divides by zero; callers
  // pass the size of a list they know is not empty.
  int Pick(int count) { return static_cast<int>(random() % static_cast<std::uint32_t>(count)); }
  bool Inside(CellPos c) const { return c.x >= 0 && c.y >= 0 && c.y < recipe.rows && c.x < recipe.columns; }
  // Does no bounds check, so a neighbour has to pass Inside first.
  int& At(CellPos c) { return owner[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)]; }

  std::vector<CellPos> CellsWhere(int value) {
    std::vector<CellPos> cells;
    for (int y = 0; y < recipe.rows; ++y) {
      for (int x = 0; x < recipe.columns; ++x) {
        if (At({x, y}) == value) {
          cells.emplace_back(x, y);
        }
      }
    }
    return cells;
  }

  // Blocks random open cells one at a time and takes back any that would split the open area: in a
  // row of three squares the middle one is undone, an end one stays. At least one cell stays open.
  // After 200 tries it settles for the blocks placed so far, which can be fewer than the recipe
  // asks for.
  void PlaceBlocks() {
    for (int placed = 0, tries = 0; placed < recipe.blocks && tries < 200; ++tries) {
      std::vector<CellPos> open = CellsWhere(Open);
      if (open.size() <= 1) {
        return;
      }
      const CellPos cell = open[static_cast<std::size_t>(Pick(static_cast<int>(open.size())))];
      At(cell) = Block;
      if (LevelGeometry::IsConnected(recipe.type, recipe.isVertHexagons, CellsWhere(Open))) {
        ++placed;
      } else {
        At(cell) = Open;
      }
    }
  }

  bool Grow(std::string& error) {
    std::vector<CellPos> open = CellsWhere(Open);
    if (static_cast<int>(open.size()) < recipe.pieces) {
      error = "fewer open cells than pieces";
      return false;
    }
    std::shuffle(open.begin(), open.end(), random);
    std::vector<std::vector<CellPos>> pieces;
    // Seeds that do not touch each other give rounder pieces.
    for (const CellPos& cell : open) {
      if (static_cast<int>(pieces.size()) == recipe.pieces) {
        break;
      }
      bool touches = false;
      for (const CellPos& next : LevelGeometry::Neighbours(recipe.type, recipe.isVertHexagons, cell)) {
        touches = touches || (Inside(next) && At(next) >= 2);
      }
      if (!touches) {
        // Piece numbers start at 2 because the file uses 1 for a block; the piece at index p owns
        // the cells with value p + 2.
        At(cell) = 2 + static_cast<int>(pieces.size());
        pieces.push_back({cell});
      }
    }
    // Where too few separated seeds were found, the rest may touch. There are at least as many
    // open cells as pieces, so this pass always reaches the full number.
    for (const CellPos& cell : open) {
      if (static_cast<int>(pieces.size()) == recipe.pieces) {
        break;
      }
      if (At(cell) == Open) {
        At(cell) = 2 + static_cast<int>(pieces.size());
        pieces.push_back({cell});
      }
    }
    while (true) {
      // Smallest piece that can still grow takes one more random neighbour.
      int best = -1;
      std::vector<CellPos> bestFrontier;
      for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<CellPos> frontier;
        for (const CellPos& cell : pieces[p]) {
          for (const CellPos& next : LevelGeometry::Neighbours(recipe.type, recipe.isVertHexagons, cell)) {
            if (Inside(next) && At(next) == Open) {
              // A cell that borders the piece on two sides is listed twice and so is twice as
              // likely to be drawn as one that borders it once.
              frontier.push_back(next);
            }
          }
        }
        if (frontier.empty()) {
          continue;
        }
        // A tie is settled by a coin toss against the current best, so later pieces are favoured:
        // of three equal ones the last wins half the time, the others a quarter each. The draw
        // happens only on a tie.
        if (best < 0 || pieces[p].size() < pieces[static_cast<std::size_t>(best)].size() ||
            (pieces[p].size() == pieces[static_cast<std::size_t>(best)].size() && Pick(2) == 0)) {
          best = static_cast<int>(p);
          bestFrontier = std::move(frontier);
        }
      }
      if (best < 0) {
        break;
      }
      const CellPos cell = bestFrontier[static_cast<std::size_t>(Pick(static_cast<int>(bestFrontier.size())))];
      At(cell) = 2 + best;
      pieces[static_cast<std::size_t>(best)].push_back(cell);
    }
    if (!CellsWhere(Open).empty()) {
      error = "some open cells could not be reached";
      return false;
    }
    // Growth never moves a cell from one piece to another, so a piece boxed in early stays small
    // and the whole attempt fails.
    for (const auto& piece : pieces) {
      if (static_cast<int>(piece.size()) < recipe.minPieceSize) {
        error = "a piece stayed smaller than the minimum size";
        return false;
      }
    }
    return true;
  }

  // Writes the header line, then the cells row by row, with a comma after each value but the last.
  // The orientation field is inverted: vertical hexagons give "false". A 2 x 2 grid holding 2, 2,
  // 3 and a block becomes "2,2," and "3,1".
  std::string Text() const {
    std::string text = recipe.timestamp + "," + std::to_string(static_cast<int>(recipe.type)) + "," +
                       (recipe.isVertHexagons ? "false" : "true") + "," + std::to_string(recipe.rows) + "," +
                       std::to_string(recipe.columns) + ",\n";
    for (int y = 0; y < recipe.rows; ++y) {
      for (int x = 0; x < recipe.columns; ++x) {
        const int value = owner[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        text += std::to_string(value == Block ? 1 : value);
        const bool last = y == recipe.rows - 1 && x == recipe.columns - 1;
        text += last ? "\n" : (x == recipe.columns - 1 ? ",\n" : ",");
      }
    }
    return text;
  }
};

}  // namespace

std::string LevelGenerator::Generate(const LevelRecipe& recipe, std::string& error) {
  if (recipe.rows <= 0 || recipe.columns <= 0 || recipe.pieces <= 0 || recipe.rows > 200 || recipe.columns > 200) {
    error = "rows, columns and pieces must be between 1 and 200";
    return {};
  }
  // A recipe can be unlucky (a piece boxed in while small); a few more tries from the same seed
  // keep the result reproducible.
  for (std::uint32_t attempt = 0; attempt < 200; ++attempt) {
    // Unsigned arithmetic wraps without harm. Seed 1 uses 7919 to 8118 and seed 2 starts at 15838,
    // so neighbouring recipe seeds do not repeat each other's attempts.
    Attempt state{recipe, std::mt19937(recipe.seed * 7919u + attempt), {}};
    state.owner.assign(static_cast<std::size_t>(recipe.rows),
                       std::vector<int>(static_cast<std::size_t>(recipe.columns), Open));
    state.PlaceBlocks();
    if (state.Grow(error)) {
      error.clear();
      return state.Text();
    }
  }
  // Here the error still holds the reason the last attempt failed.
  return {};
}

}  // namespace Tovrek::Tessary
