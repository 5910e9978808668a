/*
 * Levels are built from comma-separated text in memory, read back through their accessors and
 * compared with the expected grid, pieces, bounds and error text. The fields are timestamp, level
 * type, orientation word, rows and columns, then one value per cell, row by row. Parsing starts
 * with the first accessor that needs the content, so tests about the untried state must ask for it
 * before reading grid or shapes. Tests that expect a failure create a LogCapture first, because
 * the error is logged during that read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "puzzle/LevelData.h"

using namespace Tovrek;
using namespace Tovrek::Tessary;
using CellType = LevelData::CellType;
using LevelType = LevelData::LevelType;

namespace {

// Collects the error lines logged while a test runs, without echoing them.
class LogCapture {
public:
  // The callback holds `this`, so the capture must stay at one address until its destructor runs;
  // use it as a local and do not copy it.
  LogCapture() {
    Engine::Log::SetEcho(false);
    token = Engine::Log::Subscribe([this](Engine::LogLevel level, const std::string& message, const std::string&) {
      if (level == Engine::LogLevel::Error) {
        errors.push_back(message);
      }
    });
  }
  // Unsubscribing comes first, so that no message can reach `errors` once it is gone. Echo is
  // switched on whatever it was before, so an inner capture would end the silence of an outer one.
  ~LogCapture() {
    Engine::Log::Unsubscribe(token);
    Engine::Log::SetEcho(true);
  }
  std::vector<std::string> errors;

private:
  int token = 0;
};

// The id joins pack and index, so the defaults give "p_0"; tests that check ids or log lines pass
// their own.
LevelData Level(const std::string& text, const std::string& packId = "p", int index = 0) {
  return LevelData(TextAsset::FromText("test.txt", text), packId, index);
}

}  // namespace

TEST(CellPos, EqualityTextAndCopy) {
  const CellPos a(3, 5);
  EXPECT_TRUE(a.Equals(CellPos(3, 5)));
  EXPECT_FALSE(a.Equals(CellPos(5, 3)));
  // The cast selects the pointer overload, which must answer false for null instead of reading
  // through it.
  EXPECT_FALSE(a.Equals(static_cast<const CellPos*>(nullptr)));
  EXPECT_EQ(a.ToString(), "[3,5]");
  EXPECT_EQ(CellPos(-1, 0).ToString(), "[-1,0]");
  EXPECT_TRUE(a.Copy().Equals(a));
}

TEST(LevelData, WorkedExampleGivesTheGridAndBothPieces) {
  // After the five header fields the rows are 2,2,3 and 0,3,3. The 0 becomes a blank, the 2s
  // become piece 0 and the 3s piece 1.
  LevelData level = Level("7,0,false,2,3,2,2,3,0,3,3");
  EXPECT_EQ(level.Timestamp(), "7");
  EXPECT_EQ(level.Type(), LevelType::Square);
  // The word in the file has the opposite sense of the accessor: "false" makes IsVertHexagons()
  // true.
  EXPECT_TRUE(level.IsVertHexagons());
  EXPECT_EQ(level.YCells(), 2);
  EXPECT_EQ(level.XCells(), 3);
  // The grid is indexed by row and then column, while CellPos takes x before y.
  const std::vector<std::vector<CellType>> grid{{CellType::Normal, CellType::Normal, CellType::Normal},
                                                {CellType::Blank, CellType::Normal, CellType::Normal}};
  EXPECT_EQ(level.GridCellTypes(), grid);
  const auto& shapes = level.Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].index, 0);
  EXPECT_EQ(shapes[0].cellPositions, (std::vector<CellPos>{{0, 0}, {1, 0}}));
  EXPECT_EQ(shapes[0].bounds, (RectInt{0, 0, 2, 1}));
  EXPECT_EQ(shapes[1].index, 1);
  EXPECT_EQ(shapes[1].cellPositions, (std::vector<CellPos>{{2, 0}, {1, 1}, {2, 1}}));
  // Bounds are x, y, width and height: the piece covers columns 1 to 2 and rows 0 to 1. Its anchor
  // is its first cell in reading order, (2,0), and not the corner (1,0) of the bounds.
  EXPECT_EQ(shapes[1].bounds, (RectInt{1, 0, 2, 2}));
  EXPECT_EQ(shapes[1].Anchor(), CellPos(2, 0));
}

TEST(LevelData, PieceIndicesFollowFirstOccurrenceAndNegativeNumbersArePieces) {
  // Numbers 9, 2, 5 appear in that order; -4 is a piece; 1 is a block and 0 no cell.
  LevelData level = Level("t,0,false,3,3,\n9,2,2,\n5,-4,1,\n5,0,-4");
  // The size of a number plays no part in the index: 9 becomes piece 0, 2 piece 1, 5 piece 2 and
  // -4 piece 3.
  const auto& shapes = level.Shapes();
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0].cellPositions, (std::vector<CellPos>{{0, 0}}));
  EXPECT_EQ(shapes[0].bounds, (RectInt{0, 0, 1, 1}));
  EXPECT_EQ(shapes[1].cellPositions, (std::vector<CellPos>{{1, 0}, {2, 0}}));
  EXPECT_EQ(shapes[2].cellPositions, (std::vector<CellPos>{{0, 1}, {0, 2}}));
  // Not adjacent, still one piece; the bounds span both cells.
  EXPECT_EQ(shapes[3].cellPositions, (std::vector<CellPos>{{1, 1}, {2, 2}}));
  EXPECT_EQ(shapes[3].bounds, (RectInt{1, 1, 2, 2}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shapes[static_cast<std::size_t>(i)].index, i);
  }
  EXPECT_EQ(level.GridCellTypes()[1][2], CellType::Block);
  EXPECT_EQ(level.GridCellTypes()[2][1], CellType::Blank);
  EXPECT_EQ(level.GridCellTypes()[1][1], CellType::Normal);
}

TEST(LevelData, WhiteSpaceAroundFieldsButNotInTheTimestamp) {
  LevelData oneLine = Level("2024-01 a,1,true,2,2,2,3,3,1");
  // The first nine fields hold the same level as the single line: five of header and four cells.
  // What follows the last cell is ignored.
  LevelData spread = Level("2024-01 a,\n 1 ,\tTRUE\r\n, 2,2 ,\n2, 3,\n 3, 1\n,extra,fields");
  EXPECT_EQ(spread.Type(), LevelType::Triangle);
  EXPECT_FALSE(spread.IsVertHexagons());
  EXPECT_EQ(spread.GridCellTypes(), oneLine.GridCellTypes());
  // The loop indexes both lists by the size of one, so unequal sizes have to end the test here.
  ASSERT_EQ(spread.Shapes().size(), oneLine.Shapes().size());
  for (std::size_t i = 0; i < spread.Shapes().size(); ++i) {
    EXPECT_EQ(spread.Shapes()[i].cellPositions, oneLine.Shapes()[i].cellPositions);
  }
  // With zero rows and columns no cell values are needed, so five fields make a complete file.
  EXPECT_EQ(Level(" 7 \n,0,false,0,0").Timestamp(), " 7 \n") << "the timestamp is kept as written";
}

TEST(LevelData, OrientationWordIgnoresCaseAndSpace) {
  const struct {
    const char* word;
    bool vertical;
  } cases[] = {{"True", false}, {"FALSE", true}, {" true ", false}, {"false", true}, {"tRuE", false}};
  for (const auto& c : cases) {
    LevelData level = Level(std::string("t,2,") + c.word + ",0,0");
    EXPECT_EQ(level.IsVertHexagons(), c.vertical) << c.word;
    EXPECT_TRUE(level.IsLevelFileParsed()) << c.word;
  }
}

TEST(LevelData, OnlyBlocksAndBlanksGiveNoPieces) {
  LevelData level = Level("t,0,false,2,2,0,1,1,0");
  EXPECT_TRUE(level.Shapes().empty());
  // An empty piece list is also what a failed parse leaves, so this check tells the two apart.
  EXPECT_TRUE(level.IsLevelFileParsed());
}

TEST(LevelData, AnchorFlipFollowsTheSumOfItsCoordinates) {
  const struct {
    CellPos anchor;
    bool flipped;
  } cases[] = {{{0, 0}, false}, {{1, 1}, false}, {{1, 0}, true}, {{0, 1}, true}, {{3, 4}, true}};
  for (const auto& c : cases) {
    LevelData::Shape shape;
    // The anchor comes from the cell list, so one cell is enough. (3,4) sums to 7, odd and
    // flipped; (1,1) sums to 2, even and not.
    shape.cellPositions = {c.anchor};
    EXPECT_EQ(shape.IsAnchorFlipped(), c.flipped) << c.anchor.ToString();
  }
}

TEST(LevelData, IdIsSetWithoutReadingTheFileAndShapesParseOnFirstUse) {
  LevelData level = Level("t,0,false,1,1,5", "p7", 12);
  EXPECT_EQ(level.Id(), "p7_12");
  EXPECT_EQ(level.PackId(), "p7");
  EXPECT_EQ(level.LevelIndex(), 12);
  // This must come before Shapes(): asking whether the file is parsed does not start the parse,
  // reading the pieces does.
  EXPECT_FALSE(level.IsLevelFileParsed());
  ASSERT_EQ(level.Shapes().size(), 1u);
  EXPECT_TRUE(level.IsLevelFileParsed());
  EXPECT_EQ(level.Shapes()[0].bounds, (RectInt{0, 0, 1, 1}));
}

TEST(LevelData, AMissingFileLeavesTheLevelUnparsed) {
  LogCapture log;
  LevelData level(TextAsset::FromFile("levels/none.txt", "/nonexistent/levels/none.txt"), "p", 0);
  // This read makes the attempt that sets the error text and logs the line checked below.
  EXPECT_TRUE(level.Shapes().empty());
  EXPECT_FALSE(level.IsLevelFileParsed());
  EXPECT_EQ(level.ParseError(), "the level file cannot be read");
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors[0].find("levels/none.txt"), std::string::npos) << log.errors[0];
}

// Every broken file must stop the parse at the named field, leave it unparsed and keep no
// half-built grid; reading again fails the same way.
TEST(LevelData, BrokenFilesNameTheFieldThatFailed) {
  const struct {
    const char* text;
    // Counted from 1 with the timestamp as field 1, so the first cell is field 6. In a 2 x 2 level
    // the third cell is field 8, which is where the "x" in "2,2,x,2" is reported.
    int field;
    const char* says;
  } cases[] = {
      {"", 2, "(level type) is missing"},
      {"t", 2, "(level type) is missing"},
      {"t,x,false,1,1,2", 2, "(level type) is not an integer"},
      {"t,0", 3, "(hexagon orientation) is missing"},
      {"t,0,yes,1,1,2", 3, "is not true or false"},
      {"t,0,1,1,1,2", 3, "is not true or false"},
      {"t,0,false", 4, "(rows) is missing"},
      {"t,0,false,2.5,1,2", 4, "(rows) is not an integer"},
      {"t,0,false,1,,2", 5, "(columns) is not an integer"},
      {"t,0,false,2,2,2,2,2", 9, "(cell value) is missing"},
      {"t,0,false,2,2,2,2,x,2", 8, "(cell value) is not an integer"},
      {"t,0,false,2,2,2,q,2", 7, "(cell value) is not an integer"},
      {"t,0,false,1,1,2 3", 6, "(cell value) is not an integer"},
      {"t,0,false,1,1,99999999999", 6, "(cell value) is not an integer"},
      {"t,0,false,1,1,\xff\xfe", 6, "(cell value) is not an integer"},
      {"t,0,false,1,1,+-2", 6, "(cell value) is not an integer"},
      {"t,0,false,-1,3,2,2,2", 4, "(rows) is negative"},
      {"t,0,false,3,-2,2,2,2", 5, "(columns) is negative"},
      {"t,0,false,100000,100000,2,2,2", 9, "(cell value) is missing"},
      {"t,0,false,2147483647,2147483647,2", 7, "(cell value) is missing"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the error count below to this level's own reads.
    LogCapture log;
    LevelData level = Level(c.text, "p", 3);
    // These two reads each start a parse, as the one before left nothing parsed. They account for
    // the two errors counted at the end; the status calls after them add none.
    EXPECT_TRUE(level.GridCellTypes().empty()) << c.text;
    EXPECT_TRUE(level.Shapes().empty()) << c.text;
    EXPECT_FALSE(level.IsLevelFileParsed()) << c.text;
    const std::string expected = "field " + std::to_string(c.field) + " ";
    // Searching backwards from position 0 can match at the start only. The space that ends
    // `expected` keeps field 2 from matching field 20.
    EXPECT_EQ(level.ParseError().rfind(expected, 0), 0u) << c.text << " -> " << level.ParseError();
    EXPECT_NE(level.ParseError().find(c.says), std::string::npos) << c.text << " -> " << level.ParseError();
    ASSERT_FALSE(log.errors.empty()) << c.text;
    EXPECT_NE(log.errors.front().find("[LevelData] ParseLevelFile | Level p_3"), std::string::npos);
    EXPECT_NE(log.errors.front().find(expected), std::string::npos) << log.errors.front();
    EXPECT_EQ(log.errors.size(), 2u) << "each of the two reads parses again and fails again: " << c.text;
  }
}

TEST(LevelData, FieldsReadBeforeAFailureKeepTheirValues) {
  LogCapture log;
  // The fifth field fails, after type, orientation and rows were stored. Code that reads these
  // values must therefore check IsLevelFileParsed() and not take them as proof of a good file.
  LevelData level = Level("stamp,2,true,4,x");
  EXPECT_EQ(level.Type(), LevelType::Hexagon);
  EXPECT_FALSE(level.IsVertHexagons());
  EXPECT_EQ(level.YCells(), 4);
  EXPECT_EQ(level.Timestamp(), "stamp");
  EXPECT_FALSE(level.IsLevelFileParsed());
}

TEST(LevelData, ALevelTypeOutsideTheKnownOnesStillParses) {
  LevelData level = Level("t,7,false,1,1,2");
  // The number is kept without a range check, so code that branches on the type needs an answer
  // for unknown values.
  EXPECT_EQ(static_cast<int>(level.Type()), 7);
  EXPECT_TRUE(level.IsLevelFileParsed());
  EXPECT_EQ(level.Shapes().size(), 1u);
}

namespace {

// A level file of `rows` x `columns` cells, each cell's code given by its position.
std::string GridFile(int rows, int columns, int (*code)(int x, int y)) {
  // Each cell brings its own leading comma, so a grid with no rows ends cleanly after the column
  // count.
  std::string text = "t,0,false," + std::to_string(rows) + "," + std::to_string(columns);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      text += "," + std::to_string(code(x, y));
    }
  }
  return text;
}

// One number for the whole grid keeps the piece count at 1, so the row and column limits can be
// tested without meeting the piece limit.
int OnePiece(int, int) { return 2; }
// Every cell its own piece: 2, 3, 4, ... row by row.
int PiecePerCell64(int x, int y) { return 2 + y * 64 + x; }
// The factor must equal the column count passed to GridFile, or numbers would repeat and pieces
// merge. Numbering starts at 2 because 0 and 1 are blank and block.
int PiecePerCell43(int x, int y) { return 2 + y * 43 + x; }

}  // namespace

// A level just inside every limit parses; one step past any of them is refused at the field that
// crosses it, before the grid is built.
TEST(LevelData, TheLimitsOfALevelAreKeptByTheParser) {
  // The level in front is valid and the spaces would be an ignored extra field, so size alone is
  // the reason for refusal.
  const std::string padded = GridFile(1, 1, OnePiece) + "," + std::string(LevelData::MaxFileBytes, ' ');
  const struct {
    std::string text;
    const char* error;  // nullptr: parses
  } cases[] = {
      {GridFile(LevelData::MaxRows, 1, OnePiece), nullptr},
      {GridFile(1, LevelData::MaxColumns, OnePiece), nullptr},
      {GridFile(2, 64, PiecePerCell64), nullptr},  // exactly MaxPieces pieces
      {GridFile(LevelData::MaxRows + 1, 1, OnePiece), "field 4 (rows) is 65, more than the limit of 64"},
      {GridFile(1, LevelData::MaxColumns + 1, OnePiece), "field 5 (columns) is 65, more than the limit of 64"},
      {GridFile(0, 100000, OnePiece), "field 5 (columns) is 100000, more than the limit of 64"},
      {GridFile(3, 43, PiecePerCell43), "field 134 (cell value) 130 would be one piece more than the limit of 128"},
      {padded, "bytes, more than the limit of 262144"},
  };
  // The grids have 128 and 129 cells, on either side of the limit, and a changed limit stops the
  // build here. The 129th cell is field 5 + 129 = 134 and holds 2 + 2 * 43 + 42 = 130.
  static_assert(2 * 64 == LevelData::MaxPieces && 3 * 43 == LevelData::MaxPieces + 1);
  for (const auto& c : cases) {
    LogCapture log;
    LevelData level = Level(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(level.TryParse()) << level.ParseError();
      EXPECT_FALSE(level.IsBroken());
      continue;
    }
    EXPECT_FALSE(level.TryParse()) << c.text.substr(0, 40);
    EXPECT_TRUE(level.IsBroken());
    // A substring is enough, since the expected text for the oversized file starts in the middle
    // of the message.
    EXPECT_NE(level.ParseError().find(c.error), std::string::npos) << level.ParseError();
    EXPECT_TRUE(level.GridCellTypes().empty());
    EXPECT_TRUE(level.Shapes().empty());
  }
}

TEST(LevelData, ALevelIsBrokenOnlyAfterAFailedParse) {
  LogCapture log;
  LevelData good = Level("t,0,false,1,1,2");
  LevelData bad = Level("t,0,false,1,1,x");
  EXPECT_FALSE(good.IsBroken());
  // Broken means that an attempt failed, so before TryParse() even a bad level is neither parsed
  // nor broken.
  EXPECT_FALSE(bad.IsBroken()) << "nothing was tried yet";
  EXPECT_TRUE(good.TryParse());
  EXPECT_FALSE(bad.TryParse());
  EXPECT_FALSE(good.IsBroken());
  EXPECT_TRUE(bad.IsBroken());
  EXPECT_EQ(log.errors.size(), 1u);
  (void)bad.IsBroken();
  EXPECT_EQ(log.errors.size(), 1u) << "asking whether it is broken does not parse again";
}
