// The save file's bytes for fixed player states. Every player's existing file was written by
// this writer and scrambling; a faster writer must reproduce them byte for byte, so these were
// taken from the writer as it was before it was made faster.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#include "services/SaveManager.h"
#include "services/Utilities.h"

using namespace Tovrek;

namespace {

// 64-bit FNV-1a: a fingerprint of the long reference files.
std::uint64_t Fingerprint(std::string_view bytes) {
  // The starting value of the 64-bit FNV-1a hash. The multiplication below uses its prime and
  // wraps modulo 2^64, which unsigned arithmetic defines.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // The cast matters where char is signed: a byte such as 0xE3 would otherwise be extended with
    // ones and change the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // As an unsigned value the byte gives two indexes from 0 to 15, so 0xE3 becomes "e3". A
    // negative char would index outside the digits.
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

// Every kind of value the writer knows, with the texts that need escaping and characters from
// one, two, three and four UTF-8 bytes.
SaveMap EveryKindOfValue() {
  // The writer puts out entries in the order they were added, so moving a line here changes the
  // expected text and every size and fingerprint for this state.
  SaveMap game;
  game.Add("text", "pack_1/level 7");
  game.Add("escapes", "quote \" backslash \\ line\nbreak\ttab\x01");
  // Characters outside ASCII are written as they are, not as escapes.
  game.Add("unicode", "h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
  // A char comes out as a string of one character and follows the same escaping, as the next entry
  // shows with a quote.
  game.Add("char", 'x');
  game.Add("quoteChar", '"');
  game.Add("yes", true);
  game.Add("no", false);
  game.Add("zero", 0);
  game.Add("negative", -1);
  game.Add("smallest", INT_MIN);
  game.Add("largest", INT_MAX);
  // Doubles keep 15 significant digits. Thirteen are used up before the point here, so two
  // decimals remain and the text ends in .23.
  game.Add("milliseconds", 1717171717171.2345);
  game.Add("third", 1.0 / 3.0);
  // Large and tiny values switch to an exponent with a capital E, a sign and at least two digits:
  // 1E+15 here and -1.25E-07 below.
  game.Add("big", 1e15);
  game.Add("tiny", -1.25e-7);
  // JSON has no form for this value or for infinity, and both are written as 0.
  game.Add("notANumber", std::numeric_limits<double>::quiet_NaN());
  game.Add("infinite", std::numeric_limits<double>::infinity());
  // A double without a fraction is written without a decimal point, as 2.
  game.Add("whole", 2.0);
  SaveMap nested;
  nested.Add("empty map", SaveMap{});
  nested.Add("empty list", SaveList{});
  // The outer braces build the SaveList and the inner ones its items. The list mixes types and
  // holds another list, so commas and brackets are tested at two depths.
  nested.Add("list", SaveList{{1, "a", SaveList{{2.5, 'c'}}, true}});
  game.Add("nested", nested);
  SaveMap sections;
  sections.Add("game", game);
  SaveMap currency;
  currency.Add("coins", 1234);
  sections.Add("currency", currency);
  return sections;
}

// A player with many unfinished levels, shaped like the game's own level section.
// g++ 12 at -O2 with debug info warns that moving a freshly made SaveValue into the map reads an
// uninitialised vector of the variant's other alternatives: a known false alarm of its inliner.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Builds a long text from plain arithmetic, with no random numbers or clock, so each run gives the
// same bytes. Changing a formula or the count of 300 makes the recorded fingerprints useless.
SaveMap ManyUnfinishedLevels() {
  SaveList levels;
  for (int i = 0; i < 300; ++i) {
    SaveMap level;
    level.Add("id", "pack_" + std::to_string(i % 7) + "_level_" + std::to_string(i));
    std::string placed;
    // Gives 1 to 17 numbers between -3 and 19, each followed by a comma. Level 0 gets "-3," and
    // level 1 gets "-2,12,".
    for (int k = 0; k < 1 + i % 17; ++k) {
      placed += std::to_string((k * 37 + i) % 23 - 3) + ",";
    }
    level.Add("placed", placed);
    level.Add("hinted", SaveList{{i % 3, i % 5}});
    // Steps of an eighth are exact in a double but can need a third decimal, one more than 15
    // digits allow. Level 1 ends in .125, exactly halfway, so the writer's rounding of ties is
    // fixed here too.
    level.Add("time", 1717171717171.0 + i * 0.125);
    levels.items.emplace_back(level);
  }
  SaveMap game;
  game.Add("levels", levels);
  SaveMap sections;
  sections.Add("game", game);
  return sections;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

// The first comparison shows the format in readable form. The second repeats the same state with
// the default key, and the table then covers more keys by size and fingerprint.
TEST(SaveFileBytes, TheWriterKeepsTheFormatOfExistingFiles) {
  const SaveMap every = EveryKindOfValue();
  EXPECT_EQ(SaveManager::BuildFileText(every, 0),
            R"({"game":{"text":"pack_1/level 7","escapes":"quote \" backslash \\ line\u000abreak\u0009tab\u0001",)"
            "\"unicode\":\"h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\","
            R"("char":"x","quoteChar":"\"","yes":true,"no":false,"zero":0,"negative":-1,"smallest":-2147483648,)"
            R"("largest":2147483647,"milliseconds":1717171717171.23,"third":0.333333333333333,"big":1E+15,)"
            R"("tiny":-1.25E-07,"notANumber":0,"infinite":0,"whole":2,)"
            R"("nested":{"empty map":{},"empty list":[],"list":[1,"a",[2.5,"c"],true]}},"currency":{"coins":1234}})")
      << "a key of 0 leaves the JSON plain";
  // Compared as hex because the scrambled text is hard to read in a failure message. In this
  // result each ASCII character has turned into a three-byte one.
  EXPECT_EQ(Hex(SaveManager::BuildFileText(every, SaveSettings::DefaultKey)),
            "e3b4b7e3b5aee3b4abe3b4ade3b4a1e3b4a9e3b5aee3b5b6e3b4b7e3b5aee3b4b8e3b4a9e3b4b4e3b4b8e3b5aee3b5b6"
            "e3b5aee3b4bce3b4ade3b4afe3b4a7e3b493e3b5bde3b5a3e3b4a0e3b4a9e3b4bae3b4a9e3b4a0e3b5ace3b5bbe3b5ae"
            "e3b5a0e3b5aee3b4a9e3b4bfe3b4afe3b4ade3b4bce3b4a9e3b4bfe3b5aee3b5b6e3b5aee3b4bde3b4b9e3b4a3e3b4b8"
            "e3b4a9e3b5ace3b490e3b5aee3b5ace3b4aee3b4ade3b4afe3b4a7e3b4bfe3b4a0e3b4ade3b4bfe3b4a4e3b5ace3b490"
            "e3b490e3b5ace3b4a0e3b4a5e3b4a2e3b4a9e3b490e3b4b9e3b5bce3b5bce3b5bce3b4ade3b4aee3b4bee3b4a9e3b4ad"
            "e3b4a7e3b490e3b4b9e3b5bce3b5bce3b5bce3b5b5e3b4b8e3b4ade3b4aee3b490e3b4b9e3b5bce3b5bce3b5bce3b5bd"
            "e3b5aee3b5a0e3b5aee3b4b9e3b4a2e3b4a5e3b4afe3b4a3e3b4a8e3b4a9e3b5aee3b5b6e3b5aee3b4a4e3b6a5e3b4a0"
            "e3b4a0e3b4a3e3b5ace1a99fe3b5ace5a2a9e5a9a0e3b5acee95b1ee8d8ce3b5aee3b5a0e3b5aee3b4afe3b4a4e3b4ad"
            "e3b4bee3b5aee3b5b6e3b5aee3b4b4e3b5aee3b5a0e3b5aee3b4bde3b4b9e3b4a3e3b4b8e3b4a9e3b48fe3b4a4e3b4ad"
            "e3b4bee3b5aee3b5b6e3b5aee3b490e3b5aee3b5aee3b5a0e3b5aee3b4b5e3b4a9e3b4bfe3b5aee3b5b6e3b4b8e3b4be"
            "e3b4b9e3b4a9e3b5a0e3b5aee3b4a2e3b4a3e3b5aee3b5b6e3b4aae3b4ade3b4a0e3b4bfe3b4a9e3b5a0e3b5aee3b4b6"
            "e3b4a9e3b4bee3b4a3e3b5aee3b5b6e3b5bce3b5a0e3b5aee3b4a2e3b4a9e3b4abe3b4ade3b4b8e3b4a5e3b4bae3b4a9"
            "e3b5aee3b5b6e3b5a1e3b5bde3b5a0e3b5aee3b4bfe3b4a1e3b4ade3b4a0e3b4a0e3b4a9e3b4bfe3b4b8e3b5aee3b5b6"
            "e3b5a1e3b5bee3b5bde3b5b8e3b5bbe3b5b8e3b5b4e3b5bfe3b5bae3b5b8e3b5b4e3b5a0e3b5aee3b4a0e3b4ade3b4be"
            "e3b4abe3b4a9e3b4bfe3b4b8e3b5aee3b5b6e3b5bee3b5bde3b5b8e3b5bbe3b5b8e3b5b4e3b5bfe3b5bae3b5b8e3b5bb"
            "e3b5a0e3b5aee3b4a1e3b4a5e3b4a0e3b4a0e3b4a5e3b4bfe3b4a9e3b4afe3b4a3e3b4a2e3b4a8e3b4bfe3b5aee3b5b6"
            "e3b5bde3b5bbe3b5bde3b5bbe3b5bde3b5bbe3b5bde3b5bbe3b5bde3b5bbe3b5bde3b5bbe3b5bde3b5a2e3b5bee3b5bf"
            "e3b5a0e3b5aee3b4b8e3b4a4e3b4a5e3b4bee3b4a8e3b5aee3b5b6e3b5bce3b5a2e3b5bfe3b5bfe3b5bfe3b5bfe3b5bf"
            "e3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5bfe3b5a0e3b5aee3b4aee3b4a5e3b4abe3b5ae"
            "e3b5b6e3b5bde3b489e3b5a7e3b5bde3b5b9e3b5a0e3b5aee3b4b8e3b4a5e3b4a2e3b4b5e3b5aee3b5b6e3b5a1e3b5bd"
            "e3b5a2e3b5bee3b5b9e3b489e3b5a1e3b5bce3b5bbe3b5a0e3b5aee3b4a2e3b4a3e3b4b8e3b48de3b482e3b4b9e3b4a1"
            "e3b4aee3b4a9e3b4bee3b5aee3b5b6e3b5bce3b5a0e3b5aee3b4a5e3b4a2e3b4aae3b4a5e3b4a2e3b4a5e3b4b8e3b4a9"
            "e3b5aee3b5b6e3b5bce3b5a0e3b5aee3b4bbe3b4a4e3b4a3e3b4a0e3b4a9e3b5aee3b5b6e3b5bee3b5a0e3b5aee3b4a2"
            "e3b4a9e3b4bfe3b4b8e3b4a9e3b4a8e3b5aee3b5b6e3b4b7e3b5aee3b4a9e3b4a1e3b4bce3b4b8e3b4b5e3b5ace3b4a1"
            "e3b4ade3b4bce3b5aee3b5b6e3b4b7e3b4b1e3b5a0e3b5aee3b4a9e3b4a1e3b4bce3b4b8e3b4b5e3b5ace3b4a0e3b4a5"
            "e3b4bfe3b4b8e3b5aee3b5b6e3b497e3b491e3b5a0e3b5aee3b4a0e3b4a5e3b4bfe3b4b8e3b5aee3b5b6e3b497e3b5bd"
            "e3b5a0e3b5aee3b4ade3b5aee3b5a0e3b497e3b5bee3b5a2e3b5b9e3b5a0e3b5aee3b4afe3b5aee3b491e3b5a0e3b4b8"
            "e3b4bee3b4b9e3b4a9e3b491e3b4b1e3b4b1e3b5a0e3b5aee3b4afe3b4b9e3b4bee3b4bee3b4a9e3b4a2e3b4afe3b4b5"
            "e3b5aee3b5b6e3b4b7e3b5aee3b4afe3b4a3e3b4a5e3b4a2e3b4bfe3b5aee3b5b6e3b5bde3b5bee3b5bfe3b5b8e3b4b1"
            "e3b4b1");

  // Keys that turn ASCII into lone surrogates (0xD800, 0xDC00), into two-byte characters (0x0400)
  // or keep it ASCII (0x007F), for a small and a large state.
  const SaveMap many = ManyUnfinishedLevels();
  // The sizes follow from the UTF-8 length of each scrambled unit. The large state is pure ASCII,
  // 29702 bytes, so it doubles to 59404 with 0x0400 and triples to 89106 where the units need
  // three bytes. The small one has 459 ASCII bytes and 15 others; the default key makes these 1377
  // and 18, together 1395.
  const struct {
    // The key acts on 16-bit units, so -1 works like 0xFFFF.
    int key;
    std::size_t everySize;
    std::uint64_t everyFingerprint;
    std::size_t manySize;
    std::uint64_t manyFingerprint;
  } cases[] = {
      {SaveSettings::DefaultKey, 1395, 0x502b8695326832d4ULL, 89106, 0x030d8d753daa0330ULL},
      {0xD800, 1392, 0xa5a37eb32681f70dULL, 89106, 0xc308ef1b7b06b596ULL},
      {0xDC00, 1393, 0x851687cfb9e883fdULL, 89106, 0x00d807665d72b5d6ULL},
      {0x0400, 935, 0xae5122f8e8dfcdf8ULL, 59404, 0x6374b591fa4fca6aULL},
      {0x007F, 474, 0xdcd900af60aa1e79ULL, 29702, 0x76b7a8109713a712ULL},
      {-1, 1395, 0x0baf974a937859e3ULL, 89106, 0x4f59aac810da65f2ULL},
      {0, 474, 0x738509d2dc88767dULL, 29702, 0x64a22996e0a42580ULL},
  };
  for (const auto& c : cases) {
    const std::string everyText = SaveManager::BuildFileText(every, c.key);
    // Size and fingerprint are checked separately, so a failure tells whether the length changed
    // or just the content.
    EXPECT_EQ(everyText.size(), c.everySize) << "key " << c.key;
    EXPECT_EQ(Fingerprint(everyText), c.everyFingerprint) << "key " << c.key;
    const std::string manyText = SaveManager::BuildFileText(many, c.key);
    EXPECT_EQ(manyText.size(), c.manySize) << "key " << c.key;
    EXPECT_EQ(Fingerprint(manyText), c.manyFingerprint) << "key " << c.key;
  }
}

// Reading a file unscrambles it with the same function. Damaged bytes (cut sequences, stray
// continuation bytes, overlong forms) read as U+FFFD, one per bad byte; lone surrogates are kept,
// and two that scramble into a pair are written as the one character the pair makes.
TEST(SaveFileBytes, ScramblingOfDamagedAndUnusualBytesIsUnchanged) {
  // Each unit is combined with the key by exclusive or and then written as UTF-8. The letter "a",
  // 0x61, with 0x3D4C gives 0x3D2D, written e3b4ad. A damaged byte is first read as U+FFFD, which
  // the same key turns into 0xC2B1, written ec8ab1, so counting that group counts the bad bytes.
  const struct {
    const char* name;
    // One literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and the "b" would become part of it.
    std::string text;
    // The key decides whether surrogates still pair up. With 1, 0xD800 and 0xDC00 become 0xD801
    // and 0xDC01, a valid pair written as four bytes. With 0x0400 the halves of a pair swap kinds,
    // so the low one comes first and each is written alone in three bytes.
    int key;
    const char* scrambled;
  } cases[] = {
      {"a byte that is never UTF-8", "\xFF", 0x3D4C, "ec8ab1"},
      {"a lead byte cut off", "\xC3", 0x3D4C, "ec8ab1"},
      {"a three-byte character cut off", "ab\xE2\x9C", 0x3D4C, "e3b4ade3b4aeec8ab1ec8ab1"},
      {"an overlong two-byte form", "\xC0\x80", 0x3D4C, "ec8ab1ec8ab1"},
      {"an overlong three-byte form", "\xE0\x80\x80", 0x3D4C, "ec8ab1ec8ab1ec8ab1"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0x3D4C, "ec8ab1ec8ab1ec8ab1ec8ab1"},
      {"a five-byte form", "\xF8\x88\x80\x80\x80", 0x3D4C, "ec8ab1ec8ab1ec8ab1ec8ab1ec8ab1"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       0x3D4C, "e3b4adec8ab1e3b4ae"},
      {"a four-byte character cut off", "\xF0\x9F\x98", 5, "efbfb8efbfb8efbfb8"},
      {"the ends of the two- and three-byte ranges", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", 0x3D4C, "e3aab3e3958cec8ab3"},
      {"two lone surrogates that become a pair", "\xED\xA0\x80\xED\xB0\x80", 1, "f0909081"},
      {"a lone surrogate before a pair", "\xED\xA0\x80\xED\xA0\x81\xED\xB0\x80", 0x0002, "eda082f090b082"},
      {"a lone surrogate at the end", "x\xED\xA0\x80", 0x0100, "c5b8eda480"},
      {"a lone surrogate with a zero key", "\xED\xA0\x80", 0, "eda080"},
      {"a pair split into ASCII and a two-byte character", "\xF0\x9F\x98\x80", 0xD800, "3dd880"},
      {"a pair split into two lone surrogates", "\xF0\x9F\x98\x80", 0x0400, "edb0bdeda880"},
  };
  for (const auto& c : cases) {
    // The input goes straight to the scrambling function, without the writer, because
    // BuildFileText is not what is under test for damaged bytes.
    EXPECT_EQ(Hex(Utilities::EncryptDecrypt(c.text, c.key)), c.scrambled) << c.name;
  }
}
