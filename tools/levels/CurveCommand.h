#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// tessary-levels curve [--assets DIR] [--out FILE.png] [--levels]
// Measures the difficulty of every level the catalogue names and prints each pack's curve
// (one line a pack), then a check of the measure against the solver's own effort; with --out
// it also draws the curves as a PNG, and with --levels it prints every level's figures (pieces,
// twins, cells, the solver's and the fixed-order search's nodes, score and band). Exit code 0, 1 when the catalogue
// cannot be loaded or the picture cannot be written, 2 for bad arguments.
int RunCurveCommand(const std::vector<std::string>& args);

// Spearman's rank correlation of two equally long series: 1 when they order the items alike.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace Tovrek::Tessary
