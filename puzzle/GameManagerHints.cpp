// The level play's hints: which solution spots are still to be shown, and which pieces are twins.
#include <algorithm>
#include <map>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "puzzle/GameManager.h"

namespace Tovrek::Tessary {

namespace {

bool IsOdd(int value) { return value % 2 != 0; }

// The piece's cells moved so that its anchor lies at the origin (in a triangle level at the
// origin's neighbour of the same orientation), by the board's placement rule. Two pieces with
// the same moved cells cover the same cells whenever one lies on the other's spot.
std::vector<std::pair<int, int>> MovedToOrigin(LevelData& level, const LevelData::Shape& shape) {
  const LevelData::LevelType type = level.Type();
  const CellPos anchor = shape.Anchor();
  const CellPos target{type == LevelData::LevelType::Triangle && shape.IsAnchorFlipped() ? 1 : 0, 0};
  const bool vertical = level.IsVertHexagons();
  // A move by an odd number of offset rows (columns) shifts the cells of odd-distance rows
  // (columns) by one, or the piece would shear.
  const bool correct = type == LevelData::LevelType::Hexagon &&
                       (vertical ? IsOdd(anchor.y) != IsOdd(target.y) : IsOdd(anchor.x) != IsOdd(target.x));
  std::vector<std::pair<int, int>> cells;
  cells.reserve(shape.cellPositions.size());
  for (const CellPos& cell : shape.cellPositions) {
    const int dx = cell.x - anchor.x;
    const int dy = cell.y - anchor.y;
    int x = target.x + dx;
    int y = target.y + dy;
    if (correct && vertical && IsOdd(dy)) {
      x += IsOdd(anchor.y) ? -1 : 1;
    } else if (correct && !vertical && IsOdd(dx)) {
      y += IsOdd(anchor.x) ? -1 : 1;
    }
    cells.emplace_back(x, y);
  }
  return cells;
}

}  // namespace

bool GameManager::IsDrawable(LevelData& level) {
  switch (level.Type()) {
    case LevelData::LevelType::Square:
    case LevelData::LevelType::Triangle:
    case LevelData::LevelType::Hexagon:
      return true;
  }
  return false;
}

std::vector<int> GameManager::TwinGroups(LevelData& level) {
  const std::vector<LevelData::Shape>& shapes = level.Shapes();
  std::vector<int> groups(shapes.size());
  std::map<std::vector<std::pair<int, int>>, int> firstOfShape;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].cellPositions.empty()) {
      groups[i] = static_cast<int>(i);
      continue;
    }
    groups[i] = firstOfShape.emplace(MovedToOrigin(level, shapes[i]), static_cast<int>(i)).first->second;
  }
  return groups;
}

std::vector<bool> GameManager::CoveredSpots(LevelData& level, const std::vector<int>& groups,
                                            const std::vector<std::optional<CellPos>>& positions) {
  const std::vector<LevelData::Shape>& shapes = level.Shapes();
  std::vector<bool> covered(shapes.size());
  // The spots of each group by their anchor cell: a piece of the group lying on one covers it.
  std::map<std::pair<int, std::pair<int, int>>, std::size_t> spots;
  for (std::size_t i = 0; i < shapes.size() && i < groups.size(); ++i) {
    if (!shapes[i].cellPositions.empty()) {
      spots.emplace(std::pair{groups[i], std::pair{shapes[i].Anchor().x, shapes[i].Anchor().y}}, i);
    }
  }
  for (std::size_t i = 0; i < positions.size() && i < groups.size(); ++i) {
    if (!positions[i]) {
      continue;
    }
    const auto spot = spots.find(std::pair{groups[i], std::pair{positions[i]->x, positions[i]->y}});
    if (spot != spots.end()) {
      covered[spot->second] = true;
    }
  }
  return covered;
}

