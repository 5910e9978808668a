/*
 * Finds exact covers: choices of rows that cover every primary column once and each secondary
 * column at most once. Rows and interchangeable sets are added first; Solve then has Prepare turn
 * them into bit masks, lookup tables and watch lists, and runs Search and Place, which call each
 * other one depth further per chosen row. Each depth has its own covered mask and its own record
 * of rows still possible, so stepping back needs no undoing. Candidates are addressed by slot,
 * their position in the lists grouped by lowest primary column, and turned back into row numbers
 * only when chosen.
 */
#include "puzzle/solver/ExactCover.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Tovrek::Tessary {
namespace {

constexpr int WordBits = 64;
// Chunk widths divide WordBits. Narrow chunks make small tables, cheap to build for the many
// small levels a generator tries; wide ones halve the lookups of every node, which pays on big
// problems (every tiling of the pentomino rectangle: a fifth faster).
constexpr int NarrowChunkBits = 4;
constexpr int WideChunkBits = 8;
constexpr int MostChunkBits = WideChunkBits;
constexpr std::size_t WideChunkRows = 512;  // candidates from which the wide chunks are used
// A column's candidates are held as the bits of one 64-bit word, so a column with more of them
// cannot be tabled.
constexpr int MaxTabledCandidates = 64;
// How many times fewer rows a column needs than the first uncovered column has candidates
// before the search branches on it instead (tried on the pentomino boards and the hard levels).
constexpr int ShortColumnMargin = 4;
// Columns with at most this many rows are watched. Watching more finds dead ends sooner but
// makes every node dearer; on the pentomino boards and the hard levels this was the best trade.
constexpr int MostWatchedRows = 32;
constexpr std::size_t MostClashWords = std::size_t{1} << 22;  // 32 MB

// Since the width divides 64, a chunk never straddles two words. Chunk 17 at 4 bits starts at bit
// 68, which is word 1, shift 4.
std::uint64_t Chunk(const std::uint64_t* mask, int chunk, int bits) {
  const int bit = chunk * bits;
  return (mask[bit / WordBits] >> static_cast<unsigned>(bit % WordBits)) & ((std::uint64_t{1} << bits) - 1);
}

void SetBit(std::uint64_t* mask, int column) {
  mask[column / WordBits] |= std::uint64_t{1} << static_cast<unsigned>(column % WordBits);
}

}  // namespace

// Primary columns are numbered first and secondary ones follow. Negative counts become zero, and
// there is at least one word, so masks never have zero width; 65 columns take 2 words. Each
// initialiser uses members set before it, so the declaration order in the class must match.
ExactCover::ExactCover(int primaryColumns_, int secondaryColumns)
    : primaryColumns(std::max(0, primaryColumns_)),
      columnCount(primaryColumns + std::max(0, secondaryColumns)),
      words(std::max(1, (columnCount + WordBits - 1) / WordBits)),
      interchangeableSet(static_cast<std::size_t>(columnCount), -1) {}

// Returns the row's number, or -1 for a column out of range or listed twice. The whole list is
// checked before anything is stored, so a refused row leaves no trace.
int ExactCover::AddRow(const std::vector<int>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] < 0 || columns[i] >= columnCount ||
        std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i), columns[i]) !=
            columns.begin() + static_cast<std::ptrdiff_t>(i)) {
      return -1;
    }
  }
  // The lowest primary column decides which single candidate list the row goes into. A row without
  // one is stored all the same, to keep row numbers in step with the calls, but it is never
  // searched.
  int first = -1;
  for (int column : columns) {
    if (column < primaryColumns && (first < 0 || column < first)) {
      first = column;
    }
  }
  rowColumns.push_back(columns);
  firstPrimary.push_back(first);
  prepared = false;
  return RowCount() - 1;
}

// Declares columns that may trade places, so that covers differing only by such a trade are not
// all listed. The order given matters: a column may be covered only once those before it in the
// list are. Returns false, changing nothing, if a column is not primary, is repeated or already
// belongs to a set.
bool ExactCover::AddInterchangeableColumns(const std::vector<int>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] < 0 || columns[i] >= primaryColumns ||
        interchangeableSet[static_cast<std::size_t>(columns[i])] >= 0 ||
        std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i), columns[i]) !=
            columns.begin() + static_cast<std::ptrdiff_t>(i)) {
      return false;
    }
  }
  const int set = static_cast<int>(interchangeable.size());
  for (int column : columns) {
    interchangeableSet[static_cast<std::size_t>(column)] = set;
  }
  interchangeable.push_back(columns);
  prepared = false;
  return true;
}

