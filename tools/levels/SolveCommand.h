#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// tessary-levels solve FILE... [--max N]
// Counts each level's solutions as the player sees them (up to N, default 2) and prints the
// count, the search nodes and the time. Exit code 0 when every file could be read, 1 when one
// could not, 2 for bad arguments.
int RunSolveCommand(const std::vector<std::string>& args);

}  // namespace Tovrek::Tessary
