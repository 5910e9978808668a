/*
 * Scores every level of the catalogue and tests the score against the work two searches spend on
 * it. Each level is solved twice, once normally and once in fixed order, and the three figures go
 * into parallel lists that RankCorrelation() compares at the end. Scores are also gathered per
 * pack, for the printed curves and the optional picture. A level that cannot be solved is reported
 * and left out of all the lists, so they stay aligned.
 */
#include "CurveCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "CurveLine.h"
#include "CurvePlot.h"
#include "puzzle/Catalogue.h"
#include "puzzle/generator/LevelDifficulty.h"
#include "puzzle/solver/LevelSolver.h"

namespace Tovrek::Tessary {
namespace {

// The plain search gives up here; a level that needs more is simply "very hard".
constexpr std::int64_t FixedOrderNodeCap = 2'000'000;

int CurveUsage(const std::string& problem) {
  std::cerr << "tessary-levels: " << problem << "\n"
            << "usage: tessary-levels curve [--assets DIR] [--out FILE.png] [--levels]\n";
  return 2;
}

// Ranks from 1, ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Sorts positions and not values, so each rank can be written back to the place its value came
  // from.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) {
      ++j;
    }
    for (std::size_t k = i; k <= j; ++k) {
      // Positions i to j hold equal values and share the mean of their ranks. For {5, 3, 5} the 3
      // gets rank 1, and the two 5s at positions 1 and 2 get (1 + 2) / 2 + 1 = 2.5.
      ranks[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
    }
    i = j + 1;
  }
  return ranks;
}

}  // namespace

// Ordinary linear correlation applied to ranks, which makes it indifferent to the scale of either
// series. The loop runs to the length of a and indexes both, so b must be as long. Fewer than two
// items give 0.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a);
  const std::vector<double> rb = Ranks(b);
  const auto n = static_cast<double>(ra.size());
  if (ra.size() < 2) {
    return 0;
  }
  // Tied ranks keep the sum of the ranks they replace, so the mean is (n + 1) / 2 with or without
  // ties.
  const double mean = (n + 1) / 2;
  double sab = 0;
  double saa = 0;
  double sbb = 0;
  for (std::size_t i = 0; i < ra.size(); ++i) {
    sab += (ra[i] - mean) * (rb[i] - mean);
    saa += (ra[i] - mean) * (ra[i] - mean);
    sbb += (rb[i] - mean) * (rb[i] - mean);
  }
  // A series of equal values has no spread, so the division would be 0 / 0; it counts as no
  // correlation.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

int RunCurveCommand(const std::vector<std::string>& args) {
#ifdef TESSARY_SOURCE_ASSETS
  std::string assetsDir = TESSARY_SOURCE_ASSETS;
#else
  std::string assetsDir = "assets";
#endif
  std::string out;
  bool eachLevel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Handled before the check for a following value, because this option takes none and may stand
    // last.
    if (args[i] == "--levels") {
      eachLevel = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      return CurveUsage(args[i] + " needs a value");
    }
    if (args[i] == "--assets") {
      assetsDir = args[++i];
    } else if (args[i] == "--out") {
      out = args[++i];
    } else {
      return CurveUsage("unknown option " + args[i]);
    }
  }
  std::vector<BundleInfo> bundles;
  std::string error;
  if (!Catalogue::TryLoad(assetsDir, bundles, error)) {
    std::cout << error << "\ncurve: the catalogue cannot be loaded\n";
    return 1;
  }
  std::vector<std::vector<CurvePlot::Pack>> plot;
  std::vector<double> scores;
  std::vector<double> smartNodes;
  std::vector<double> plainNodes;
  int broken = 0;
  for (BundleInfo& bundle : bundles) {
    // Added even for a bundle without packs, so a row of the picture always matches the bundle's
    // place in the catalogue.
    plot.emplace_back();
    for (PackInfo& pack : bundle.packInfos) {
      CurvePlot::Pack curve{pack.packId, {}};
      for (const auto& level : pack.LevelDatas()) {
        const LevelSolver::Result solve = LevelSolver::Solve(*level, {.maxSolutions = 2});
        if (!solve.ok) {
          std::cout << level->LevelFileName() << ": error: " << solve.error << "\n";
          // The run goes on with the other levels, but one such level is enough to make the final
          // exit code 1.
          ++broken;
          continue;
        }
        const LevelDifficulty::Measure measure = LevelDifficulty::FromSolve(*level, solve);
        const double score = measure.score;
        curve.scores.push_back(score);
        const LevelSolver::Result plain =
            LevelSolver::Solve(*level, {.maxSolutions = 2, .fixedOrder = true, .maxNodes = FixedOrderNodeCap});
        if (eachLevel) {
          char line[256];
          std::snprintf(line, sizeof line,
                        "%s: %d pieces, %d twins, %d cells, %lld nodes, %s%lld fixed-order nodes, score %.1f (%s)",
                        level->LevelFileName().c_str(), measure.pieces, measure.twins, measure.openCells,
                        static_cast<long long>(solve.nodes), plain.complete ? "" : "over ",
                        static_cast<long long>(plain.nodes), score,
                        LevelDifficulty::BandName(LevelDifficulty::BandOf(score)));
          std::cout << line << "\n";
        }
        scores.push_back(score);
        smartNodes.push_back(static_cast<double>(solve.nodes));
        // A search that hit the cap is entered as the cap itself, so such levels tie and share one
        // rank in the correlation.
        plainNodes.push_back(static_cast<double>(plain.complete ? plain.nodes : FixedOrderNodeCap));
      }
      // The line is printed before the pack is moved into the plot, which empties its scores.
      std::cout << CurveLine(curve.id, curve.scores) << "\n";
      plot.back().push_back(std::move(curve));
    }
  }
  char line[160];
  std::snprintf(line, sizeof line,
                "measure: rank correlation with the solver's nodes %.2f, with a fixed-order search's nodes %.2f, over "
                "%zu levels",
                RankCorrelation(scores, smartNodes), RankCorrelation(scores, plainNodes), scores.size());
  std::cout << line << "\n";
  if (!out.empty() && !CurvePlot::TryWrite(out, plot)) {
    std::cout << out << ": error: cannot be written\n";
    return 1;
  }
  if (!out.empty()) {
    std::cout << "curve: drawn in " << out << "\n";
  }
  return broken == 0 ? 0 : 1;
}

}  // namespace Tovrek::Tessary