void ExactCover::Prepare() {
  const auto width = static_cast<std::size_t>(words);
  // Counts are stored one place ahead, so that the running sum turns them into start positions.
  // Rows with lowest columns 0, 2, 0 and three primary columns give 0, 2, 0, 1 and then 0, 2, 2,
  // 3: column 0 has slots 0 and 1, column 1 none, column 2 slot 2.
  candidateStart.assign(static_cast<std::size_t>(primaryColumns) + 1, 0);
  for (int first : firstPrimary) {
    if (first >= 0) {
      ++candidateStart[static_cast<std::size_t>(first) + 1];
    }
  }
  for (std::size_t c = 0; c < static_cast<std::size_t>(primaryColumns); ++c) {
    candidateStart[c + 1] += candidateStart[c];
  }
  const auto candidates = static_cast<std::size_t>(candidateStart.back());
  candidateRow.assign(candidates, -1);
  candidateMask.assign(candidates * width, 0);
  candidateNeed.assign(candidates, -1);
  needMask.clear();
  std::vector<int> fill(candidateStart.begin(), candidateStart.end() - 1);
  // The short and watched lists reach a row through any of its primary columns, so they need the
  // way from row number to slot.
  std::vector<int> slotOfRow(rowColumns.size(), -1);
  // Rows keep the order they were added in within each column.
  for (std::size_t row = 0; row < rowColumns.size(); ++row) {
    if (firstPrimary[row] < 0) {
      continue;
    }
    const auto slot = static_cast<std::size_t>(fill[static_cast<std::size_t>(firstPrimary[row])]++);
    candidateRow[slot] = static_cast<int>(row);
    slotOfRow[row] = static_cast<int>(slot);
    std::vector<std::uint64_t> need(width, 0);
    bool needs = false;
    for (int column : rowColumns[row]) {
      SetBit(&candidateMask[slot * width], column);
      const int set = interchangeableSet[static_cast<std::size_t>(column)];
      if (set < 0) {
        continue;
      }
      // Collects the members listed before this column. In a set 3, 4, 5 a row covering 5 needs 3
      // and 4 covered already, while a row covering 3 needs nothing.
      for (int earlier : interchangeable[static_cast<std::size_t>(set)]) {
        if (earlier == column) {
          break;
        }
        SetBit(need.data(), earlier);
        needs = true;
      }
    }
    // Only rows with such a condition get a mask; the entry is its offset in words, and -1 lets
    // Fits skip the second test.
    if (needs) {
      candidateNeed[slot] = static_cast<int>(needMask.size());
      needMask.insert(needMask.end(), need.begin(), need.end());
    }
  }
  // Only primary columns are set, so Search accepts a cover that leaves secondary columns open.
  primaryMask.assign(width, 0);
  for (int column = 0; column < primaryColumns; ++column) {
    SetBit(primaryMask.data(), column);
  }
  // Reads the candidate and need masks, so it has to come after the loop that fills them.
  PrepareTables();

  // The columns that have fewer rows in all than some column has candidates, fewest first; the
  // interchangeable ones are left out, since their rows must be met in column order.
  std::vector<int> rowsThrough(static_cast<std::size_t>(primaryColumns), 0);
  // Unlike the candidate lists, this counts a row under each primary column it covers: a row with
  // columns 0 and 2 counts for both.
  for (std::size_t row = 0; row < rowColumns.size(); ++row) {
    for (int column : rowColumns[row]) {
      if (firstPrimary[row] >= 0 && column < primaryColumns) {
        ++rowsThrough[static_cast<std::size_t>(column)];
      }
    }
  }
  int mostCandidates = 0;
  for (int c = 0; c < primaryColumns; ++c) {
    mostCandidates = std::max(
        mostCandidates, candidateStart[static_cast<std::size_t>(c) + 1] - candidateStart[static_cast<std::size_t>(c)]);
  }
  shortColumn.clear();
  // With fixedOrder there are no short columns, and PrepareWatches sets up no watches either, so
  // Search branches on the lowest uncovered column every time.
  for (int c = 0; c < primaryColumns && !fixedOrder; ++c) {
    if (rowsThrough[static_cast<std::size_t>(c)] < mostCandidates &&
        interchangeableSet[static_cast<std::size_t>(c)] < 0) {
      shortColumn.push_back(c);
    }
  }
  // Search walks this list from the front and stops at the first column with too many rows, so the
  // ascending order is required; the stable sort keeps ties in column order.
  std::stable_sort(shortColumn.begin(), shortColumn.end(), [&](int a, int b) {
    return rowsThrough[static_cast<std::size_t>(a)] < rowsThrough[static_cast<std::size_t>(b)];
  });
  std::vector<int> shortIndex(static_cast<std::size_t>(primaryColumns), -1);
  shortRows.clear();
  // The same layout as the candidate lists: the rows of short column s are
  // shortSlot[shortStart[s]] up to shortStart[s + 1].
  shortStart.assign(shortColumn.size() + 1, 0);
  for (std::size_t s = 0; s < shortColumn.size(); ++s) {
    shortIndex[static_cast<std::size_t>(shortColumn[s])] = static_cast<int>(s);
    shortRows.push_back(rowsThrough[static_cast<std::size_t>(shortColumn[s])]);
    shortStart[s + 1] = shortStart[s] + shortRows.back();
  }
  shortSlot.assign(static_cast<std::size_t>(shortStart.back()), -1);
  std::vector<int> shortFill(shortStart.begin(), shortStart.end() - 1);
  for (std::size_t row = 0; row < rowColumns.size(); ++row) {
    for (int column : rowColumns[row]) {
      const int s =
          column < primaryColumns && firstPrimary[row] >= 0 ? shortIndex[static_cast<std::size_t>(column)] : -1;
      if (s >= 0) {
        shortSlot[static_cast<std::size_t>(shortFill[static_cast<std::size_t>(s)]++)] = slotOfRow[row];
      }
    }
  }
  PrepareWatches(rowsThrough, slotOfRow);
  // Every row covers at least one primary column, so no cover is deeper than there are columns.
  coveredAt.assign((static_cast<std::size_t>(primaryColumns) + 1) * width, 0);
  prepared = true;
}

