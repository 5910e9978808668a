/*
 * Makes a level by drawing random cuts of an outlined grid until one passes the checks asked for.
 * Generate validates the options, then on each try lets Cutter fill a grid of cell codes, turns
 * the grid into level text, reads that text back as a LevelData and has the solver count its
 * solutions. A draw that merely fails comes back empty and is repeated, while one that sets an
 * error ends the run. A single random engine runs through all tries, so adding, removing or
 * reordering draws changes the level a seed gives.
 */
#include "puzzle/generator/PuzzleGenerator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "puzzle/LevelGeometry.h"
#include "puzzle/generator/LevelOutline.h"
#include "puzzle/solver/PiecePlacement.h"

namespace Tovrek::Tessary {
namespace {

constexpr int Outside = 0;
constexpr int BlockCode = 1;
// Exists only while a cut is in progress; it has to differ from 0, 1 and the piece codes from 2
// up, because the helpers find free cells by this value alone.
constexpr int Unassigned = -1;

// Holds references to the options and the engine, so both must outlive it. The helpers all work on
// the one grid `codes`, which makes their order in Cut binding: blocks first, then sizes, then
// carving, then renumbering.
class Cutter {
public:
  Cutter(const PuzzleGenerator::Options& options_, std::mt19937& random_) : options(options_), random(random_) {}

  // One cut of the grid into cell codes; empty when this draw did not work out.
  std::vector<std::vector<int>> Cut(const std::vector<std::vector<bool>>& inside, std::string& error) {
    // Rebuilt on every call, because a cut that was given up leaves its carved pieces in the grid.
    codes.assign(static_cast<std::size_t>(options.rows),
                 std::vector<int>(static_cast<std::size_t>(options.cols), Outside));
    for (int y = 0; y < options.rows; ++y) {
      for (int x = 0; x < options.cols; ++x) {
        if (inside[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
          At({x, y}) = Unassigned;
        }
      }
    }
    if (!PlaceBlocks(error)) {
      return {};
    }
    // Counted after the blocks are placed, so block cells are not shared out among the pieces.
    const std::vector<CellPos> open = CellsWhere(Unassigned);
    const int n = static_cast<int>(open.size());
    const int cap = options.maxSize > 0 ? options.maxSize : n;
    pieces = options.pieces;
    if (options.fitPieceCount) {
      pieces = std::clamp(pieces, (n + cap - 1) / cap, std::max(1, n / options.minSize));
    }
    // Example: 14 open cells and 3 pieces of 2 to 4 cells are refused, since 3 * 4 = 12 leaves two
    // cells over. The number of open cells depends on the outline and the block count, not on the
    // draw, hence an error rather than a redraw.
    if (pieces * options.minSize > n || pieces * cap < n) {
      error = std::to_string(n) + " open cells cannot be cut into " + std::to_string(pieces) + " pieces of " +
              std::to_string(options.minSize) + " to " + std::to_string(cap) + " cells";
      return {};
    }
    std::vector<int> sizes = DrawSizes(n, cap);
    // The last size is not carved. Sizes add up to n and every carved piece leaves the rest
    // connected, so what remains is already one piece of the right size. With sizes 4, 3, 5 the
    // codes 2 and 3 are carved and the five cells left over become 4.
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
      if (!CarvePiece(static_cast<int>(i) + 2, sizes[i])) {
        return {};
      }
    }
    const int last = static_cast<int>(sizes.size()) + 1;
    for (const CellPos& cell : CellsWhere(Unassigned)) {
      At(cell) = last;
    }
    return Renumbered();
  }

private:
  // A draw from 0 to count - 1; count must not be zero, as it is the divisor.
  int Pick(std::size_t count) { return static_cast<int>(random() % static_cast<std::uint32_t>(count)); }
  bool Inside(CellPos c) const { return c.x >= 0 && c.y >= 0 && c.x < options.cols && c.y < options.rows; }
  // Unchecked access: the cell must lie in the grid, which is why Neighbours filters with Inside
  // first.
  int& At(CellPos c) { return codes[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)]; }
  // Leaves out cells beyond the grid's edge, but not blank or block cells within it; callers tell
  // those apart by their code.
  std::vector<CellPos> Neighbours(CellPos c) const {
    std::vector<CellPos> inside;
    for (const CellPos& next : LevelGeometry::Neighbours(options.type, options.isVertHexagons, c)) {
      if (Inside(next)) {
        inside.push_back(next);
      }
    }
    return inside;
  }

