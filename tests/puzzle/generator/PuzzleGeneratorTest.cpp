/*
 * Generates levels and whole packs, reads them back through the game's own level and catalogue
 * types, and checks them with the solver and the difficulty measure. Single levels go from Options
 * to level text, then to LevelData, whose pieces, blocks, stamp and solution are compared with the
 * request. Packs go from a JSON config to files on disk, which are loaded again or compared byte
 * by byte. Requests that cannot be met must come back with a reason, and rejected configs must
 * leave no output behind. The pack tests share a fixture that supplies a scratch folder and writes
 * the config.
 */
#include "puzzle/generator/PuzzleGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempFolder.h"
#include "puzzle/Catalogue.h"
#include "puzzle/LevelGeometry.h"
#include "puzzle/generator/LevelDifficulty.h"
#include "puzzle/generator/LevelOutline.h"
#include "puzzle/generator/PackBuilder.h"

namespace Tovrek::Tessary {
namespace {

// Parses level text straight from memory. The text lists a stamp, the geometry, the hexagon
// orientation, the rows, the columns and then one piece code per cell, row by row:
// "t,0,false,1,3,2,3,3" is one row of three cells holding a single and a domino.
LevelData Level(const std::string& text) { return LevelData(TextAsset::FromText("gen", text), "gen", 0); }

// The cases fill this by position, so the order of the fields matters. The sizes count cells per
// piece and have to leave room for the board: 7 pieces of 3 to 7 cells cover 21 to 49 cells, which
// includes the 36 of a 6 x 6 rectangle.
struct GenerateCase {
  const char* name;
  LevelData::LevelType type;
  bool vertical;
  int rows, cols, pieces, minSize, maxSize, blocks;
  const char* shape;
};

class PuzzleGeneratorTest : public testing::TestWithParam<GenerateCase> {};

TEST_P(PuzzleGeneratorTest, MakesAUniqueLevelOfConnectedPiecesThatReadsBack) {
  const GenerateCase& c = GetParam();
  PuzzleGenerator::Options options;
  options.type = c.type;
  options.isVertHexagons = c.vertical;
  options.rows = c.rows;
  options.cols = c.cols;
  options.pieces = c.pieces;
  options.minSize = c.minSize;
  options.maxSize = c.maxSize;
  options.blocks = c.blocks;
  options.shape = c.shape;
  options.unique = true;
  // A fixed seed makes a failing case repeatable.
  options.seed = 42;
  const PuzzleGenerator::Result result = PuzzleGenerator::Generate(options);
  // Stops here on failure, because a failed result carries no text for the checks below to parse.
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_GE(result.tries, 1);

  LevelData level = Level(result.text);
  ASSERT_EQ(level.Shapes().size(), static_cast<std::size_t>(c.pieces));
  EXPECT_EQ(level.Type(), c.type);
  EXPECT_EQ(level.IsVertHexagons(), c.vertical);
  EXPECT_EQ(level.YCells(), c.rows);
  EXPECT_EQ(level.XCells(), c.cols);
  for (const auto& shape : level.Shapes()) {
    const int size = static_cast<int>(shape.cellPositions.size());
    EXPECT_GE(size, c.minSize);
    EXPECT_LE(size, c.maxSize);
    EXPECT_TRUE(LevelGeometry::IsConnected(c.type, c.vertical, shape.cellPositions)) << "piece " << shape.index;
  }
  int blocks = 0;
  for (const auto& row : level.GridCellTypes()) {
    blocks += static_cast<int>(std::count(row.begin(), row.end(), LevelData::CellType::Block));
  }
  // The count must match even for outlines that cut cells away, so cells outside the outline must
  // not be marked as Block.
  EXPECT_EQ(blocks, c.blocks);
  // The timestamp is the digest of the rest of the file.
  const std::size_t comma = result.text.find(',');
  // The stamp cannot cover itself, so the digest starts after the first comma: for
  // "hand,0,false,2,2,..." it would be taken over "0,false,2,2,...".
  EXPECT_EQ(level.Timestamp(), PuzzleGenerator::ContentStamp(result.text.substr(comma + 1)));

  const LevelSolver::Result solve = LevelSolver::Solve(level, {.maxSolutions = 0});
  EXPECT_EQ(solve.solutions, 1);
  // A count of one does not show which layout was found. This also ties the solver's answer to the
  // layout written in the level.
  EXPECT_TRUE(PuzzleGenerator::IsIntendedSolution(level, solve));
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Geometries, PuzzleGeneratorTest,
    testing::Values(
        GenerateCase{"Square", LevelData::LevelType::Square, true, 6, 6, 7, 3, 7, 0, "rect"},
        GenerateCase{"SquareRoundWithBlocks", LevelData::LevelType::Square, true, 7, 7, 8, 3, 7, 3, "round"},
        GenerateCase{"TriangleHexagon", LevelData::LevelType::Triangle, true, 6, 11, 8, 3, 8, 0, "hexagon"},
        GenerateCase{"TriangleWithBlocks", LevelData::LevelType::Triangle, true, 5, 9, 6, 3, 8, 2, "rect"},
        GenerateCase{"VerticalHexagonRing", LevelData::LevelType::Hexagon, true, 8, 8, 9, 3, 8, 0, "ring"},
        GenerateCase{"HorizontalHexagonBlocks", LevelData::LevelType::Hexagon, false, 7, 7, 8, 3, 8, 2, "rect"}),
    [](const testing::TestParamInfo<GenerateCase>& testCase) { return testCase.param.name; });

TEST(PuzzleGeneratorOptionsTest, TheSameSeedGivesTheSameLevel) {
  PuzzleGenerator::Options options;
  options.rows = 5;
  options.cols = 5;
  options.pieces = 5;
  options.unique = true;
  options.seed = 9;
  const auto first = PuzzleGenerator::Generate(options);
  // Passing the same options twice in one process also shows that no random state is carried over
  // from the first call.
  const auto again = PuzzleGenerator::Generate(options);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.text, again.text);
  options.seed = 10;
  EXPECT_NE(PuzzleGenerator::Generate(options).text, first.text);
}

TEST(PuzzleGeneratorOptionsTest, ImpossibleRequestsFailWithAReason) {
  struct Bad {
    const char* why;
    PuzzleGenerator::Options options;
  };
  // Three pieces of at least 2 cells need 6 cells, and a 2 x 2 board has 4.
  PuzzleGenerator::Options tooSmall;
  tooSmall.rows = 2;
  tooSmall.cols = 2;
  tooSmall.pieces = 3;
  tooSmall.minSize = 2;
  // One piece of at most 3 cells leaves one of the 4 cells uncovered. The other options are copied
  // from the request above, as they are for the next two.
  PuzzleGenerator::Options tooBig = tooSmall;
  tooBig.pieces = 1;
  tooBig.maxSize = 3;
  // Two pieces of 2 cells fill the board exactly, so the piece count is possible here and the
  // outline name is what must be refused.
  PuzzleGenerator::Options badShape = tooSmall;
  badShape.pieces = 2;
  badShape.shape = "zigzag";
  PuzzleGenerator::Options badSize = tooSmall;
  badSize.pieces = 2;
  badSize.minSize = 3;
  badSize.maxSize = 2;
  for (const Bad& bad : {Bad{"pieces too small", tooSmall}, Bad{"pieces too big", tooBig},
                         Bad{"unknown outline", badShape}, Bad{"max below min", badSize}}) {
    const auto result = PuzzleGenerator::Generate(bad.options);
    EXPECT_FALSE(result.ok) << bad.why;
    EXPECT_FALSE(result.error.empty()) << bad.why;
    // A failed request must not hand back a half-made level along with its error.
    EXPECT_TRUE(result.text.empty()) << bad.why;
  }
}

TEST(PuzzleGeneratorOptionsTest, FittingThePieceCountKeepsRampsWorking) {
  PuzzleGenerator::Options options;
  options.rows = 5;
  options.cols = 5;
  options.pieces = 4;  // 25 cells cannot make 4 pieces of at most 5
  options.maxSize = 5;
  options.unique = true;
  EXPECT_FALSE(PuzzleGenerator::Generate(options).ok);
  // The same request now succeeds because the piece count may move. Five is the smallest count
  // that can hold 25 cells at 5 per piece, and it makes each piece exactly 5 cells.
  options.fitPieceCount = true;
  const auto result = PuzzleGenerator::Generate(options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(Level(result.text).Shapes().size(), 5u);
}

TEST(PuzzleGeneratorOptionsTest, AnyChangeOfTheContentChangesTheStamp) {
  const std::vector<std::vector<int>> codes{{2, 2}, {3, 3}};
  // Both grids use the codes 2 and 3 twice each, first as two flat dominoes and here as two
  // upright ones. The stamp must therefore depend on where the codes stand and not just on which
  // ones occur.
  const std::vector<std::vector<int>> swapped{{2, 3}, {2, 3}};
  const std::string a = PuzzleGenerator::LevelFileText(LevelData::LevelType::Square, true, codes);
  const std::string b = PuzzleGenerator::LevelFileText(LevelData::LevelType::Square, true, swapped);
  // Same cells as the first text with another geometry, so the digest has to take in the header as
  // well as the grid.
  const std::string c = PuzzleGenerator::LevelFileText(LevelData::LevelType::Triangle, true, codes);
  EXPECT_NE(Level(a).Timestamp(), Level(b).Timestamp());
  EXPECT_NE(Level(a).Timestamp(), Level(c).Timestamp());
  EXPECT_EQ(a, PuzzleGenerator::LevelFileText(LevelData::LevelType::Square, true, codes));
}

TEST(LevelOutlineTest, OutlinesCutCornersButRectKeepsEverything) {
  const auto rect = LevelOutline::Inside("rect", LevelData::LevelType::Square, true, 5, 5);
  ASSERT_EQ(rect.size(), 5u);
  for (const auto& row : rect) {
    EXPECT_EQ(std::count(row.begin(), row.end(), true), 5);
  }
  // On a 7 x 7 board index 3 is the middle of a side. The corner must be cut, yet the outline must
  // still reach the middle of the left or the top edge, so it does not shrink away from the board.
  for (const char* name : {"round", "diamond", "cross", "ring", "hexagon"}) {
    const auto inside = LevelOutline::Inside(name, LevelData::LevelType::Square, true, 7, 7);
    ASSERT_EQ(inside.size(), 7u) << name;
    EXPECT_FALSE(inside[0][0]) << name;
    EXPECT_TRUE(inside[3][0] || inside[0][3]) << name;
  }
  // The centre cell is the hole of the ring.
  EXPECT_FALSE(LevelOutline::Inside("ring", LevelData::LevelType::Square, true, 7, 7)[3][3]);
  // An unknown name gives an empty grid rather than a full one, so a misspelt outline cannot pass
  // for a rectangle.
  EXPECT_TRUE(LevelOutline::Inside("zigzag", LevelData::LevelType::Square, true, 5, 5).empty());
}

// GoogleTest builds a new fixture object for each test, and the scratch folder is a member of it,
// so it stays available until the test body has finished.
class PackBuilderTest : public testing::Test {
protected:
  void SetUp() override { dir = scratch.Path(); }

  // Replaces any earlier config.json, which lets a test call it in a loop. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the path is
  // returned.
  std::string WriteConfig(const std::string& text) {
    const auto path = dir / "config.json";
    std::ofstream(path) << text;
    return path.string();
  }

  TempFolder scratch{"pack"};
  std::filesystem::path dir;
};

TEST_F(PackBuilderTest, BuildsPacksTheGameCanLoadInOrderOfDifficulty) {
  PackBuilder::Settings settings;
  // Each pack ramps from its "from" values to its "to" values over its number of levels: the
  // squares go from 3 x 3 with 2 pieces to 6 x 6 with 7 in 6 levels.
  settings.configPath = WriteConfig(R"({
    "assets": ")" + (dir / "assets").string() +
                                    R"(", "catalogue": ")" + (dir / "assets" / "catalogue.json").string() + R"(",
    "seed": 5,
    "bundles": [ { "name": "Mixed", "packListItem": "item", "packs": [
      { "id": "sq", "name": "Squares", "unlock": "none", "type": "square", "levels": 6,
        "from": { "rows": 3, "cols": 3, "pieces": 2, "minSize": 2 },
        "to": { "rows": 6, "cols": 6, "pieces": 7, "minSize": 3, "maxSize": 7 } },
      { "id": "hx", "name": "Hexagons", "unlock": "coins", "price": 50, "type": "hexagon",
        "orientation": "horizontal", "levels": 4, "shapes": ["round", "rect"],
        "from": { "rows": 4, "cols": 4, "pieces": 3, "minSize": 2 },
        "to": { "rows": 6, "cols": 6, "pieces": 6, "minSize": 3, "maxSize": 8 } } ] } ] })");
  int lines = 0;
  // Progress is expected once per level, 6 + 4 = 10. The counter is a plain int while the builder
  // runs two jobs, so the count relies on these calls not overlapping.
  settings.progress = [&](const std::string&) { ++lines; };
  settings.jobs = 2;
  const PackBuilder::Report report = PackBuilder::Build(settings);
  ASSERT_TRUE(report.ok) << report.error << ": " << (report.problems.empty() ? "" : report.problems[0]);
  EXPECT_EQ(report.levels, 10);
  EXPECT_EQ(lines, 10);

  std::vector<BundleInfo> bundles;
  std::string error;
  ASSERT_TRUE(Catalogue::TryLoad((dir / "assets").string(), bundles, error)) << error;
  ASSERT_EQ(bundles.size(), 1u);
  ASSERT_EQ(bundles[0].packInfos.size(), 2u);
  EXPECT_EQ(bundles[0].packInfos[1].unlockType, PackUnlockType::Coins);
  EXPECT_EQ(bundles[0].packInfos[1].unlockCoinsAmount, 50);
  for (PackInfo& pack : bundles[0].packInfos) {
    // Starts again for each pack, since the order of difficulty holds within a pack and not from
    // one pack to the next.
    double previous = -1;
    for (const auto& level : pack.LevelDatas()) {
      const LevelSolver::Result solve = LevelSolver::Solve(*level);
      ASSERT_TRUE(solve.ok) << solve.error;
      EXPECT_EQ(solve.solutions, 1) << level->Id();
      // Measured again on the loaded level, so the order is checked on what was written to disk.
      // Equal scores are accepted.
      const double score = LevelDifficulty::Of(*level).score;
      EXPECT_GE(score, previous) << level->Id();
      previous = score;
    }
  }
  EXPECT_EQ(bundles[0].packInfos[0].LevelDatas().size(), 6u);
  EXPECT_EQ(bundles[0].packInfos[1].LevelDatas()[0]->Type(), LevelData::LevelType::Hexagon);
  EXPECT_FALSE(bundles[0].packInfos[1].LevelDatas()[0]->IsVertHexagons());
}

TEST_F(PackBuilderTest, ABadConfigWritesNothing) {
  PackBuilder::Settings settings;
  settings.configPath = WriteConfig(R"({ "assets": ")" + (dir / "assets").string() + R"(",
    "catalogue": ")" + (dir / "catalogue.json").string() +
                                    R"(",
    "bundles": [ { "name": "B", "packs": [ { "id": "p", "type": "octagon", "from": {} } ] } ] })");
  const PackBuilder::Report report = PackBuilder::Build(settings);
  EXPECT_FALSE(report.ok);
  // The message has to name the offending field, so that an author can find "octagon" in the
  // config.
  EXPECT_NE(report.error.find("type"), std::string::npos) << report.error;
  EXPECT_FALSE(std::filesystem::exists(dir / "catalogue.json"));
  // The catalogue path lies outside the assets folder in this config, so each needs its own check.
  EXPECT_FALSE(std::filesystem::exists(dir / "assets"));