// Numbers the rows of each watched column from 0 and gives each a bit. `clash` then tells, per
// slot and watched column, which of those rows are lost when the slot is placed, and `fitAt` keeps
// per depth which are left, so that Place can update a column with a single and-not.
void ExactCover::PrepareWatches(const std::vector<int>& rowsThrough, const std::vector<int>& slotOfRow) {
  constexpr int WatchRows = WatchWords * WordBits;
  watchColumn.clear();
  watchBranch.clear();
  for (int c = 0; c < primaryColumns && !fixedOrder; ++c) {
    const int rows = rowsThrough[static_cast<std::size_t>(c)];
    if (rows > 0 && rows <= MostWatchedRows) {
      watchColumn.push_back(c);
      // Interchangeable columns are watched for dead ends but not branched on, because their rows
      // have an order to keep.
      watchBranch.push_back(interchangeableSet[static_cast<std::size_t>(c)] < 0);
    }
  }
  // Keep the clash table within bounds on huge problems: watch the columns with fewest rows.
  const std::size_t slots = candidateRow.size();
  // The clash table takes slots * watched * WatchWords words. At one word per column, 100000 slots
  // leave room for 4194304 / 100000 = 41 watched columns. The max avoids dividing by zero when
  // there are no candidates.
  const std::size_t mostWatched = MostClashWords / WatchWords / std::max<std::size_t>(slots, 1);
  if (watchColumn.size() > mostWatched) {
    std::vector<std::size_t> order(watchColumn.size());
    for (std::size_t w = 0; w < order.size(); ++w) {
      order[w] = w;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return rowsThrough[static_cast<std::size_t>(watchColumn[a])] <
             rowsThrough[static_cast<std::size_t>(watchColumn[b])];
    });
    order.resize(mostWatched);
    // Fewest rows decided which columns stay; this puts the survivors back in column order, the
    // order in which Search looks for a forced row.
    std::sort(order.begin(), order.end());
    std::vector<int> columns;
    std::vector<bool> branch;
    for (std::size_t w : order) {
      columns.push_back(watchColumn[w]);
      branch.push_back(watchBranch[w]);
    }
    watchColumn = std::move(columns);
    watchBranch = std::move(branch);
  }
  const std::size_t watched = watchColumn.size();
  watchSlot.assign(watched * WatchRows, -1);
  // Per watched column and column: which of the watched column's rows hold that column.
  std::vector<std::uint64_t> holds(watched * static_cast<std::size_t>(columnCount) * WatchWords, 0);
  std::vector<int> watchIndex(static_cast<std::size_t>(primaryColumns), -1);
  for (std::size_t w = 0; w < watched; ++w) {
    watchIndex[static_cast<std::size_t>(watchColumn[w])] = static_cast<int>(w);
  }
  std::vector<int> filled(watched, 0);
  for (std::size_t row = 0; row < rowColumns.size(); ++row) {
    if (firstPrimary[row] < 0) {
      continue;
    }
    for (int column : rowColumns[row]) {
      const int w = column < primaryColumns ? watchIndex[static_cast<std::size_t>(column)] : -1;
      if (w < 0) {
        continue;
      }
      // The row's bit number within this watched column. It stays below MostWatchedRows, so it
      // fits the watch words.
      const int k = filled[static_cast<std::size_t>(w)]++;
      watchSlot[static_cast<std::size_t>(w) * WatchRows + static_cast<std::size_t>(k)] = slotOfRow[row];
      // Secondary columns are recorded too, since two rows sharing one of them exclude each other
      // just the same.
      for (int other : rowColumns[row]) {
        holds[(static_cast<std::size_t>(w) * static_cast<std::size_t>(columnCount) + static_cast<std::size_t>(other)) *
                  WatchWords +
              static_cast<std::size_t>(k / WordBits)] |= std::uint64_t{1} << static_cast<unsigned>(k % WordBits);
      }
    }
  }
  // Joins the rows that hold any of the slot's columns. A slot that covers the watched column
  // itself therefore clashes with all of that column's rows, its own included.
  clash.assign(slots * watched * WatchWords, 0);
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const auto& columns = rowColumns[static_cast<std::size_t>(candidateRow[slot])];
    for (std::size_t w = 0; w < watched; ++w) {
      std::uint64_t* out = &clash[(slot * watched + w) * WatchWords];
      for (int column : columns) {
        const std::uint64_t* in =
            &holds[(w * static_cast<std::size_t>(columnCount) + static_cast<std::size_t>(column)) * WatchWords];
        for (int i = 0; i < WatchWords; ++i) {
          out[i] |= in[i];
        }
      }
    }
  }
  // Only depth 0 is filled, with every row possible. Place writes a deeper level before Search
  // reads it and never writes depth 0, so this start state also serves later calls of Solve.
  fitAt.assign((static_cast<std::size_t>(primaryColumns) + 1) * watched * WatchWords, 0);
  for (std::size_t w = 0; w < watched; ++w) {
    const int rows = filled[w];
    for (int k = 0; k < rows; ++k) {
      fitAt[w * WatchWords + static_cast<std::size_t>(k / WordBits)] |= std::uint64_t{1}
                                                                        << static_cast<unsigned>(k % WordBits);
    }
  }
}