  std::vector<CellPos> CellsWhere(int code) {
    std::vector<CellPos> cells;
    for (int y = 0; y < options.rows; ++y) {
      for (int x = 0; x < options.cols; ++x) {
        if (At({x, y}) == code) {
          cells.emplace_back(x, y);
        }
      }
    }
    return cells;
  }

  bool UnassignedConnected() {
    return LevelGeometry::IsConnected(options.type, options.isVertHexagons, CellsWhere(Unassigned));
  }

  // Turns random open cells into blocks one at a time, undoing any that would split the open
  // region. The region is tested once before the first block, so that an outline already in parts
  // is reported as such and not blamed on the blocks.
  bool PlaceBlocks(std::string& error) {
    if (!UnassignedConnected()) {
      error = "the outline \"" + options.shape + "\" falls apart at this size";
      return false;
    }
    for (int placed = 0; placed < options.blocks; ++placed) {
      std::vector<CellPos> open = CellsWhere(Unassigned);
      std::shuffle(open.begin(), open.end(), random);
      bool done = false;
      for (const CellPos& cell : open) {
        At(cell) = BlockCode;
        // The size test keeps the last open cell from becoming a block, which would leave nothing
        // to cut into pieces.
        if (open.size() > 1 && UnassignedConnected()) {
          done = true;
          break;
        }
        At(cell) = Unassigned;
      }
      if (!done) {
        error = "cannot place " + std::to_string(options.blocks) + " blocks without cutting the grid apart";
        return false;
      }
    }
    return true;
  }

  // Piece sizes between the limits adding up to n, in random order.
  std::vector<int> DrawSizes(int n, int cap) {
    // Every piece gets the minimum first, then the cells left over go one by one to random pieces
    // still below the cap. With n = 14 and 4 pieces of at least 2, six cells are handed out this
    // way. The loop ends because Cut has already refused any n above pieces * cap.
    std::vector<int> sizes(static_cast<std::size_t>(pieces), options.minSize);
    int left = n - pieces * options.minSize;
    while (left > 0) {
      const auto i = static_cast<std::size_t>(Pick(sizes.size()));
      if (sizes[i] < cap) {
        ++sizes[i];
        --left;
      }
    }
    return sizes;
  }

  // Grows one piece of `size` cells from a cell at the edge of what is left, keeping the rest
  // in one part so that the pieces after it can still be cut.
  bool CarvePiece(int code, int size) {
    // Every attempt begins from the same grid, since a failed one gives its cells back below.
    for (int attempt = 0; attempt < 24; ++attempt) {
      std::vector<CellPos> open = CellsWhere(Unassigned);
      // Start where the remaining region is thinnest, so no pocket is left that nothing can fill.
      int fewest = 99;
      std::vector<CellPos> starts;
      for (const CellPos& cell : open) {
        int degree = 0;
        for (const CellPos& next : Neighbours(cell)) {
          degree += At(next) == Unassigned ? 1 : 0;
        }
        // A lower count discards the cells gathered so far and ties are added: for counts 3, 2, 2,
        // 1 only the last cell remains as a start.
        if (degree < fewest) {
          fewest = degree;
          starts.clear();
        }
        if (degree == fewest) {
          starts.push_back(cell);
        }
      }
      // Every third attempt, 8 of the 24, starts at any open cell, so that a thin spot which keeps
      // failing does not use up all attempts.
      const CellPos start = attempt % 3 == 2 ? open[static_cast<std::size_t>(Pick(open.size()))]
                                             : starts[static_cast<std::size_t>(Pick(starts.size()))];
      // Some pieces grow compact, others straggle; the mix makes shapes less alike.
      const bool compact = Pick(3) != 0;
      std::vector<CellPos> piece{start};
      At(start) = code;
      while (static_cast<int>(piece.size()) < size) {
        std::map<std::pair<int, int>, int> frontier;  // cell → how many piece cells it touches
        for (const CellPos& cell : piece) {
          for (const CellPos& next : Neighbours(cell)) {
            if (At(next) == Unassigned) {
              ++frontier[{next.x, next.y}];
            }
          }
        }
        if (frontier.empty()) {
          break;
        }
        std::vector<CellPos> candidates;
        int best = 0;
        // In compact growth a cell is entered as often as the square of the piece cells it
        // touches. With cells touching 1, 1 and 2 the list has 1 + 1 + 4 = 6 entries, so the third
        // is drawn four times in six; otherwise each cell has one entry.
        for (const auto& [cell, touches] : frontier) {
          const int weight = compact ? touches * touches : 1;
          best = std::max(best, weight);
          for (int w = 0; w < weight; ++w) {
            candidates.emplace_back(cell.first, cell.second);
          }
        }
        const CellPos next = candidates[static_cast<std::size_t>(Pick(candidates.size()))];
        At(next) = code;
        piece.push_back(next);
      }
      if (static_cast<int>(piece.size()) == size && UnassignedConnected()) {
        return true;
      }
      // These cells were all Unassigned before the attempt, so resetting them restores the grid
      // exactly.
      for (const CellPos& cell : piece) {
        At(cell) = Unassigned;
      }
    }
    // Cut then returns an empty grid without an error, which Generate counts as a failed draw.
    return false;
  }

