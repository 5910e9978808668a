#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// tessary-levels pack --config FILE [--assets DIR] [--catalogue FILE] [--jobs N] [--quiet]
// Generates every pack the configuration describes, writes the level files below the assets
// folder and the catalogue where the configuration (or --catalogue) says. Prints one line per
// level as it is done, then the difficulty curve of every pack. Exit code 0 on success, 1 on
// failure, 2 for bad arguments.
int RunPackCommand(const std::vector<std::string>& args);

// "curve ID: 12 15 ... | easy 3 medium 20 ...": the difficulty of a pack's levels in order,
// rounded, then how many fall in each band.
std::string CurveLine(const std::string& id, const std::vector<double>& scores);

}  // namespace Tovrek::Tessary
