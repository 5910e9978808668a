#include "puzzle/PackDifficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/TextAsset.h"

using namespace Tovrek::Tessary;

namespace {

// A one-row level of `pieces` one-cell pieces.
std::string RowLevel(int pieces) {
  std::string text = "t" + std::to_string(pieces) + ",0,false,1," + std::to_string(pieces);
  for (int i = 0; i < pieces; ++i) {
    text += "," + std::to_string(i + 2);
  }
  return text;
}

PackInfo PackOf(const std::vector<std::string>& levels) {
  PackInfo pack;
  pack.packId = "p";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    pack.levelFiles.push_back(TextAsset::FromText("p_" + std::to_string(i), levels[i]));
  }
  return pack;
}

}  // namespace

TEST(PackDifficulty, ThePiecesOfTheEasiestAndHardestLevelsGiveTheRange) {
  const struct {
    std::vector<std::string> levels;
    const char* text;
    int minPieces;
    int maxPieces;
  } cases[] = {
      {{RowLevel(2), RowLevel(4)}, "EASY", 2, 4},
      {{RowLevel(4), RowLevel(5)}, "EASY TO MEDIUM", 4, 5},
      {{RowLevel(9), RowLevel(6), RowLevel(8)}, "MEDIUM TO HARD", 6, 9},
      {{RowLevel(13), RowLevel(14)}, "HARD TO EXPERT", 13, 14},
      {{"not a level", RowLevel(3), RowLevel(20)}, "EASY TO EXPERT", 3, 20},  // the broken one is left out
      {{"not a level"}, "", 0, 0},
  };
  for (const auto& c : cases) {
    PackInfo pack = PackOf(c.levels);
    const PackDifficulty::Range range = PackDifficulty::Of(pack);
    EXPECT_EQ(PackDifficulty::RangeText(range), c.text) << c.levels.back();
    EXPECT_EQ(range.minPieces, c.minPieces) << c.levels.back();
    EXPECT_EQ(range.maxPieces, c.maxPieces) << c.levels.back();
  }
}