  // Piece numbers from 2 in the order the pieces are first met row by row, so that a piece's
  // number is its index + 2 and the file reads naturally.
  std::vector<std::vector<int>> Renumbered() {
    std::map<int, int> number;
    for (auto& row : codes) {
      for (int& code : row) {
        if (code >= 2) {
          // The new number is worked out before the insertion and ignored if the code is already
          // known: a first row 3 3 2 becomes 2 2 3. Codes 0 and 1 stay as they are.
          auto [it, inserted] = number.emplace(code, static_cast<int>(number.size()) + 2);
          code = it->second;
        }
      }
    }
    return codes;
  }

public:
  int pieces = 0;  // the piece count of the last cut

private:
  const PuzzleGenerator::Options& options;
  std::mt19937& random;
  std::vector<std::vector<int>> codes;
};

// Returns an empty string when the options pass. Must run before Cutter, which divides by minSize
// and sizes its grid from rows and cols.
std::string CheckOptions(const PuzzleGenerator::Options& options) {
  if (options.rows < 1 || options.cols < 1 || options.rows > 64 || options.cols > 64) {
    return "rows and columns must be between 1 and 64";
  }
  if (options.pieces < 1) {
    return "a level needs at least one piece";
  }
  if (options.minSize < 1 || (options.maxSize != 0 && options.maxSize < options.minSize)) {
    return "piece sizes must be at least 1 and the largest no smaller than the smallest";
  }
  if (options.blocks < 0) {
    return "the number of blocks cannot be negative";
  }
  if (!LevelOutline::IsKnown(options.shape)) {
    return "unknown outline \"" + options.shape + "\"";
  }
  return "";
}

}  // namespace

