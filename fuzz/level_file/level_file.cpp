// Any level file text: the parser never crashes, a parse it accepts is self-consistent and within
// the level limits, and a refused one is marked broken.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "fuzz/FuzzCheck.h"
#include "puzzle/LevelData.h"

using namespace Tovrek;
using Tovrek::Fuzz::Check;
using namespace Tovrek::Tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  // The string is built from pointer and size, so zero bytes inside the input reach the parser and
  // an input of size 0 becomes an empty text.
  LevelData level(TextAsset::FromText("fuzz.txt", std::string(reinterpret_cast<const char*>(data), size)), "pack", 0);
  const auto& grid = level.GridCellTypes();
  const auto& shapes = level.Shapes();
  (void)level.Timestamp();
  (void)level.Type();
  (void)level.IsVertHexagons();
  // The getters above have already run by this point, so they must cope with refused text too.
  if (!level.IsLevelFileParsed()) {
    Check(!level.ParseError().empty());
    Check(level.IsBroken());
    Check(shapes.empty() && grid.empty());
    return 0;
  }
  Check(level.ParseError().empty());
  Check(!level.IsBroken());
  Check(size <= LevelData::MaxFileBytes);
  Check(level.YCells() >= 0 && level.XCells() >= 0);
  Check(level.YCells() <= LevelData::MaxRows && level.XCells() <= LevelData::MaxColumns);
  Check(shapes.size() <= static_cast<std::size_t>(LevelData::MaxPieces));
  Check(grid.size() == static_cast<std::size_t>(level.YCells()));
  std::size_t openCells = 0;
  for (const auto& row : grid) {
    // With the row count checked above, equal row widths make the grid a full rectangle, so a cell
    // inside YCells and XCells can index it directly further down.
    Check(row.size() == static_cast<std::size_t>(level.XCells()));
    for (LevelData::CellType cell : row) {
      openCells += cell == LevelData::CellType::Normal ? 1 : 0;
    }
  }
  std::size_t pieceCells = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const LevelData::Shape& shape = shapes[i];
    Check(shape.index == static_cast<int>(i));
    Check(!shape.cellPositions.empty());
    (void)shape.IsAnchorFlipped();
    for (const CellPos& cell : shape.cellPositions) {
      Check(cell.y >= 0 && cell.y < level.YCells() && cell.x >= 0 && cell.x < level.XCells());
      Check(grid[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] == LevelData::CellType::Normal);
      // Bounds are half open: with x 2 and width 3 a cell may stand in columns 2, 3 and 4, not 5.
      Check(cell.x >= shape.bounds.x && cell.x < shape.bounds.x + shape.bounds.width);
      Check(cell.y >= shape.bounds.y && cell.y < shape.bounds.y + shape.bounds.height);
    }
    Check(shape.Anchor().y == shape.bounds.y);
    pieceCells += shape.cellPositions.size();
  }
  // Each piece cell was found on a Normal cell, so differing totals mean an open cell left bare or
  // one claimed twice: 12 open cells with pieces of 5 and 6 give 11 and fail.
  Check(pieceCells == openCells);
  return 0;
}
