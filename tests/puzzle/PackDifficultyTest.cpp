/*
 * Packs are made from generated one-row levels, reduced to the smallest and largest piece count,
 * and that range is turned into words in English and German. Levels that cannot be parsed do not
 * count, and a pack with none left gives 0 to 0 and an empty text.
 */
#include "puzzle/PackDifficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/PackagedData.h"
#include "puzzle/TextAsset.h"
#include "services/StringTable.h"

using namespace Tovrek::Tessary;

namespace {

// A one-row level of `pieces` one-cell pieces.
std::string RowLevel(int pieces) {
  // The cells are numbered from 2, as 0 and 1 are not pieces: RowLevel(2) gives
  // "t2,0,false,1,2,2,3".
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

// Two ends in the same band give a single word. The cases fix the borders between 4 and 5 and
// between 13 and 14.
TEST(PackDifficulty, ThePiecesOfTheEasiestAndHardestLevelsGiveTheRange) {
  const struct {
    std::vector<std::string> levels;
    const char* text;
    const char* germanText;
    int minPieces;
    int maxPieces;
  } cases[] = {
      {{RowLevel(2), RowLevel(4)}, "EASY", "LEICHT", 2, 4},
      {{RowLevel(4), RowLevel(5)}, "EASY TO MEDIUM", "LEICHT BIS MITTEL", 4, 5},
      {{RowLevel(9), RowLevel(6), RowLevel(8)}, "MEDIUM TO HARD", "MITTEL BIS SCHWER", 6, 9},
      {{RowLevel(13), RowLevel(14)}, "HARD TO EXPERT", "SCHWER BIS PROFI", 13, 14},
      // the broken one is left out
      {{"not a level", RowLevel(3), RowLevel(20)}, "EASY TO EXPERT", "LEICHT BIS PROFI", 3, 20},
      {{"not a level"}, "", "", 0, 0},
  };
  Tovrek::Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
  std::string error;
  for (const char* language : {"en", "de"}) {
    ASSERT_TRUE(Tovrek::Strings::TryUse(language, error)) << error;
    const bool german = std::string(language) == "de";
    for (const auto& c : cases) {
      PackInfo pack = PackOf(c.levels);
      const PackDifficulty::Range range = PackDifficulty::Of(pack);
      EXPECT_EQ(PackDifficulty::RangeText(range), german ? c.germanText : c.text)
          << c.levels.back() << " in " << language;
      EXPECT_EQ(range.minPieces, c.minPieces) << c.levels.back();
      EXPECT_EQ(range.maxPieces, c.maxPieces) << c.levels.back();
    }
  }
  // The language in use is shared by the whole process, and the loop ends on German, so later
  // tests need the default back.
  ASSERT_TRUE(Tovrek::Strings::TryUse(Tovrek::Strings::DefaultLanguage, error)) << error;
}