// Builds, per column and chunk of the covered mask, a table from the chunk's value to the
// candidates it still allows. Search combines a few lookups instead of testing candidates one by
// one.
void ExactCover::PrepareTables() {
  const auto width = static_cast<std::size_t>(words);
  chunkStart.assign(static_cast<std::size_t>(primaryColumns) + 1, 0);
  chunkPlace.clear();
  table.clear();
  allCandidates.assign(static_cast<std::size_t>(primaryColumns), 0);
  // All or nothing: one column with more than 64 candidates switches the tables off for the whole
  // problem, and Search falls back on Fits.
  byTables = true;
  for (int c = 0; c < primaryColumns; ++c) {
    if (candidateStart[static_cast<std::size_t>(c) + 1] - candidateStart[static_cast<std::size_t>(c)] >
        MaxTabledCandidates) {
      byTables = false;
      break;
    }
  }
  if (!byTables) {
    return;
  }
  chunkBits = candidateRow.size() >= WideChunkRows ? WideChunkBits : NarrowChunkBits;
  const std::uint64_t chunkValues = std::uint64_t{1} << chunkBits;
  const int chunks = words * WordBits / chunkBits;
  for (int c = 0; c < primaryColumns; ++c) {
    const int first = candidateStart[static_cast<std::size_t>(c)];
    const int count = candidateStart[static_cast<std::size_t>(c) + 1] - first;
    // A shift by 64 is undefined, hence the separate case for a full word. Three candidates give
    // 0b111, none give 0.
    allCandidates[static_cast<std::size_t>(c)] =
        count == MaxTabledCandidates ? ~std::uint64_t{0} : (std::uint64_t{1} << static_cast<unsigned>(count)) - 1;
    for (int chunk = 0; chunk < chunks; ++chunk) {
      // Per bit of the chunk, the candidates that cover that column and those that need it
      // covered already.
      std::array<std::uint64_t, MostChunkBits> uses{};
      std::array<std::uint64_t, MostChunkBits> wants{};
      bool touched = false;
      for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(first + i);
        const int need = candidateNeed[slot];
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(i);
        for (std::uint64_t u = Chunk(&candidateMask[slot * width], chunk, chunkBits); u != 0; u &= u - 1) {
          uses[static_cast<std::size_t>(std::countr_zero(u))] |= bit;
          touched = true;
        }
        if (need >= 0) {
          for (std::uint64_t u = Chunk(&needMask[static_cast<std::size_t>(need)], chunk, chunkBits); u != 0;
               u &= u - 1) {
            wants[static_cast<std::size_t>(std::countr_zero(u))] |= bit;
            touched = true;
          }
        }
      }
      // No candidate covers or needs a column in this chunk, so its table would rule out nothing
      // and only cost a lookup at every node.
      if (!touched) {
        continue;
      }
      // usedBy[v]: candidates clashing with the columns set in v; wantedBy[v]: candidates needing
      // one of them. A value rules out what it covers and what its missing columns are needed by.
      std::array<std::uint64_t, std::size_t{1} << MostChunkBits> usedBy{};
      std::array<std::uint64_t, std::size_t{1} << MostChunkBits> wantedBy{};
      // Each value builds on the one without its lowest set bit: usedBy[0b0110] is usedBy[0b0100]
      // joined with uses[1]. Smaller values must therefore be done first; the entry for 0 stays
      // empty.
      for (std::uint64_t value = 1; value < chunkValues; ++value) {
        const auto low = static_cast<std::size_t>(std::countr_zero(value));
        usedBy[value] = usedBy[value & (value - 1)] | uses[low];
        wantedBy[value] = wantedBy[value & (value - 1)] | wants[low];
      }
      // One place is added for each block of chunkValues table entries, so the index of a place,
      // shifted by chunkBits, is where its block starts. Search relies on the two staying in step.
      chunkPlace.push_back({static_cast<std::uint32_t>(chunk * chunkBits / WordBits),
                            static_cast<std::uint32_t>(chunk * chunkBits % WordBits)});
      // With 4-bit chunks and only bit 0 covered, the entry drops the candidates that use bit 0
      // and those that need bit 1, 2 or 3.
      for (std::uint64_t value = 0; value < chunkValues; ++value) {
        table.push_back(allCandidates[static_cast<std::size_t>(c)] &
                        ~(usedBy[value] | wantedBy[~value & (chunkValues - 1)]));
      }
    }
    chunkStart[static_cast<std::size_t>(c) + 1] = static_cast<int>(chunkPlace.size());
  }
}

