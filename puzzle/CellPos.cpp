/*
 * Formats a cell as debug text, so column 3, row 0 gives "[3,0]".
 */
#include "puzzle/CellPos.h"

namespace Tovrek {

std::string CellPos::ToString() const { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }

}  // namespace Tovrek
