#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Tovrek::Tessary {

// Exact cover by dancing links: pick a set of rows so that every primary column is covered
// exactly once and every secondary column at most once. The level solver turns "every open
// cell covered once, every piece used once" into this form; secondary columns carry side
// conditions such as the order in which interchangeable pieces may be used.
//
// The column with the fewest remaining rows is branched on first, which makes forced moves
// (a cell only one piece can still reach) cost nothing.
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
  // Returns -1 and adds nothing when a column is out of range or repeated.
  int AddRow(const std::vector<int>& columns);

  int RowCount() const { return static_cast<int>(rowStart.size()); }
  int PrimaryColumns() const { return primaryColumns; }

  // Counts covers, stopping once `limit` have been found (0: no limit). The links are restored
  // afterwards, so Solve may be called again.
  Result Solve(std::int64_t limit, const SolutionCallback& onSolution = {});

private:
  int ChooseColumn() const;
  void Cover(int column);
  void Uncover(int column);
  bool Search(std::vector<int>& chosen);

  int primaryColumns;
  int columnCount;
  // Node 0 is the root, nodes 1 .. columnCount are the column headers. The links of one node
  // sit together because the search spends nearly all its time following them.
  struct Node {
    int left, right, up, down, column;
  };
  std::vector<Node> nodes;
  Node& N(int node) { return nodes[static_cast<std::size_t>(node)]; }
  const Node& N(int node) const { return nodes[static_cast<std::size_t>(node)]; }
  std::vector<int> rowOf;     // row id per node (-1 for headers)
  std::vector<int> size;      // rows left in each column (indexed by header node)
  std::vector<int> rowStart;  // first node of each row

  // Search state.
  std::int64_t limit = 0;
  const SolutionCallback* callback = nullptr;
  Result result;
};

}  // namespace Tovrek::Tessary