// True when the slot shares no column with `covered` and every column it needs first is covered. A
// positive Words fixes the loop length at compile time; 0 takes it from `words`.
template <int Words>
bool ExactCover::Fits(int slot, const std::uint64_t* covered) const {
  const int n = Words > 0 ? Words : words;
  const std::uint64_t* mask = &candidateMask[static_cast<std::size_t>(slot) * static_cast<std::size_t>(n)];
  std::uint64_t overlap = 0;
  for (int w = 0; w < n; ++w) {
    overlap |= mask[w] & covered[w];
  }
  const int need = candidateNeed[static_cast<std::size_t>(slot)];
  if (overlap != 0 || need < 0) {
    return overlap == 0;
  }
  const std::uint64_t* required = &needMask[static_cast<std::size_t>(need)];
  std::uint64_t missing = 0;
  for (int w = 0; w < n; ++w) {
    missing |= required[w] & ~covered[w];
  }
  return missing == 0;
}

// Chooses a slot at this depth and searches on below it. The result says whether to go on, not
// whether a cover was found: a dead end returns true, and only a stop returns false.
template <int Words>
bool ExactCover::Place(int depth, int slot) {
  const int n = Words > 0 ? Words : words;
  const auto width = static_cast<std::size_t>(n);
  const std::uint64_t* covered = &coveredAt[static_cast<std::size_t>(depth) * width];
  std::uint64_t* next = &coveredAt[static_cast<std::size_t>(depth + 1) * width];
  const std::uint64_t* mask = &candidateMask[static_cast<std::size_t>(slot) * width];
  // Tested before counting, so nodes never exceeds the limit. The false goes up through all depths
  // and makes Solve report an incomplete search.
  if (nodeLimit > 0 && result.nodes >= nodeLimit) {
    return false;
  }
  ++result.nodes;
  for (int w = 0; w < n; ++w) {
    next[w] = covered[w] | mask[w];
  }
  const std::size_t watched = watchColumn.size();
  if (watched > 0) {
    const std::uint64_t* fit = &fitAt[static_cast<std::size_t>(depth) * watched * WatchWords];
    std::uint64_t* nextFit = &fitAt[static_cast<std::size_t>(depth + 1) * watched * WatchWords];
    const std::uint64_t* rules = &clash[static_cast<std::size_t>(slot) * watched * WatchWords];
    bool dead = false;
    for (std::size_t w = 0; w < watched; ++w) {
      std::uint64_t left = 0;
      for (std::size_t i = 0; i < WatchWords; ++i) {
        nextFit[w * WatchWords + i] = fit[w * WatchWords + i] & ~rules[w * WatchWords + i];
        left |= nextFit[w * WatchWords + i];
      }
      const int column = watchColumn[w];
      // No rows left is fatal only while the column is uncovered, since covering it clears all its
      // rows as well. The test must use `next`, which already includes the row being placed.
      dead = dead || (left == 0 && (next[column / WordBits] >> static_cast<unsigned>(column % WordBits) & 1U) == 0);
    }
    if (dead) {
      return true;  // a watched column can no longer be covered
    }
  }
  // Holds row numbers, as callers know them, and not slots. It is popped even when the search
  // stops, so the vector is balanced on every way out.
  chosen.push_back(candidateRow[static_cast<std::size_t>(slot)]);
  const bool keepGoing = Search<Words>(depth + 1);
  chosen.pop_back();
  return keepGoing;
}

