#include "puzzle/PackDifficulty.h"

#include <algorithm>
#include <array>

#include "services/StringTable.h"

namespace Tovrek::Tessary {

namespace {

// The string-table keys of the card's line, by easiest and hardest rating: a whole phrase each, so
// that a language words a range its own way.
constexpr std::array<std::array<const char*, 4>, 4> RangeKeys{{
    {"difficulty.easy", "difficulty.easy_to_medium", "difficulty.easy_to_hard", "difficulty.easy_to_expert"},
    {nullptr, "difficulty.medium", "difficulty.medium_to_hard", "difficulty.medium_to_expert"},
    {nullptr, nullptr, "difficulty.hard", "difficulty.hard_to_expert"},
    {nullptr, nullptr, nullptr, "difficulty.expert"},
}};

// The piece counts where each rating starts; the shipped packs ramp from 2 to about 20 pieces.
constexpr int MediumFrom = 5;
constexpr int HardFrom = 9;
constexpr int ExpertFrom = 14;

}  // namespace

PackDifficulty::Rating PackDifficulty::RatingForPieces(int pieces) {
  if (pieces >= ExpertFrom) {
    return Rating::Expert;
  }
  if (pieces >= HardFrom) {
    return Rating::Hard;
  }
  if (pieces >= MediumFrom) {
    return Rating::Medium;
  }
  return Rating::Easy;
}

PackDifficulty::Rating PackDifficulty::LevelRating(LevelData& level) {
  return RatingForPieces(static_cast<int>(level.Shapes().size()));
}

PackDifficulty::Range PackDifficulty::Of(PackInfo& pack) {
  Range range;
  for (const auto& level : pack.LevelDatas()) {
    // A level found broken is not read again: only a level that parses has pieces to count.
    if (level == nullptr || level->IsBroken() || !level->TryParse()) {
      continue;
    }
    const int pieces = static_cast<int>(level->Shapes().size());
    const Rating rating = LevelRating(*level);
    if (!range.known) {
      range = {true, pieces, pieces, rating, rating};
      continue;
    }
    range.minPieces = std::min(range.minPieces, pieces);
    range.maxPieces = std::max(range.maxPieces, pieces);
    range.easiest = std::min(range.easiest, rating);
    range.hardest = std::max(range.hardest, rating);
  }
  return range;
}

const char* PackDifficulty::RangeKey(const Range& range) {
  const auto easiest = static_cast<std::size_t>(range.easiest);
  const auto hardest = static_cast<std::size_t>(range.hardest);
  return range.known && easiest < RangeKeys.size() && hardest < RangeKeys.size() ? RangeKeys[easiest][hardest]
                                                                                 : nullptr;
}

std::string PackDifficulty::RangeText(const Range& range) {
  const char* key = RangeKey(range);
  return key != nullptr ? Strings::Text(key) : std::string();
}

}  // namespace Tovrek::Tessary