  settings.configPath = (dir / "missing.json").string();
  EXPECT_FALSE(PackBuilder::Build(settings).ok);
}

// A level author's own boards stay exactly as written and where they were put; the generated
// levels fill the other places in order of difficulty, and the report gives the curve.
TEST_F(PackBuilderTest, HandmadeLevelsKeepTheirPlaceAndTheirBytes) {
  // Unusual but valid spelling (no stamp, a line break per row, a trailing newline) that a
  // regenerated file would not keep.
  const std::string first = "hand,0,false,2,2,\n2,2,\n3,3\n";
  const std::string fourth = "mine,0,false,2,3,\n2,3,3,\n2,2,3\n";
  // Binary mode keeps the line breaks as given on platforms that would translate them, which the
  // byte comparison below depends on.
  std::ofstream(dir / "first.txt", std::ios::binary) << first;
  std::ofstream(dir / "fourth.txt", std::ios::binary) << fourth;
  PackBuilder::Settings settings;
  settings.configPath = WriteConfig(R"({ "assets": ")" + (dir / "assets").string() + R"(",
    "catalogue": ")" + (dir / "assets" / "catalogue.json").string() +
                                    R"(", "seed": 3,
    "bundles": [ { "name": "B", "packs": [ { "id": "p", "type": "square", "levels": 5, "candidates": 2,
      "target": [10, 30], "ease": 0.7,
      "handmade": [ { "level": 1, "file": ")" +
                                    (dir / "first.txt").string() + R"(" },
                    { "level": 4, "file": ")" +
                                    (dir / "fourth.txt").string() + R"(" } ],
      "from": { "rows": 3, "cols": 3, "pieces": 3, "minSize": 2 },
      "to": { "rows": 5, "cols": 5, "pieces": 6, "minSize": 3, "maxSize": 6 } } ] } ] })");
  settings.jobs = 2;
  const PackBuilder::Report report = PackBuilder::Build(settings);
  ASSERT_TRUE(report.ok) << report.error << ": " << (report.problems.empty() ? "" : report.problems[0]);
  EXPECT_EQ(report.levels, 5);
  // Levels are stored per pack under the pack id, and the file name is the place in the pack with
  // two digits: place 4 is 04.txt.
  auto read = [&](const char* name) {
    std::ifstream file(dir / "assets" / "levels" / "p" / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read("01.txt"), first);
  EXPECT_EQ(read("04.txt"), fourth);
  for (const char* generated : {"02.txt", "03.txt", "05.txt"}) {
    EXPECT_NE(read(generated), first) << generated;
    EXPECT_NE(read(generated), fourth) << generated;
  }
  ASSERT_EQ(report.curves.size(), 1u);
  EXPECT_EQ(report.curves[0].id, "p");
  const std::vector<double>& scores = report.curves[0].scores;
  ASSERT_EQ(scores.size(), 5u);
  // Index 3 is the handmade fourth level, which keeps its place whatever it scores. The rising
  // order is therefore checked over the generated places 2, 3 and 5, which are indexes 1, 2 and 4.
  EXPECT_LE(scores[1], scores[2]);
  EXPECT_LE(scores[2], scores[4]);
  LevelData own = Level(first);
  // The curve includes handmade levels too, scored by the same measure as the generated ones.
  EXPECT_DOUBLE_EQ(scores[0], LevelDifficulty::Of(own).score);
}

