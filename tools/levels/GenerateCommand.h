#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// tessary-levels generate --type square|triangle|hexagon [--orientation vertical|horizontal]
//     --rows R --cols C --pieces N [--min-size A] [--max-size B] [--blocks K] [--shape rect|NAME]
//     [--seed S] [--unique] [--tries T] [--out FILE]
// Cuts the grid into pieces and writes the level file (to standard output without --out).
// Exit code 0 on success, 1 when no level could be made, 2 for bad arguments.
int RunGenerateCommand(const std::vector<std::string>& args);

}  // namespace Tovrek::Tessary