int GameManager::HintPieceForSpot(LevelData& level, const std::vector<int>& groups,
                                  const std::vector<std::optional<CellPos>>& positions, int spotIndex) {
  if (spotIndex < 0 || static_cast<std::size_t>(spotIndex) >= groups.size()) {
    return spotIndex;
  }
  const std::vector<bool> covered = CoveredSpots(level, groups, positions);
  const std::vector<LevelData::Shape>& shapes = level.Shapes();
  // Whether piece i lies on a spot of its group.
  auto liesRight = [&](std::size_t i) {
    if (i >= positions.size() || !positions[i]) {
      return false;
    }
    for (std::size_t j = 0; j < shapes.size(); ++j) {
      if (groups[j] == groups[i] && !shapes[j].cellPositions.empty() && positions[i]->Equals(shapes[j].Anchor())) {
        return true;
      }
    }
    return false;
  };
  const auto spot = static_cast<std::size_t>(spotIndex);
  if (!liesRight(spot)) {
    return spotIndex;
  }
  // The spot's own piece lies on a twin's spot. Free spots whose piece lies elsewhere and
  // pieces still to place whose own spot is taken come in equal numbers; pair them in index
  // order, so that two hints of one group never stand for the same piece.
  std::vector<int> freeSpotsOfPlacedPieces;
  std::vector<int> piecesOfTakenSpots;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i] != groups[spot]) {
      continue;
    }
    const bool lies = liesRight(i);
    if (!covered[i] && lies) {
      freeSpotsOfPlacedPieces.push_back(static_cast<int>(i));
    } else if (covered[i] && !lies) {
      piecesOfTakenSpots.push_back(static_cast<int>(i));
    }
  }
  const auto found = std::find(freeSpotsOfPlacedPieces.begin(), freeSpotsOfPlacedPieces.end(), spotIndex);
  const auto rank = static_cast<std::size_t>(found - freeSpotsOfPlacedPieces.begin());
  return rank < piecesOfTakenSpots.size() ? piecesOfTakenSpots[rank] : spotIndex;
}

std::vector<int> GameManager::HintSpotsLeft() const {
  std::vector<int> spots;
  if (activeLevelData == nullptr || activeLevelSaveData == nullptr || !IsDrawable(*activeLevelData)) {
    return spots;
  }
  const auto& positions = activeLevelSaveData->placedCellPositions;
  const auto& hinted = activeLevelSaveData->hintsPlaced;
  const std::vector<bool> covered = CoveredSpots(*activeLevelData, activeTwinGroups, positions);
  for (const LevelData::Shape& shape : activeLevelData->Shapes()) {
    if (shape.index < 0 || static_cast<std::size_t>(shape.index) >= covered.size() || shape.cellPositions.empty()) {
      continue;
    }
    const bool alreadyHinted = std::find(hinted.begin(), hinted.end(), shape.index) != hinted.end();
    if (!covered[static_cast<std::size_t>(shape.index)] && !alreadyHinted) {
      spots.push_back(shape.index);
    }
  }
  return spots;
}

bool GameManager::HasHintLeft() const { return !HintSpotsLeft().empty(); }

bool GameManager::TryUseHint(int& shapeIndex) {
  shapeIndex = -1;
  if (activeLevelData == nullptr || activeLevelSaveData == nullptr) {
    Engine::Log::Error("[GameManager] TryUseHint | Level data is null");
    return false;
  }
  if (!IsDrawable(*activeLevelData)) {
    Engine::Log::Warning("[GameManager] TryUseHint | Level " + activeLevelData->Id() +
                         " has a type the board cannot draw; no hint is sold");
    return false;
  }
  // Spots, not pieces: of twins, the one lying on another's spot lies right, and the hint goes
  // to the spot that is still bare.
  const std::vector<int> candidates = HintSpotsLeft();
  if (candidates.empty()) {
    return false;
  }
  if (!freeHints && !services.trySpend(CoinsCurrencyId, hintCoinCost)) {
    return false;
  }
  const int chosen =
      candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
  activeLevelSaveData->hintsPlaced.push_back(chosen);
  ++statistics.hintsUsed;
  shapeIndex = chosen;
  return true;
}

}  // namespace Tovrek::Tessary
