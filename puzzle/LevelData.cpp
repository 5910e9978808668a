/*
 * Turns a level's comma-separated text into a grid of cell types and a list of pieces, on first
 * use. The getters for parsed values go through ParseLevelFile, which returns at once after a
 * success, so references they handed out stay valid. The text is read once and kept, and the
 * parser works on views into it. A failed parse leaves the grid and the pieces empty and the flag
 * unset, so the next getter parses again.
 */
#include "puzzle/LevelData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/Log.h"

namespace Tovrek::Tessary {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Decimal 32-bit integer with an optional sign, white space allowed around it.
bool TryParseInt(std::string_view field, int& value) {
  std::string_view text = Trim(field);
  // from_chars takes a minus but no plus, so the plus is stripped here. A second sign is refused,
  // or "+-5" would read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      return false;
    }
  }
  if (text.empty()) {
    return false;
  }
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // An out-of-range number sets error, and a tail such as the x of "12x" leaves end short of the
  // text. Either way value keeps what it held.
  if (error != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  value = parsed;
  return true;
}

bool TryParseBool(std::string_view field, bool& value) {
  const std::string_view text = Trim(field);
  // Only the field's letters are lowered, so the word passed in must be lower case already.
  auto equalsIgnoringCase = [text](std::string_view word) {
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
             return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
  };
  if (equalsIgnoringCase("true")) {
    value = true;
    return true;
  }
  if (equalsIgnoringCase("false")) {
    value = false;
    return true;
  }
  return false;
}

// Cuts the text at 24 characters, so that a broken file cannot flood the log with one huge field.
std::string Quote(std::string_view text) {
  constexpr std::size_t maxShown = 24;
  std::string shown(text.substr(0, maxShown));
  if (text.size() > maxShown) {
    shown += "...";
  }
  return "\"" + shown + "\"";
}

}  // namespace

bool LevelData::Shape::IsAnchorFlipped() const {
  const CellPos& anchor = Anchor();
  // Written so that negative sums (never on a grid, but cheap to get right) still count as odd.
  return (anchor.x + anchor.y) % 2 != 0;
}

// Members initialise in the order the class declares them, so id has to be declared before packId,
// which moves packId_ away. Pack "a" with index 3 gives the id "a_3". The file name is copied
// because levelFile is released once read, while later error messages still need the name.
LevelData::LevelData(std::shared_ptr<TextAsset> levelFile_, std::string packId_, int levelIndex_)
    : levelFile(std::move(levelFile_)),
      id(packId_ + "_" + std::to_string(levelIndex_)),
      packId(std::move(packId_)),
      levelIndex(levelIndex_) {
  if (levelFile) {
    levelFileName = levelFile->Name();
  }
}

const std::string& LevelData::Timestamp() {
  ParseLevelFile();
  return timestamp;
}

LevelData::LevelType LevelData::Type() {
  ParseLevelFile();
  return levelType;
}

bool LevelData::IsVertHexagons() {
  ParseLevelFile();
  return hexagonOrientation == HexagonOrientation::Vertical;
}

int LevelData::YCells() {
  ParseLevelFile();
  return yCells;
}

int LevelData::XCells() {
  ParseLevelFile();
  return xCells;
}

const std::vector<std::vector<LevelData::CellType>>& LevelData::GridCellTypes() {
  ParseLevelFile();
  return gridCellTypes;
}

const std::vector<LevelData::Shape>& LevelData::Shapes() {
  ParseLevelFile();
  return shapes;
}

// False means this attempt failed. The call is not remembered as a failure, so a file that could
// not be read gets another try next time.
bool LevelData::TryParse() {
  ParseLevelFile();
  return isLevelFileParsed;
}

const std::string& LevelData::LevelFileText() {
  if (levelFileText.empty() && levelFile) {
    // A successful read releases the asset, even when the text is empty. ParseLevelFile relies on
    // this: empty text with levelFile still set means the read failed, while empty text without it
    // is an empty file, which fails for its missing fields.
    if (std::optional<std::string> text = levelFile->ReadAll()) {
      levelFileText = std::move(*text);
      levelFile.reset();
    } else {
      // Kept, so that the next access tries the file again.
      Engine::Log::Error("[LevelData] LevelFileText | Cannot read the level file " + levelFile->Name() + " of level " +
                         id);
    }
  }
  return levelFileText;
}