// A handmade level that the game could not promise one solution for, or that is not there,
// stops the build before anything is written.
TEST_F(PackBuilderTest, ABadHandmadeLevelWritesNothing) {
  std::ofstream(dir / "two-ways.txt") << "t,0,false,1,3,2,3,3";  // a single and a domino in a row
  // A level with nothing wrong in it, so the two cases that use it fail because of the place they
  // ask for: place 4 in a pack of 3, or place 2 taken twice.
  std::ofstream(dir / "fine.txt") << "d,0,false,2,2,2,2,3,3";
  // The entry is pasted between the brackets of the "handmade" array, so it may hold two objects
  // joined by a comma. The last field is a part of the message that tells this failure from the
  // others.
  const struct {
    const char* name;
    std::string entry;
    const char* says;
  } cases[] = {
      {"TwoSolutions", R"({ "level": 1, "file": ")" + (dir / "two-ways.txt").string() + R"(" })", "one solution"},
      {"Missing", R"({ "level": 1, "file": ")" + (dir / "absent.txt").string() + R"(" })", "cannot be read"},
      {"PastTheEnd", R"({ "level": 4, "file": ")" + (dir / "fine.txt").string() + R"(" })", "level"},
      {"TwiceOnePlace",
       R"({ "level": 2, "file": ")" + (dir / "fine.txt").string() + R"(" }, { "level": 2, "file": ")" +
           (dir / "fine.txt").string() + R"(" })",
       "free"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackBuilder::Settings settings;
    settings.configPath = WriteConfig(R"({ "assets": ")" + (dir / "assets").string() + R"(",
      "catalogue": ")" + (dir / "assets" / "catalogue.json").string() +
                                      R"(",
      "bundles": [ { "name": "B", "packs": [ { "id": "p", "type": "square", "levels": 3,
        "handmade": [ )" + c.entry + R"( ], "from": { "rows": 3, "cols": 3, "pieces": 3, "minSize": 2 } } ] } ] })");
    const PackBuilder::Report report = PackBuilder::Build(settings);
    EXPECT_FALSE(report.ok);
    // The reason may stand in the error or in the first listed problem, so both are searched as
    // one text.
    const std::string all = report.error + (report.problems.empty() ? "" : " " + report.problems[0]);
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    // The rounds share one folder, so output left by one case would also show up in the cases
    // after it.
    EXPECT_FALSE(std::filesystem::exists(dir / "assets")) << all;
  }
}

