#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// tessary-levels pack --config FILE [--assets DIR] [--catalogue FILE] [--jobs N] [--quiet]
// Generates every pack the configuration describes, writes the level files below the assets
// folder and the catalogue where the configuration (or --catalogue) says. Prints one line per
// level as it is done, then the difficulty curve of every pack (CurveLine). Exit code 0 on
// success, 1 on failure, 2 for bad arguments.
int RunPackCommand(const std::vector<std::string>& args);

}  // namespace Tovrek::Tessary
