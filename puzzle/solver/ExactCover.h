#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Tovrek::Tessary {

// Exact cover: pick a set of rows so that every primary column is covered exactly once and
// every secondary column at most once. The level solver turns "every open cell covered once,
// every piece used once" into this form.
//
// Every row is a bit mask over all the columns, and the search always branches on the first
// primary column not yet covered. Only the rows whose first primary column it is can cover it
// (a row that also reaches an earlier column would cover that one twice), so each column keeps
// the list of those rows, and trying one is a few word-wide ANDs. Numbering a board's cells in
// reading order therefore fills the board from its first empty cell on, which for tilings is
// both the cheapest rule and one of the strongest: that cell is usually a corner few pieces fit.
// The exceptions come from columns with few rows (a piece that fits in few places, a corner
// cell): such a column with one fitting row left is placed at once, one with none ends the
// branch, and one with far fewer rows in all than the first column has candidates is branched
// on first. Without them, a level whose first empty cell many pieces can reach while a piece
// elsewhere has one place left wanders through huge trees.
class ExactCover {
public:
  struct Result {
    std::int64_t solutions = 0;
    std::int64_t nodes = 0;          // rows tried during the search
    bool complete = true;            // false when the search stopped at the limit or the callback
    std::vector<int> firstSolution;  // row ids of the first cover found, in the order chosen
  };

  // Called with the row ids of every cover found; returning false stops the search.
  using SolutionCallback = std::function<bool(const std::vector<int>& rows)>;

  // Columns 0 .. primaryColumns - 1 are primary, the next secondaryColumns are secondary.
  ExactCover(int primaryColumns, int secondaryColumns);

  // Adds a row over the given columns (each at most once) and returns its id, counted from 0.
  // Returns -1 and adds nothing when a column is out of range or repeated. A row without a
  // primary column is never chosen.
  int AddRow(const std::vector<int>& columns);

  // Declares primary columns whose rows come in families that differ only in which one of
  // these columns they hold, like the columns of pieces of one shape. Covers that differ only
  // by such a swap are then counted once: the columns are used in the order given. Returns
  // false and changes nothing when a column is not primary, repeated, or already in a set.
  // Every row holding one of them must also hold a lower-numbered primary column that is in no
  // set (a piece's cells, numbered before the pieces), so that the search never branches on
  // one of them directly.
  bool AddInterchangeableColumns(const std::vector<int>& columns);

  int RowCount() const { return static_cast<int>(rowColumns.size()); }
  int PrimaryColumns() const { return primaryColumns; }

  // With fixed order the search always branches on the first uncovered primary column and
  // looks no further ahead (no watched or short columns): the plain effort of filling a board
  // cell by cell, which the level difficulty compares itself with. Off by default.
  void SetFixedOrder(bool fixed) {
    fixedOrder = fixed;
    prepared = false;
  }
  // Stops the search (incomplete) once it has tried this many rows; 0: no limit.
  void SetNodeLimit(std::int64_t nodes) { nodeLimit = nodes; }

  // Counts covers, stopping once `limit` have been found (0: no limit). Solve may be called
  // again, also after adding rows.
  Result Solve(std::int64_t limit, const SolutionCallback& onSolution = {});

private:
  void Prepare();
  void PrepareTables();
  void PrepareWatches(const std::vector<int>& rowsThrough, const std::vector<int>& slotOfRow);
  // Words is the mask width in 64-bit words when known at compile time, 0 to read it from
  // `words` (wide problems).
  template <int Words>
  bool Search(int depth);
  template <int Words>
  bool Place(int depth, int slot);
  template <int Words>
  bool Fits(int slot, const std::uint64_t* covered) const;

  int primaryColumns;
  int columnCount;
  int words;  // 64-bit words per mask
  std::vector<std::vector<int>> rowColumns;
  std::vector<int> firstPrimary;        // per row, its lowest primary column (-1: none)
  std::vector<int> interchangeableSet;  // per column, its set (-1: none)
  std::vector<std::vector<int>> interchangeable;

  // Built by Prepare, in candidate order: the rows of column c are candidates
  // candidateStart[c] .. candidateStart[c + 1] - 1, with their masks side by side.
  bool prepared = false;
  std::vector<int> candidateStart;
  std::vector<int> candidateRow;
  std::vector<std::uint64_t> candidateMask;
  // The interchangeable columns that must already be covered before a candidate may be used
  // (those before its own in its set); -1 when there are none, else an offset into needMask.
  std::vector<int> candidateNeed;
  std::vector<std::uint64_t> needMask;
  std::vector<std::uint64_t> primaryMask;

  // When no column has more than 64 candidates, the candidates that still fit are found without
  // trying them one by one: the covered mask is read in small chunks, and for every chunk that a
  // column's candidates touch a table gives, per value of the chunk, the candidates it leaves
  // possible (bit i: candidate candidateStart[c] + i). ANDing those gives exactly the rows to try.
  bool byTables = false;
  std::vector<int> chunkStart;  // per column, its chunks chunkStart[c] .. chunkStart[c + 1] - 1
  struct ChunkPlace {
    std::uint32_t word;   // the covered mask's word that holds the chunk
    std::uint32_t shift;  // its lowest bit in that word
  };
  std::vector<ChunkPlace> chunkPlace;
  int chunkBits = 4;                         // the width of a chunk: 4 or 8 bits
  std::vector<std::uint64_t> table;          // 1 << chunkBits entries per chunk of a column, side by side
  std::vector<std::uint64_t> allCandidates;  // per column, the bits of all its candidates

  // Columns so short of rows that branching on one beats the first uncovered column when that
  // has more candidates left than the short column has rows (a piece that fits in few places).
  // Sorted by rows, fewest first; shortSlot holds each one's rows as candidate slots.
  std::vector<int> shortColumn;
  std::vector<int> shortRows;
  std::vector<int> shortStart;
  std::vector<int> shortSlot;

  // Columns with few rows in all (a piece that fits in few places, a cell in a corner) are
  // watched: for each, the set of its rows that still fit is kept per depth as a bit set, and
  // placing a row clears the bits of the rows it clashes with. A watched column left with no
  // row ends the branch at once, and one left with a single row is placed next, wherever it is.
  static constexpr int WatchWords = 1;  // room for 64 rows per watched column
  std::vector<int> watchColumn;
  std::vector<bool> watchBranch;     // not interchangeable, so the search may branch on it
  std::vector<int> watchSlot;        // WatchWords * 64 slots per watched column (-1: none)
  std::vector<std::uint64_t> clash;  // per slot and watched column: the watched rows it rules out
  std::vector<std::uint64_t> fitAt;  // per depth and watched column: the rows that still fit

  // Search state: the covered columns after each choice, one mask per depth.
  std::vector<std::uint64_t> coveredAt;
  std::vector<int> chosen;
  std::int64_t limit = 0;
  std::int64_t nodeLimit = 0;
  bool fixedOrder = false;
  const SolutionCallback* callback = nullptr;
  Result result;
};

}  // namespace Tovrek::Tessary
