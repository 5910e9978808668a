/*
 * Pins down the results of the general helpers: save text and its scrambling, hashing, timer
 * texts, small maths and list functions, file search, colours and UI layout. Most tests walk a
 * table of inputs and expected results, and name the case when it fails. The expected values are
 * exact where text or bytes are compared, and have a tolerance where float rounding gets in. The
 * tests at the end need live scene objects and share a fixture that holds a scene.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>

#include "TempFolder.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "services/ColorUtils.h"
#include "services/Utf16.h"
#include "services/Utilities.h"

using namespace Tovrek;
using Engine::Vec2;
namespace fs = std::filesystem;

namespace {
// Entries are added one by one in the order written, which the writer's output must keep.
SaveMap MapOf(std::initializer_list<std::pair<const char*, SaveValue>> entries) {
  SaveMap map;
  for (const auto& [key, value] : entries) {
    map.Add(key, value);
  }
  return map;
}
SaveList ListOf(std::initializer_list<SaveValue> items) { return SaveList{std::vector<SaveValue>(items)}; }
// The lambda keeps its own copy of the items, because the array behind an initializer list is gone
// by the time the writer asks for them.
SaveListStream StreamOf(std::initializer_list<SaveValue> items) {
  return SaveListStream([held = std::vector<SaveValue>(items)](SaveListStream::Items& out) {
    for (const SaveValue& item : held) {
      out.Add(item);
    }
  });
}
}  // namespace

// Doubles are written with up to 15 significant digits: 1717171717171.2345 has 13 digits before
// the point, so two are left after it. Exponents from -4 to 14 are written plainly; beyond these
// the form is scientific, with a sign and at least two exponent digits.
TEST(Utilities, JsonWriterFollowsTheSaveFileRules) {
  const struct {
    const char* name;
    SaveValue value;
    const char* text;
  } cases[] = {
      {"empty map", SaveMap{}, "{}"},
      {"empty list", SaveList{}, "[]"},
      {"entries in insertion order", MapOf({{"b", 1}, {"a", 2}}), R"({"b":1,"a":2})"},
      {"digits, commas and minus signs", "3,-1,0,12", R"("3,-1,0,12")"},
      {"single character", 'x', R"("x")"},
      {"true", true, "true"},
      {"false", false, "false"},
      {"minus one", -1, "-1"},
      {"smallest int", INT_MIN, "-2147483648"},
      {"whole double", 1.0, "1"},
      {"fraction", 0.1, "0.1"},
      {"negative fraction", -2.5, "-2.5"},
      {"fifteen significant digits", 1.0 / 3.0, "0.333333333333333"},
      {"milliseconds with a fraction", 1717171717171.2345, "1717171717171.23"},
      {"exponent 14 stays plain", 123456789012345.0, "123456789012345"},
      {"exponent 15 is scientific", 1e15, "1E+15"},
      {"large scientific", 2.5e20, "2.5E+20"},
      {"exponent -4 stays plain", 0.0001, "0.0001"},
      {"exponent -5 is scientific", 0.00001, "1E-05"},
      {"small scientific", -1.25e-7, "-1.25E-07"},
      {"nested", MapOf({{"l", ListOf({1, "a", ListOf({}), MapOf({{"k", false}})})}}),
       R"({"l":[1,"a",[],{"k":false}]})"},
      {"quote and backslash escaped", "a\"b\\c", R"("a\"b\\c")"},
      {"line break escaped", "a\nb", R"("a\u000ab")"},
      {"not a number becomes zero", std::numeric_limits<double>::quiet_NaN(), "0"},
      // A list produced while the text is written reads exactly as the same list held in a tree.
      {"streamed list", MapOf({{"s", StreamOf({1, MapOf({{"k", "v"}}), ListOf({})})}, {"n", 2}}),
       R"({"s":[1,{"k":"v"},[]],"n":2})"},
      {"empty streamed list", ListOf({StreamOf({}), 1}), "[[],1]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utilities::ConvertToJsonString(c.value), c.text) << c.name;
  }
}

// With the second argument set, the quotes the writer itself puts around keys and texts get a
// backslash, so the result can be placed inside another JSON text.
TEST(Utilities, JsonWriterEscapesItsOwnQuotesWhenAsked) {
  EXPECT_EQ(Utilities::ConvertToJsonString(MapOf({{"id", "pack_1"}, {"n", 3}}), true),
            R"({\"id\":\"pack_1\",\"n\":3})");
}

TEST(Utilities, EncryptDecryptRoundTripsEveryText) {
  const std::string texts[] = {
      "",
      R"({"game":{"placed":"0,1,-1"}})",
      "héllo wörld ✓",
      "日本語のテキスト",
      "emoji 😀 and 🎉",
      std::string("zero\0byte", 9),
  };
  // 0xD800 turns every ASCII character into a lone surrogate, which plain UTF-8 cannot hold.
  const int keys[] = {0x3D4C, 0x2A7B3D4C, 0xD800, 0xDC00, 0x0400, 0xFFFF, -1, 0x10000, 0};
  for (const int key : keys) {
    for (const auto& text : texts) {
      const std::string scrambled = Utilities::EncryptDecrypt(text, key);
      // The same call with the same key undoes itself, so there is no separate function for the
      // way back.
      EXPECT_EQ(Utilities::EncryptDecrypt(scrambled, key), text) << "key " << key << ": " << text;
      if ((key & 0xFFFF) == 0) {
        EXPECT_EQ(scrambled, text) << "a key whose low 16 bits are zero leaves the text plain";
      } else if (!text.empty()) {
        EXPECT_NE(scrambled, text) << "key " << key;
      }
    }
  }
}

TEST(Utilities, EncryptDecryptWorksOnUtf16CodeUnits) {
  // 'A' is 0x41; with key 0x0101 it becomes 0x0140 ('ŀ', two bytes in UTF-8).
  EXPECT_EQ(Utilities::EncryptDecrypt("A", 0x0101), "\xC5\x80");
  // A character outside the basic plane is two units, each scrambled on its own.
  const std::u16string units = Utf8ToUtf16(Utilities::EncryptDecrypt("😀", 1));
  // The flipped bit turns 0xD83D into 0xD83C and 0xDE00 into 0xDE01. Both stay in their surrogate
  // ranges, so the scrambled text is still one valid character.
  EXPECT_EQ(units, (std::u16string{static_cast<char16_t>(0xD83D ^ 1), static_cast<char16_t>(0xDE00 ^ 1)}));
}

TEST(Utilities, Md5MatchesTheRfc1321TestSuite) {
  const std::pair<const char*, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : suite) {
    EXPECT_EQ(Utilities::CalculateMD5Hash(text), digest) << '"' << text << '"';
  }
  // The letter takes two bytes in UTF-8 but counts as a single '?', so the replacement works on
  // characters and not on bytes.
  EXPECT_EQ(Utilities::CalculateMD5Hash("é"), Utilities::CalculateMD5Hash("?")) << "non-ASCII counts as '?'";
}

// Fractions are cut off, not rounded: 75.9 is 75 whole seconds, 01:15. There is no field for
// hours, so 3725 s is 62 minutes and 5 seconds.
TEST(Utilities, FormatTimerWritesMinutesAndSeconds) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "00:00"}, {59.99f, "00:59"}, {60.0f, "01:00"}, {75.9f, "01:15"}, {3725.0f, "62:05"}, {600.5f, "10:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(Utilities::FormatTimer(seconds), text) << seconds;
  }
}

// Every double gives an answer: the minutes take as many digits as they need, and the seconds
// stay within the minute.
TEST(Utilities, FormatTimerHandlesEveryDouble) {
  const double huge = std::numeric_limits<double>::max();
  // The exact whole minutes of the largest double, to the last digit. Dividing as a double could
  // not give them, as it holds only about 17 significant digits.
  const std::string hugeMinutes =
      "2996155224770526180242123728861739279967842792097416609981957946719287679667142312676492643879447969525674"
      "3158919063744039053554481577363794744591117256252831008318429425213679374248348398221490679311418075855657"
      "05076387281720382469430142655535389137913297103402412052812302953015321664687506733769735414306";
  // Negative times are first cut to whole seconds towards zero, then split with the minutes
  // rounded down: -75.9 becomes -75, which is -2 minutes plus 45 seconds, so "-02:45". Values that
  // are not finite have no minutes and give dashes.
  const std::pair<double, std::string> cases[] = {
      {std::nan(""), "--:--"},
      {std::numeric_limits<double>::infinity(), "--:--"},
      {-std::numeric_limits<double>::infinity(), "--:--"},
      {1e9, "16666666:40"},
      {2e11, "3333333333:20"},
      {128849018880.0, "2147483648:00"},  // minutes one past the 32-bit range
      {1e20, "1666666666666666666:40"},
      {9223372036854775808.0, "153722867280912930:08"},
      {huge, hugeMinutes + ":08"},
      {-75.9, "-02:45"},
      {-60.0, "-01:00"},
      {-1e9, "-16666667:20"},
      {-1e20, "-1666666666666666667:20"},
      {0.5, "00:00"},
      {3599.999, "59:59"},
      {-0.0, "00:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(Utilities::FormatTimer(seconds), text) << seconds;
  }
}

// For positive numbers this is the usual greatest common divisor. When the smaller number is zero
// or negative the answer is 1, so {0, 5} gives 1 and not 5, and {-4, 8} gives 1 and not 4.
TEST(Utilities, GcdCountsDownFromTheSmallerNumber) {
  const int cases[][3] = {{12, 18, 6}, {18, 12, 6}, {7, 13, 1}, {0, 5, 1},
                          {5, 5, 5},   {1, 9, 1},   {-4, 8, 1}, {48, 36, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utilities::GCD(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
  }
}

// Angles are in degrees, and a negative one turns clockwise: -90 takes {0, 1} to {1, 0}.
TEST(Utilities, RotateTurnsCounterClockwise) {
  const struct {
    Vec2 vector;
    float degrees;
    Vec2 expected;
  } cases[] = {{{1, 0}, 90, {0, 1}}, {{1, 0}, 180, {-1, 0}}, {{0, 1}, -90, {1, 0}}, {{2, 1}, 0, {2, 1}}};
  for (const auto& c : cases) {
    const Vec2 turned = Utilities::Rotate(c.vector, c.degrees);
    // A tolerance is needed because the sine and cosine of a right angle do not come out as exact
    // ones and zeros in float.
    EXPECT_NEAR(turned.x, c.expected.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(turned.y, c.expected.y, 1e-5f) << c.degrees;
  }
}

// The midpoints fix the curve as a cubic: 0.5 cubed is 0.125 on the way in, and the mirrored 1 -
// 0.125 = 0.875 on the way out.
TEST(Utilities, EasingEndsAtZeroAndOne) {
  EXPECT_FLOAT_EQ(Utilities::EaseIn(0), 0);
  EXPECT_FLOAT_EQ(Utilities::EaseIn(1), 1);
  EXPECT_FLOAT_EQ(Utilities::EaseIn(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Utilities::EaseOut(0), 0);
  EXPECT_FLOAT_EQ(Utilities::EaseOut(1), 1);
  EXPECT_FLOAT_EQ(Utilities::EaseOut(0.5f), 0.875f);
}

// Going from the back, a removal shifts only elements that were already looked at, so none is
// skipped and the predicate sees each one once. The elements that stay keep their order.
TEST(Utilities, FilterRemovesMatchesWalkingFromTheBack) {
  std::vector<int> values{1, 2, 3, 4, 5, 6};
  std::vector<int> seen;
  Utilities::Filter(values, [&](int v) {
    seen.push_back(v);
    return v % 2 == 0;
  });
  EXPECT_EQ(values, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  Utilities::Filter(values, [](int) { return true; });
  EXPECT_TRUE(values.empty());
}

// The lists are changed by the comparison: matched elements are taken out of both. A caller that
// still needs its lists must pass copies.
TEST(Utilities, CompareListsMatchesInAnyOrderAndConsumesBoth) {
  std::vector<std::string> a{"a", "b"}, b{"b", "a"};
  EXPECT_TRUE(Utilities::CompareLists(a, b));
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());

  std::vector<int> twice{1, 1}, distinct{1, 2};
  // The first 1 uses up the only 1 on the other side, so the second finds no partner although the
  // counts are equal.
  EXPECT_FALSE(Utilities::CompareLists(twice, distinct)) << "each element matches only once";
  std::vector<int> shorter{1}, longer{1, 2};
  // The counts are compared before anything is matched, which is why the shorter list is still
  // whole afterwards.
  EXPECT_FALSE(Utilities::CompareLists(shorter, longer));
  EXPECT_EQ(shorter.size(), 1u) << "different counts consume nothing";
}

TEST(Utilities, MapKeepsOrder) {
  const std::vector<int> numbers{3, 1, 2};
  // The result type is named by the caller, here text made from ints: 3 becomes "6".
  EXPECT_EQ((Utilities::Map<std::string>(numbers, [](int n) { return std::to_string(n * 2); })),
            (std::vector<std::string>{"6", "2", "4"}));
}

TEST(Utilities, CsvSplitsLinesAndFieldsWithoutQuoting) {
  // Only the line feed ends a row, so the carriage return stays in "c\r". A quote is an ordinary
  // character, so the comma inside the quotes still splits the field.
  const auto rows = Utilities::ParseCSVFile("a,b\nc\r\n\"d,e\"", ',');
  const std::vector<std::vector<std::string>> expected{{"a", "b"}, {"c\r"}, {"\"d", "e\""}};
  EXPECT_EQ(rows, expected);
  // A line feed at the end opens one more row, which holds a single empty field.
  EXPECT_EQ(Utilities::ParseCSVFile("x;y\n", ';'), (std::vector<std::vector<std::string>>{{"x", "y"}, {""}}));
}

TEST(Utilities, CharToLowerOnlyTouchesAsciiCapitals) {
  EXPECT_EQ(Utilities::CharToLower('A'), 'a');
  EXPECT_EQ(Utilities::CharToLower('Z'), 'z');
  EXPECT_EQ(Utilities::CharToLower('a'), 'a');
  // '[' comes right after 'Z' in ASCII and '@' right before 'A', so an off-by-one in the range
  // check would show here.
  EXPECT_EQ(Utilities::CharToLower('['), '[');
  EXPECT_EQ(Utilities::CharToLower('@'), '@');
}

// Both names exist at two depths, level in the root and two folders down, pack one and two folders
// down, so each search has a wrong answer to avoid.
TEST(Utilities, FileSearchLooksInTheFolderBeforeItsSubfolders) {
  const TempFolder scratch("files");
  const fs::path root = scratch.Path();
  fs::create_directories(root / "sub" / "deeper");
  for (const fs::path& file : {root / "level.txt", root / "sub" / "pack.csv", root / "sub" / "deeper" / "pack.json",
                               root / "sub" / "deeper" / "level.csv"}) {
    // The stream is a temporary, so the file is written and closed before the next one is made.
    std::ofstream(file) << "x";
  }
  // Names are given without an extension: "level" finds level.txt in the root and not the deeper
  // level.csv.
  EXPECT_EQ(Utilities::FindFile("level", root.string()).value_or(""), (root / "level.txt").string());
  EXPECT_EQ(Utilities::FindFile("pack", root.string()).value_or(""), (root / "sub" / "pack.csv").string());
  EXPECT_FALSE(Utilities::FindFile("none", root.string()).has_value());

  auto csv = Utilities::GetFilesRecursively(root.string(), "*.csv");
  EXPECT_EQ(csv, (std::vector<std::string>{(root / "sub" / "pack.csv").string(),
                                           (root / "sub" / "deeper" / "level.csv").string()}))
      << "breadth first";
  // '?' stands for one character and '*' for any run, so both level files match whatever their
  // extension.
  EXPECT_EQ(Utilities::GetFilesRecursively(root.string(), "l?vel.*").size(), 2u);
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(Utilities::GetFilesRecursively((root / "missing").string(), "*").empty());
}

TEST(Utilities, ColorDiffIsTheLabDistance) {
  using Engine::Color;
  // Black has lightness 0 and white 100, and neither has colour, so the distance is the lightness
  // difference alone.
  EXPECT_NEAR(ColorUtils::GetColorDiff(Color::Black(), Color::White()), 100.0f, 0.01f);
  // Red lies at about L 53.2, a 80.1, b 67.2, and black at the origin. The square root of the
  // summed squares is about 117.3.
  EXPECT_NEAR(ColorUtils::GetColorDiff(Color{1, 0, 0, 1}, Color::Black()), 117.34f, 0.05f);
  EXPECT_FLOAT_EQ(ColorUtils::GetColorDiff(Color{0.3f, 0.6f, 0.2f, 1}, Color{0.3f, 0.6f, 0.2f, 0.5f}), 0.0f)
      << "alpha takes no part";
}

TEST(Utilities, CreateTextureFillsEveryPixel) {
  const Texture texture = Utilities::CreateTexture(3, 2, Engine::Color{1, 0.5f, 0, 0.25f});
  // 3 x 2 pixels with four bytes each, in the order red, green, blue, alpha.
  ASSERT_EQ(texture.pixels.size(), 24u);
  for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
    EXPECT_EQ(texture.pixels[i], 255);
    // Channels are rounded and not cut off: 0.5 * 255 = 127.5 becomes 128, and for alpha 0.25 *
    // 255 = 63.75 becomes 64.
    EXPECT_EQ(texture.pixels[i + 1], 128);
    EXPECT_EQ(texture.pixels[i + 2], 0);
    EXPECT_EQ(texture.pixels[i + 3], 64);
  }
  EXPECT_FALSE(texture.mipmaps);
  EXPECT_TRUE(texture.pointFiltering);
}

TEST(Utilities, SystemTimeIsMillisecondsSince1970) {
  const double now = Utilities::SystemTimeInMilliseconds();
  // The lower bound also catches a result in seconds, which would be about a thousand times too
  // small.
  EXPECT_GT(now, 1.6e12);  // after 2020
  EXPECT_LT(now, 4.1e12);  // before 2100
}

class UtilitiesUiTest : public ::testing::Test {
protected:
  // The objects below are created without naming a scene, so one has to be alive for the whole
  // test.
  Engine::Scene scene;
};

TEST_F(UtilitiesUiTest, GridCellsBecomeSquaresThatFillTheLayout) {
  auto* object = Engine::SceneObject::Create("grid");
  object->Node().sizeDelta = {500, 800};
  auto* grid = object->AddComponent<Engine::GridLayout>();
  grid->padding = {10, 10, 20, 40};
  grid->spacing = {20, 5};
  grid->constraint = Engine::GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  Utilities::SetGridCellSize(*grid);
  // With fixed columns the width decides: 500 less 10 + 10 padding is 480, less two gaps of 20 is
  // 440, shared by three columns. The height simply follows.
  EXPECT_FLOAT_EQ(grid->cellSize.x, (480.0f - 40.0f) / 3.0f);
  EXPECT_FLOAT_EQ(grid->cellSize.y, grid->cellSize.x);

  grid->constraint = Engine::GridLayout::Constraint::FixedRowCount;
  grid->constraintCount = 4;
  Utilities::SetGridCellSize(*grid);
  // With fixed rows the height decides: 800 less 20 + 40 padding is 740, less three gaps of 5 is
  // 725, so each of the four rows gets 181.25.
  EXPECT_FLOAT_EQ(grid->cellSize.x, (740.0f - 15.0f) / 4.0f);
}

TEST_F(UtilitiesUiTest, SwitchToUINodeKeepsThePlaceOnTheScreen) {
  auto* canvasObject = Engine::SceneObject::Create("canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  auto* from = Engine::SceneObject::Create("from", canvasObject);
  from->Node().anchoredPosition = {0, 50};
  auto* to = Engine::SceneObject::Create("to", canvasObject);
  to->Node().anchoredPosition = {100, 0};
  to->Node().localScale = {2, 2};
  // Gives the first node's place in the coordinates of the second. The offset from {100, 0} to {0,
  // 50} is {-100, 50}, and the second node's scale of 2 halves it to {-50, 25}.
  const Vec2 local = Utilities::SwitchToUINode(from->Node(), to->Node());
  EXPECT_NEAR(local.x, -50.0f, 1e-3f);
  EXPECT_NEAR(local.y, 25.0f, 1e-3f);
  EXPECT_EQ(Utilities::GetCanvas(from->Node()), canvasObject->GetComponent<Engine::Canvas>());

  // Puts a second canvas between the leaf and the outer one, so the search upwards must stop at
  // the first it meets.
  auto* inner = Engine::SceneObject::Create("inner", from);
  inner->AddComponent<Engine::Canvas>();
  auto* leaf = Engine::SceneObject::Create("leaf", inner);
  EXPECT_EQ(Utilities::GetCanvas(leaf->Node()), inner->GetComponent<Engine::Canvas>()) << "the nearest canvas";
  // An object with no canvas above it gives null, which callers have to expect.
  EXPECT_EQ(Utilities::GetCanvas(Engine::SceneObject::Create("loose")->Node()), nullptr);
}

TEST_F(UtilitiesUiTest, DestroyAllChildrenRemovesEveryChild) {
  auto* parent = Engine::SceneObject::Create("parent");
  for (int i = 0; i < 3; ++i) {
    Engine::SceneObject::Create("child", parent);
  }
  Utilities::DestroyAllChildren(parent->Node());
  // Destroyed children are freed by the flush, so the count is checked only after it.
  scene.FlushDestroyed();
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_FALSE(parent->IsDestroyed());
}
