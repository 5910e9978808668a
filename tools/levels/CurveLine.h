#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// "curve ID: 12 15 ... | easy 3 medium 20 ...": the difficulty of a pack's levels in order,
// rounded, then how many fall in each band. Printed by `pack` and `curve`.
std::string CurveLine(const std::string& id, const std::vector<double>& scores);

}  // namespace Tovrek::Tessary