// Returns false when the search must stop (limit reached or the callback said so).
template <int Words>
bool ExactCover::Search(int depth) {
  const int n = Words > 0 ? Words : words;
  const std::uint64_t* covered = &coveredAt[static_cast<std::size_t>(depth) * static_cast<std::size_t>(n)];
  int column = -1;
  for (int w = 0; w < n; ++w) {
    const std::uint64_t open = ~covered[w] & primaryMask[static_cast<std::size_t>(w)];
    if (open != 0) {
      column = w * WordBits + std::countr_zero(open);
      break;
    }
  }
  // No open primary column means the chosen rows form a cover. With no primary columns at all, the
  // empty choice counts as the one solution.
  if (column < 0) {
    ++result.solutions;
    if (result.solutions == 1) {
      result.firstSolution = chosen;
    }
    if (callback != nullptr && *callback && !(*callback)(chosen)) {
      return false;
    }
    // A limit of 0 means none. Reaching the limit counts as a stop, so a search that finds exactly
    // that many covers ends as incomplete even if there are no more.
    return limit == 0 || result.solutions < limit;
  }
  // All lower primary columns are covered, so a row that fits and covers this column has it as its
  // lowest. That is why this one list holds every possible choice.
  const int first = candidateStart[static_cast<std::size_t>(column)];
  const int end = candidateStart[static_cast<std::size_t>(column) + 1];
  std::uint64_t fits = 0;
  if (byTables) {
    fits = allCandidates[static_cast<std::size_t>(column)];
    const int chunkEnd = chunkStart[static_cast<std::size_t>(column) + 1];
    const std::uint64_t chunkMask = (std::uint64_t{1} << chunkBits) - 1;
    for (int k = chunkStart[static_cast<std::size_t>(column)]; k < chunkEnd; ++k) {
      const ChunkPlace place = chunkPlace[static_cast<std::size_t>(k)];
      // Bit i stands for slot first + i and survives only if each chunk's table allows it; this
      // covers clashes and unmet needs in one step, so no call of Fits is needed later.
      fits &= table[(static_cast<std::size_t>(k) << chunkBits) + ((covered[place.word] >> place.shift) & chunkMask)];
    }
  }
  // A watched column with one row left takes it now.
  const std::size_t watched = watchColumn.size();
  if (watched > 0) {
    const std::uint64_t* fit = &fitAt[static_cast<std::size_t>(depth) * watched * WatchWords];
    for (std::size_t w = 0; w < watched; ++w) {
      static_assert(WatchWords == 1);
      const std::uint64_t left = fit[w];
      // True for exactly one set bit: 0b0100 & 0b0011 is 0, whereas 0b0110 & 0b0101 is not.
      const bool single = left != 0 && (left & (left - 1)) == 0;
      const int other = watchColumn[w];
      if (!single || !watchBranch[w] ||
          (covered[other / WordBits] >> static_cast<unsigned>(other % WordBits) & 1U) != 0) {
        continue;
      }
      const int k = std::countr_zero(left);
      const int slot = watchSlot[w * WatchWords * WordBits + static_cast<std::size_t>(k)];
      // Every cover below this node must use this row, so nothing else is tried. Clashing rows are
      // already gone from `left`, so Fits can fail only on a column needed first, and then the
      // node is a dead end.
      return !Fits<Words>(slot, covered) || Place<Words>(depth, slot);
    }
  }
  // A column with far fewer rows in all than the first one has candidates left is the better
  // branch: most of those candidates die at once, so it has to be a clear win. Counting the
  // candidates left is only worth it when the column has that many to begin with.
  if (!shortColumn.empty() && shortRows[0] * ShortColumnMargin < end - first) {
    int options = 0;
    if (byTables) {
      options = std::popcount(fits);
    } else {
      for (int i = first; i < end; ++i) {
        options += Fits<Words>(i, covered) ? 1 : 0;
      }
    }
    for (std::size_t s = 0; s < shortColumn.size() && shortRows[s] * ShortColumnMargin < options; ++s) {
      const int other = shortColumn[s];
      if ((covered[other / WordBits] >> static_cast<unsigned>(other % WordBits) & 1U) != 0) {
        continue;
      }
      const int slotEnd = shortStart[s + 1];
      for (int k = shortStart[s]; k < slotEnd; ++k) {
        const int slot = shortSlot[static_cast<std::size_t>(k)];
        if (Fits<Words>(slot, covered) && !Place<Words>(depth, slot)) {
          return false;
        }
      }
      // The column has to be covered by one of its own rows and all of those were tried, so the
      // first column's candidates must not be searched as well; that would find the same covers
      // again.
      return true;
    }
  }
  if (byTables) {
    // Takes the lowest bit first, which is the order the rows were added in, the same as in the
    // loop without tables.
    while (fits != 0) {
      const int slot = first + std::countr_zero(fits);
      fits &= fits - 1;
      if (!Place<Words>(depth, slot)) {
        return false;
      }
    }
    return true;
  }
  for (int i = first; i < end; ++i) {
    if (Fits<Words>(i, covered) && !Place<Words>(depth, i)) {
      return false;
    }
  }
  return true;
}

