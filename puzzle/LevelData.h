#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/CellPos.h"
#include "puzzle/TextAsset.h"

namespace Tovrek::Tessary {

// One level: its grid and the pieces that solve it, read from the level file the first time any
// of it is asked for. The file stores, for every open cell, the number of the piece covering it
// in the solution, so the pieces and their solution positions come from the same numbers.
//
// File: comma-separated fields (line breaks are only white space):
//   timestamp, level type, hexagon orientation word, rows, columns, rows × columns cell codes
// Cell codes: 0 no cell, 1 block, anything else an open cell covered by the piece of that number.
class LevelData {
public:
  enum class LevelType { Square = 0, Triangle = 1, Hexagon = 2 };
  enum class CellType { Blank = 0, Block = 1, Normal = 2 };
  enum class HexagonOrientation { Vertical = 0, Horizontal = 1 };

  // The most a level may hold; the parser refuses anything larger, so the board, the solver and
  // the tools can size their work from these. The largest shipped level has 10 rows, 15 columns
  // and 22 pieces in a file of 349 bytes: the limits leave four times room and more.
  static constexpr int MaxRows = 64;
  static constexpr int MaxColumns = 64;
  static constexpr int MaxPieces = 128;
  // 64 x 64 cells of the longest number and a separator fit several times over.
  static constexpr std::size_t MaxFileBytes = 256 * 1024;

  class Shape {
  public:
    int index = 0;
    RectInt bounds;
    std::vector<CellPos> cellPositions;  // solution cells, top row first, left to right

    // The leftmost cell of the top row. Every placement is said as "where the anchor lies".
    const CellPos& Anchor() const { return cellPositions.front(); }
    // In a triangle grid, whether the anchor sits on an upside-down triangle; a dragged piece
    // may only land with its anchor on a triangle of the same orientation.
    bool IsAnchorFlipped() const;
  };

  LevelData(std::shared_ptr<TextAsset> levelFile, std::string packId, int levelIndex);

  const std::string& Id() const { return id; }
  const std::string& PackId() const { return packId; }
  int LevelIndex() const { return levelIndex; }

  // Each of these parses the file first if that has not happened yet.
  const std::string& Timestamp();
  LevelType Type();
  bool IsVertHexagons();
  int YCells();
  int XCells();
  const std::vector<std::vector<CellType>>& GridCellTypes();
  const std::vector<Shape>& Shapes();

  // Whether parsing has succeeded; a failed parse is tried again on the next access.
  bool IsLevelFileParsed() const { return isLevelFileParsed; }
  // Why the last parse failed ("" after a success or before any attempt).
  const std::string& ParseError() const { return parseError; }
  // Parses now if that has not happened yet; false when the file cannot be read or parsed.
  bool TryParse();
  // Whether a parse was tried and failed. Asks nothing of the file, so the level list can show a
  // broken level on every refresh without parsing (and logging) it again.
  bool IsBroken() const { return !isLevelFileParsed && !parseError.empty(); }
  // The level file's name as the catalogue gave it, for messages.
  const std::string& LevelFileName() const { return levelFileName; }

private:
  const std::string& LevelFileText();
  void ParseLevelFile();
  bool Fail(int field, const std::string& what);

  std::shared_ptr<TextAsset> levelFile;
  std::string levelFileText;
  bool isLevelFileParsed = false;
  std::string timestamp;
  LevelType levelType = LevelType::Square;
  HexagonOrientation hexagonOrientation = HexagonOrientation::Vertical;
  int yCells = 0;
  int xCells = 0;
  std::vector<std::vector<CellType>> gridCellTypes;
  std::vector<Shape> shapes;
  std::string id;
  std::string packId;
  int levelIndex = 0;

  std::string levelFileName;
  std::string parseError;
};

}  // namespace Tovrek::Tessary
