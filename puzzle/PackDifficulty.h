#pragma once

#include <string>

#include "puzzle/PackInfo.h"

namespace Tovrek::Tessary {

// How hard the levels of a pack are, as a range from its easiest level to its hardest, for the
// pack cards. Rated by the number of pieces to fit, which the player sees at a glance and which
// grows with the solver's effort across the shipped packs; when the catalogue gives each level a
// difficulty of its own, LevelRating is the one place to read it instead.
class PackDifficulty {
public:
  enum class Rating { Easy = 0, Medium = 1, Hard = 2, Expert = 3 };

  struct Range {
    bool known = false;  // false when no level of the pack could be read
    int minPieces = 0;
    int maxPieces = 0;
    Rating easiest = Rating::Easy;
    Rating hardest = Rating::Easy;
  };

  static Rating RatingForPieces(int pieces);
  // Reads every level of the pack (each is parsed once for the run); broken levels are left out.
  static Range Of(PackInfo& pack);
  // The string-table key of the card's line ("EASY", "EASY TO HARD"); none for an unknown range.
  static const char* RangeKey(const Range& range);
  // The card's line in the player's language; empty for an unknown range.
  static std::string RangeText(const Range& range);

private:
  static Rating LevelRating(LevelData& level);
};

}  // namespace Tovrek::Tessary
