#include "puzzle/solver/ExactCover.h"

#include <algorithm>
#include <limits>

namespace Tovrek::Tessary {

ExactCover::ExactCover(int primaryColumns_, int secondaryColumns)
    : primaryColumns(std::max(0, primaryColumns_)), columnCount(primaryColumns + std::max(0, secondaryColumns)) {
  const auto headers = static_cast<std::size_t>(columnCount) + 1;
  nodes.resize(headers);
  rowOf.assign(headers, -1);
  size.assign(headers, 0);
  for (int node = 0; node <= columnCount; ++node) {
    nodes[static_cast<std::size_t>(node)] = {node, node, node, node, node};
  }
  // Only primary columns hang in the root's list: a secondary column never has to be covered,
  // so the search never branches on one.
  for (int node = 1; node <= primaryColumns; ++node) {
    N(node).left = node - 1;
    N(node - 1).right = node;
  }
  N(0).left = primaryColumns;
  N(primaryColumns).right = 0;
}

int ExactCover::AddRow(const std::vector<int>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] < 0 || columns[i] >= columnCount ||
        std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i), columns[i]) !=
            columns.begin() + static_cast<std::ptrdiff_t>(i)) {
      return -1;
    }
  }
  const int row = RowCount();
  const int first = static_cast<int>(nodes.size());
  rowStart.push_back(first);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int header = columns[i] + 1;
    const int node = static_cast<int>(nodes.size());
    nodes.push_back({i == 0 ? node : node - 1, first, nodes[static_cast<std::size_t>(header)].up, header, header});
    if (i > 0) {
      N(node - 1).right = node;
      N(first).left = node;
    }
    rowOf.push_back(row);
    N(N(header).up).down = node;
    N(header).up = node;
    ++size[static_cast<std::size_t>(header)];
  }
  return row;
}

int ExactCover::ChooseColumn() const {
  int best = -1;
  int bestSize = std::numeric_limits<int>::max();
  for (int c = N(0).right; c != 0; c = N(c).right) {
    if (size[static_cast<std::size_t>(c)] < bestSize) {
      bestSize = size[static_cast<std::size_t>(c)];
      best = c;
      if (bestSize <= 1) {
        break;
      }
    }
  }
  return best;
}

void ExactCover::Cover(int c) {
  N(N(c).left).right = N(c).right;
  N(N(c).right).left = N(c).left;
  for (int i = N(c).down; i != c; i = N(i).down) {
    for (int j = N(i).right; j != i; j = N(j).right) {
      N(N(j).down).up = N(j).up;
      N(N(j).up).down = N(j).down;
      --size[static_cast<std::size_t>(N(j).column)];
    }
  }
}

void ExactCover::Uncover(int c) {
  for (int i = N(c).up; i != c; i = N(i).up) {
    for (int j = N(i).left; j != i; j = N(j).left) {
      ++size[static_cast<std::size_t>(N(j).column)];
      N(N(j).down).up = j;
      N(N(j).up).down = j;
    }
  }
  N(N(c).left).right = c;
  N(N(c).right).left = c;
}

// Returns false when the search must stop (limit reached or the callback said so).
bool ExactCover::Search(std::vector<int>& chosen) {
  if (N(0).right == 0) {
    ++result.solutions;
    if (result.solutions == 1) {
      result.firstSolution = chosen;
    }
    if (callback != nullptr && *callback && !(*callback)(chosen)) {
      return false;
    }
    return limit == 0 || result.solutions < limit;
  }
  const int c = ChooseColumn();
  if (size[static_cast<std::size_t>(c)] == 0) {
    return true;
  }
  Cover(c);
  bool keepGoing = true;
  for (int r = N(c).down; r != c && keepGoing; r = N(r).down) {
    ++result.nodes;
    chosen.push_back(rowOf[r]);
    for (int j = N(r).right; j != r; j = N(j).right) {
      Cover(N(j).column);
    }
    keepGoing = Search(chosen);
    for (int j = N(r).left; j != r; j = N(j).left) {
      Uncover(N(j).column);
    }
    chosen.pop_back();
  }
  Uncover(c);
  return keepGoing;
}

ExactCover::Result ExactCover::Solve(std::int64_t limit_, const SolutionCallback& onSolution) {
  result = Result{};
  limit = std::max<std::int64_t>(0, limit_);
  callback = &onSolution;
  std::vector<int> chosen;
  result.complete = Search(chosen);
  callback = nullptr;
  return result;
}

}  // namespace Tovrek::Tessary
