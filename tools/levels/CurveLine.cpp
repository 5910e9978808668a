/*
 * Builds a pack's one-line summary in a single pass, adding each rounded score to the text while
 * counting its band. The band is taken from the unrounded score.
 */
#include "CurveLine.h"

#include <array>
#include <cmath>

#include "puzzle/generator/LevelDifficulty.h"

namespace Tovrek::Tessary {

std::string CurveLine(const std::string& id, const std::vector<double>& scores) {
  std::string line = "curve " + id + ":";
  std::array<int, 5> counts{};
  for (const double score : scores) {
    line += " " + std::to_string(static_cast<int>(std::lround(score)));
    ++counts[static_cast<std::size_t>(LevelDifficulty::BandOf(score))];
  }
  line += " |";
  for (std::size_t band = 0; band < counts.size(); ++band) {
    // Empty bands are left out, so a pack without scores ends at the bar.
    if (counts[band] > 0) {
      line += " " + std::string(LevelDifficulty::BandName(static_cast<LevelDifficulty::Band>(band))) + " " +
              std::to_string(counts[band]);
    }
  }
  return line;
}

}  // namespace Tovrek::Tessary