// A 2 x 2 square cut into two dominoes is one of two levels (both flat or both upright): with
// one of them handmade, the two generated levels cannot both differ from it and from each
// other, and the build says so instead of shipping a level twice.
TEST_F(PackBuilderTest, AGeneratedLevelNeverRepeatsAHandmadeOne) {
  std::ofstream(dir / "flat.txt", std::ios::binary)
      << PuzzleGenerator::LevelFileText(LevelData::LevelType::Square, true, {{2, 2}, {3, 3}});
  PackBuilder::Settings settings;
  // Two pieces of exactly 2 cells leave the generator nothing but dominoes. Place 1 is taken by
  // the flat cut, so places 2 and 3 have just the upright cut to share.
  settings.configPath = WriteConfig(R"({ "assets": ")" + (dir / "assets").string() + R"(",
    "catalogue": ")" + (dir / "assets" / "catalogue.json").string() +
                                    R"(",
    "bundles": [ { "name": "B", "packs": [ { "id": "p", "type": "square", "levels": 3,
      "handmade": [ { "level": 1, "file": ")" +
                                    (dir / "flat.txt").string() + R"(" } ],
      "from": { "rows": 2, "cols": 2, "pieces": 2, "minSize": 2, "maxSize": 2 } } ] } ] })");
  const PackBuilder::Report report = PackBuilder::Build(settings);
  EXPECT_FALSE(report.ok);
  // Guards the access to the first problem below, which would be invalid on an empty list.
  ASSERT_FALSE(report.problems.empty());
  EXPECT_NE(report.problems[0].find("repeats an earlier level"), std::string::npos) << report.problems[0];
}