// Can be called repeatedly; the prepared data is rebuilt only after a row or a set was added. A
// negative limit is treated as 0.
ExactCover::Result ExactCover::Solve(std::int64_t limit_, const SolutionCallback& onSolution) {
  if (!prepared) {
    Prepare();
  }
  result = Result{};
  limit = std::max<std::int64_t>(0, limit_);
  // Points at the caller's argument, which is valid only during this call, and is therefore
  // cleared before returning.
  callback = &onSolution;
  chosen.clear();
  chosen.reserve(static_cast<std::size_t>(primaryColumns));
  // Only the mask of depth 0 needs clearing, as Place overwrites each deeper one before it is
  // read.
  std::fill(coveredAt.begin(), coveredAt.begin() + words, std::uint64_t{0});
  // Up to 256 columns the search runs with a fixed mask width; wider problems use the version that
  // reads `words`.
  switch (words) {
    case 1:
      result.complete = Search<1>(0);
      break;
    case 2:
      result.complete = Search<2>(0);
      break;
    case 3:
      result.complete = Search<3>(0);
      break;
    case 4:
      result.complete = Search<4>(0);
      break;
    default:
      result.complete = Search<0>(0);
      break;
  }
  callback = nullptr;
  return result;
}

}  // namespace Tovrek::Tessary
