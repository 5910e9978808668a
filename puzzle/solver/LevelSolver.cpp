#include "puzzle/solver/LevelSolver.h"

#include <algorithm>
#include <map>

#include "puzzle/solver/ExactCover.h"

namespace Tovrek::Tessary {
namespace {

using CellSet = std::vector<int>;  // sorted open-cell numbers

struct Piece {
  std::vector<PiecePlacement::Placement> placements;
  std::vector<CellSet> cellSets;   // per placement
  std::vector<CellSet> signature;  // the sorted cell sets: equal for pieces of the same shape
};

struct Prepared {
  std::vector<std::vector<int>> cellNumber;  // open-cell number per grid cell, -1 when not open
  int openCells = 0;
  std::vector<Piece> pieces;
  std::vector<std::vector<int>> groups;  // every piece is in exactly one group
};

Prepared Prepare(LevelData& level) {
  Prepared prepared;
  const auto& grid = level.GridCellTypes();
  prepared.cellNumber.assign(grid.size(), {});
  for (std::size_t y = 0; y < grid.size(); ++y) {
    prepared.cellNumber[y].assign(grid[y].size(), -1);
    for (std::size_t x = 0; x < grid[y].size(); ++x) {
      if (grid[y][x] == LevelData::CellType::Normal) {
        prepared.cellNumber[y][x] = prepared.openCells++;
      }
    }
  }
  const int pieceCount = static_cast<int>(level.Shapes().size());
  std::map<std::vector<CellSet>, std::size_t> groupOf;
  for (int p = 0; p < pieceCount; ++p) {
    Piece piece;
    piece.placements = PiecePlacement::AllPlacements(level, p);
    for (const auto& placement : piece.placements) {
      CellSet cells;
      for (const CellPos& cell : placement.cells) {
        cells.push_back(prepared.cellNumber[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)]);
      }
      std::sort(cells.begin(), cells.end());
      piece.cellSets.push_back(std::move(cells));
    }
    // Sorted by covered cells, so that pieces of one shape number their placements alike.
    std::vector<std::size_t> order(piece.placements.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return piece.cellSets[a] < piece.cellSets[b]; });
    Piece sorted;
    for (std::size_t i : order) {
      sorted.placements.push_back(std::move(piece.placements[i]));
      sorted.cellSets.push_back(std::move(piece.cellSets[i]));
    }
    piece = std::move(sorted);
    piece.signature = piece.cellSets;
    // A piece that cannot be placed anywhere has no twin: it only makes the level unsolvable.
    auto [it, inserted] = groupOf.emplace(piece.signature, prepared.groups.size());
    if (inserted || piece.signature.empty()) {
      if (!inserted) {
        it->second = prepared.groups.size();
      }
      prepared.groups.push_back({p});
    } else {
      prepared.groups[it->second].push_back(p);
    }
    prepared.pieces.push_back(std::move(piece));
  }
  return prepared;
}

}  // namespace

std::vector<std::vector<int>> LevelSolver::IdenticalPieceGroups(LevelData& level) {
  std::vector<std::vector<int>> groups;
  level.Shapes();  // parses
  if (!level.IsLevelFileParsed()) {
    return groups;
  }
  for (auto& group : Prepare(level).groups) {
    if (group.size() > 1) {
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

LevelSolver::Result LevelSolver::Solve(LevelData& level, const Options& options) {
  Result result;
  level.Shapes();  // parses
  if (!level.IsLevelFileParsed()) {
    result.error = level.ParseError().empty() ? "the level file cannot be parsed" : level.ParseError();
    return result;
  }
  if (level.Type() != LevelData::LevelType::Square && level.Type() != LevelData::LevelType::Triangle &&
      level.Type() != LevelData::LevelType::Hexagon) {
    result.error = "unknown level type " + std::to_string(static_cast<int>(level.Type()));
    return result;
  }
  Prepared prepared = Prepare(level);
  result.ok = true;
  result.pieces = static_cast<int>(prepared.pieces.size());
  result.openCells = prepared.openCells;

  // Columns: the open cells in reading order, then one per piece, all primary. The search fills
  // the first empty cell, but pieces never turn and so fit in few places each: the columns it
  // watches (those pieces, cells in corners and by blocks) end hopeless branches early.
  const int pieceColumn0 = prepared.openCells;
  ExactCover cover(prepared.openCells + result.pieces, 0);
  for (const auto& group : prepared.groups) {
    if (group.size() < 2) {
      continue;
    }
    ++result.identicalGroups;
    if (options.foldIdenticalPieces) {
      // Twins have the same placements, so their rows come in families that differ only in the
      // piece column; the pieces of a group then take their places in group order.
      std::vector<int> columns;
      for (int piece : group) {
        columns.push_back(pieceColumn0 + piece);
      }
      cover.AddInterchangeableColumns(columns);
    }
  }
  result.swapsFolded = options.foldIdenticalPieces && result.identicalGroups > 0;

  struct RowInfo {
    int piece;
    int placement;
  };
  std::vector<RowInfo> rows;
  for (int piece = 0; piece < result.pieces; ++piece) {
    const Piece& info = prepared.pieces[static_cast<std::size_t>(piece)];
    const int count = static_cast<int>(info.placements.size());
    result.placements += count;
    for (int p = 0; p < count; ++p) {
      std::vector<int> columns = info.cellSets[static_cast<std::size_t>(p)];
      columns.push_back(pieceColumn0 + piece);
      cover.AddRow(columns);
      rows.push_back({piece, p});
    }
  }
  cover.SetFixedOrder(options.fixedOrder);
  cover.SetNodeLimit(options.maxNodes);
  const ExactCover::Result found = cover.Solve(options.maxSolutions);
  result.solutions = found.solutions;
  result.nodes = found.nodes;
  result.complete = found.complete;
  if (found.solutions > 0) {
    result.firstSolution.assign(prepared.pieces.size(), CellPos{});
    for (int row : found.firstSolution) {
      const RowInfo& info = rows[static_cast<std::size_t>(row)];
      result.firstSolution[static_cast<std::size_t>(info.piece)] =
          prepared.pieces[static_cast<std::size_t>(info.piece)]
              .placements[static_cast<std::size_t>(info.placement)]
              .anchorCell;
    }
  }
  return result;
}

}  // namespace Tovrek::Tessary