// Always returns false, so that readInt and missing can pass the result straight on. Fields are
// counted from 1, as in the messages.
bool LevelData::Fail(int field, const std::string& what) {
  parseError = "field " + std::to_string(field) + " " + what;
  Engine::Log::Error("[LevelData] ParseLevelFile | Level " + id + " (" + levelFileName + "): " + parseError);
  return false;
}

void LevelData::ParseLevelFile() {
  if (isLevelFileParsed) {
    return;
  }
  const std::string& text = LevelFileText();
  if (text.empty() && levelFile) {
    parseError = "the level file cannot be read";
    return;
  }
  if (text.size() > MaxFileBytes) {
    // Checked before the split, which would otherwise hold a view of every field of it.
    parseError = "the level file has " + std::to_string(text.size()) + " bytes, more than the limit of " +
                 std::to_string(MaxFileBytes);
    Engine::Log::Error("[LevelData] ParseLevelFile | Level " + id + " (" + levelFileName + "): " + parseError);
    return;
  }
  std::vector<std::string_view> fields;
  {
    // Without a comma left, substr takes the whole rest, so there is at least one field even for
    // empty text, and fields[0] below is valid. A trailing comma adds one empty field.
    std::string_view rest(text);
    while (true) {
      const std::size_t comma = rest.find(',');
      fields.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) {
        break;
      }
      rest.remove_prefix(comma + 1);
    }
  }
  auto missing = [&](int field, const char* name) {
    return Fail(field, std::string("(") + name + ") is missing: the file has only " + std::to_string(fields.size()) +
                           " fields");
  };
  auto readInt = [&](int field, const char* name, int& value) {
    // field counts from 1, hence the minus one when indexing.
    if (static_cast<std::size_t>(field) > fields.size()) {
      return missing(field, name);
    }
    if (!TryParseInt(fields[static_cast<std::size_t>(field - 1)], value)) {
      return Fail(field, std::string("(") + name +
                             ") is not an integer: " + Quote(fields[static_cast<std::size_t>(field - 1)]));
    }
    return true;
  };

  timestamp = std::string(fields[0]);
  int typeValue = 0;
  if (!readInt(2, "level type", typeValue)) {
    return;
  }
  // Any integer gets through here; GameManager::IsDrawable is what turns down a value outside the
  // known types.
  levelType = static_cast<LevelType>(typeValue);
  if (fields.size() < 3) {
    missing(3, "hexagon orientation");
    return;
  }
  bool horizontal = false;
  if (!TryParseBool(fields[2], horizontal)) {
    Fail(3, "(hexagon orientation) is not true or false: " + Quote(fields[2]));
    return;
  }
  hexagonOrientation = horizontal ? HexagonOrientation::Horizontal : HexagonOrientation::Vertical;
  if (!readInt(4, "rows", yCells) || !readInt(5, "columns", xCells)) {
    return;
  }
  // The grid is sized from these two numbers, so they are checked before anything is allocated:
  // a negative count has no meaning, and a count the file has no cell values for would otherwise
  // have us reserve memory for a grid that can never be filled.
  if (yCells < 0) {
    Fail(4, "(rows) is negative: " + std::to_string(yCells));
    return;
  }
  if (xCells < 0) {
    Fail(5, "(columns) is negative: " + std::to_string(xCells));
    return;
  }
  // Rows of no columns hold no cells, yet each would still be allocated: refused like a grid the
  // file has no cell values for.
  if (yCells > 0 && xCells == 0) {
    Fail(5, "(columns) is zero for " + std::to_string(yCells) + " rows");
    return;
  }
  // Multiplied in 64 bits, because 100000 x 100000 would overflow an int. Five header fields come
  // before the cells, so 3 rows of 4 columns need 17 fields. Fields beyond that are ignored.
  const std::int64_t cellCount = static_cast<std::int64_t>(yCells) * xCells;
  if (cellCount > static_cast<std::int64_t>(fields.size()) - 5) {
    // Report a bad value among the cells that are there before the ones that are not.
    for (std::size_t i = 5; i < fields.size(); ++i) {
      int value = 0;
      if (!TryParseInt(fields[i], value)) {
        Fail(static_cast<int>(i + 1), "(cell value) is not an integer: " + Quote(fields[i]));
        return;
      }
    }
    Fail(static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(fields.size()) + 1, INT_MAX)),
         "(cell value) is missing: " + std::to_string(yCells) + " x " + std::to_string(xCells) + " cells need " +
             std::to_string(cellCount + 5) + " fields, the file has " + std::to_string(fields.size()));
    return;
  }
  // A grid whose cells are all there can still be larger than anything the board lays out.
  if (yCells > MaxRows) {
    Fail(4, "(rows) is " + std::to_string(yCells) + ", more than the limit of " + std::to_string(MaxRows));
    return;
  }
  if (xCells > MaxColumns) {
    Fail(5, "(columns) is " + std::to_string(xCells) + ", more than the limit of " + std::to_string(MaxColumns));
    return;
  }

  // The extremes start inverted, so a piece's first cell sets all four of them.
  struct PieceRecord {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    std::vector<CellPos> cells;
  };
  std::vector<std::vector<CellType>> grid;
  std::vector<PieceRecord> records;               // in order of first occurrence
  std::unordered_map<int, std::size_t> byNumber;  // piece number → position in records
  grid.reserve(static_cast<std::size_t>(yCells));
  for (int y = 0; y < yCells; ++y) {
    std::vector<CellType>& row = grid.emplace_back();
    row.reserve(static_cast<std::size_t>(xCells));
    for (int x = 0; x < xCells; ++x) {
      // Cells are stored row by row after the five header fields: with 3 columns, the cell at x 2,
      // y 1 is field 6 + 3 + 2 = 11.
      const int field = 6 + y * xCells + x;
      int value = 0;
      if (!readInt(field, "cell value", value)) {
        return;
      }
      // 1 and 0 are reserved; any other value, negative ones included, is a piece number.
      if (value == 1) {
        row.push_back(CellType::Block);
      } else if (value == 0) {
        row.push_back(CellType::Blank);
      } else {
        row.push_back(CellType::Normal);
        // A new number is given the next free position in records. The record itself must be added
        // below before it is used, and only after the limit check.
        auto [it, inserted] = byNumber.try_emplace(value, records.size());
        if (inserted) {
          if (records.size() == static_cast<std::size_t>(MaxPieces)) {
            Fail(field, "(cell value) " + std::to_string(value) + " would be one piece more than the limit of " +
                            std::to_string(MaxPieces));
            return;
          }
          records.emplace_back();
        }
        PieceRecord& record = records[it->second];
        record.minX = std::min(record.minX, x);
        record.maxX = std::max(record.maxX, x);
        record.minY = std::min(record.minY, y);
        record.maxY = std::max(record.maxY, y);
        record.cells.emplace_back(x, y);
      }
    }
  }
  // Stored only after every cell has been read, so a bad cell value never leaves half a grid
  // behind.
  gridCellTypes = std::move(grid);

  std::vector<Shape> pieces;
  pieces.reserve(records.size());
  for (PieceRecord& record : records) {
    Shape& shape = pieces.emplace_back();
    // The index is the piece's position in the list, which hints and saved positions rely on. A
    // file whose cells run 7, 7, 3 gives piece 7 index 0 and piece 3 index 1; the numbers
    // themselves are not kept.
    shape.index = static_cast<int>(pieces.size()) - 1;
    // Width and height count both end columns and rows: columns 2 to 4 give 4 - 2 + 1 = 3.
    shape.bounds = {record.minX, record.minY, record.maxX - record.minX + 1, record.maxY - record.minY + 1};
    shape.cellPositions = std::move(record.cells);
  }
  shapes = std::move(pieces);
  // Clears the message left by an earlier failed read. The flag is set last, since it stops all
  // further parsing.
  parseError.clear();
  isLevelFileParsed = true;
}

}  // namespace Tovrek::Tessary