// The measure orders boards the way they play: more wrong turns, more decisions, more cells.
TEST(LevelDifficultyTest, HarderBoardsScoreHigher) {
  // Each pair must differ strictly, so equal scores fail. In the pair about board size both levels
  // have two equal pieces, of 3 cells each on 2 x 3 and of 6 cells each on 3 x 4, which leaves the
  // number of pieces out of the comparison.
  const struct {
    const char* name;
    const char* easier;
    const char* harder;
  } cases[] = {
      // Two alike dominoes are one decision; a domino and two singles that must be told apart
      // on the same square are more.
      {"TwinsAreOneDecision", "d,0,false,2,2,2,2,3,3", "e,0,false,2,3,2,2,3,4,4,4"},
      // The same two-piece cut on a bigger board.
      {"MoreCells", "a,0,false,2,3,2,3,3,2,2,3", "b,0,false,3,4,2,2,2,3,2,2,3,3,2,3,3,3"},
      // First Steps level 1 against a six-piece board with wrong turns to back out of.
      {"MorePiecesAndWrongTurns", "92ccd611f8b6a2c4,0,false,2,3,\n2,3,3,\n2,2,3",
       "x,0,false,4,4,2,2,3,3,2,4,4,3,5,4,6,6,5,5,7,7"},
  };
  for (const auto& c : cases) {
    LevelData easier = Level(c.easier);
    LevelData harder = Level(c.harder);
    const LevelDifficulty::Measure a = LevelDifficulty::Of(easier);
    const LevelDifficulty::Measure b = LevelDifficulty::Of(harder);
    EXPECT_LT(a.score, b.score) << c.name;
  }
  LevelData twins = Level("d,0,false,2,2,2,2,3,3");
  // Two alike dominoes count as 1 and not 2: the value stands for the repeat, not for the number
  // of pieces involved.
  EXPECT_EQ(LevelDifficulty::Of(twins).twins, 1);
}

}  // namespace
}  // namespace Tovrek::Tessary
