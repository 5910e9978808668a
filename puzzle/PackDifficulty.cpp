#include "puzzle/PackDifficulty.h"

#include <algorithm>
#include <array>

#include "services/StringTable.h"

namespace Tovrek::Tessary {

namespace {

// The string-table keys of the ratings' names, by rating.
constexpr std::array<const char*, 4> RatingKeys{"difficulty.easy", "difficulty.medium", "difficulty.hard",
                                                "difficulty.expert"};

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

std::string PackDifficulty::RatingName(Rating rating) {
  return Strings::Text(RatingKeys[static_cast<std::size_t>(rating)]);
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

std::string PackDifficulty::RangeText(const Range& range) {
  if (!range.known) {
    return {};
  }
  if (range.easiest == range.hardest) {
    return RatingName(range.easiest);
  }
  return Strings::Text("difficulty.range",
                       {{"easiest", RatingName(range.easiest)}, {"hardest", RatingName(range.hardest)}});
}

}  // namespace Tovrek::Tessary