std::string PuzzleGenerator::ContentStamp(const std::string& body) {
  std::uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a
  for (const char c : body) {
    // Each byte as 0..255, whatever the sign of char: the stamp must not depend on the compiler.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits, padded with zeros, and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Takes the column count from the first row, so all rows must be equally long. The orientation
// flag is written inverted: vertical hexagons give "false".
std::string PuzzleGenerator::LevelFileText(LevelData::LevelType type, bool isVertHexagons,
                                           const std::vector<std::vector<int>>& codes) {
  const std::size_t rows = codes.size();
  const std::size_t cols = rows > 0 ? codes[0].size() : 0;
  std::string body = std::to_string(static_cast<int>(type)) + "," + (isVertHexagons ? "false" : "true") + "," +
                     std::to_string(rows) + "," + std::to_string(cols) + ",";
  for (std::size_t y = 0; y < rows; ++y) {
    body += "\n";
    for (std::size_t x = 0; x < cols; ++x) {
      body += std::to_string(codes[y][x]);
      // Only the very last cell goes without a comma; the rows {2,2} and {3,3} give "2,2," and
      // "3,3".
      if (y + 1 < rows || x + 1 < cols) {
        body += ",";
      }
    }
  }
  body += "\n";
  return ContentStamp(body) + "," + body;
}

// Compares the two layouts as sets of sorted cell lists, so neither the order of cells in a piece
// nor which of two equal pieces lies where matters. A piece that cannot be mapped to its place
// makes the answer false.
bool PuzzleGenerator::IsIntendedSolution(LevelData& level, const LevelSolver::Result& solve) {
  const auto& shapes = level.Shapes();
  if (solve.solutions < 1 || solve.firstSolution.size() != shapes.size()) {
    return false;
  }
  std::set<std::vector<std::pair<int, int>>> intended;
  std::set<std::vector<std::pair<int, int>>> found;
  for (std::size_t p = 0; p < shapes.size(); ++p) {
    std::vector<std::pair<int, int>> own;
    for (const CellPos& cell : shapes[p].cellPositions) {
      own.emplace_back(cell.x, cell.y);
    }
    std::sort(own.begin(), own.end());
    intended.insert(own);
    const auto cells = PiecePlacement::MapShape(level, shapes[p], shapes[p].Anchor(), solve.firstSolution[p]);
    if (!cells) {
      return false;
    }
    std::vector<std::pair<int, int>> placed;
    for (const CellPos& cell : *cells) {
      placed.emplace_back(cell.x, cell.y);
    }
    std::sort(placed.begin(), placed.end());
    found.insert(placed);
  }
  return intended == found;
}

PuzzleGenerator::Result PuzzleGenerator::Generate(const Options& options) {
  Result result;
  result.error = CheckOptions(options);
  if (!result.error.empty()) {
    return result;
  }
  const auto inside =
      LevelOutline::Inside(options.shape, options.type, options.isVertHexagons, options.rows, options.cols);
  // Seeded once, outside the loop; seeding on every try would repeat the same cut.
  std::mt19937 random(options.seed);
  Cutter cutter(options, random);
  int failedCuts = 0;
  std::int64_t fewestSolutions = -1;
  for (result.tries = 1; result.tries <= options.maxTries; ++result.tries) {
    std::string error;
    const auto codes = cutter.Cut(inside, error);
    if (!error.empty()) {
      result.error = error;  // the options themselves cannot work; another draw will not help
      return result;
    }
    if (codes.empty()) {
      ++failedCuts;
      continue;
    }
    const std::string text = LevelFileText(options.type, options.isVertHexagons, codes);
    LevelData level(TextAsset::FromText("generated", text), "generated", 0);
    // Two solutions are enough to prove a level ambiguous, so the solver need not count further.
    const LevelSolver::Result solve = LevelSolver::Solve(level, {.maxSolutions = 2});
    // Compared with the cutter's count and not options.pieces, which fitPieceCount may have
    // changed.
    if (!solve.ok || static_cast<int>(level.Shapes().size()) != cutter.pieces) {
      result.error = "internal: the generated level does not read back (" + solve.error + ")";
      return result;
    }
    // The cut itself is always a solution; if the solver misses it, a piece could not be placed
    // where the file says, and the level must not ship.
    if (solve.solutions == 0) {
      result.error = "internal: the solver does not find the generated solution";
      return result;
    }
    if (options.unique && solve.solutions != 1) {
      fewestSolutions = fewestSolutions < 0 ? solve.solutions : std::min(fewestSolutions, solve.solutions);
      continue;
    }
    if (options.unique && !IsIntendedSolution(level, solve)) {
      result.error = "internal: the only solution found is not the generated one";
      return result;
    }
    result.ok = true;
    result.text = text;
    result.solve = solve;
    return result;
  }
  // The loop leaves the counter one past the limit.
  result.tries = options.maxTries;
  result.error = options.unique ? "no cut with exactly one solution in " + std::to_string(options.maxTries) + " tries"
                                : "no cut found in " + std::to_string(options.maxTries) + " tries";
  if (failedCuts > 0) {
    result.error += " (" + std::to_string(failedCuts) + " draws could not be cut to the sizes asked)";
  }
  return result;
}

}  // namespace Tovrek::Tessary
