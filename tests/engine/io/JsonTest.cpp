/*
 * Checks the JSON reader from parsing to value access. Parse reports bad text through ok and error
 * instead of throwing, and good text yields a root node. Values are then read in three ways: loose
 * readers such as AsInt convert or fall back to an empty value, checked readers such as Int return
 * nothing on a mismatch, and ReadInto leaves the caller's variable alone on a mismatch.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/io/Json.h"

using namespace Tovrek::Engine;
using namespace std::string_literals;

TEST(Json, UntrustedTextIsRefusedWithoutThrowing) {
  // Brackets are balanced here and in the object version, so depth is the only reason to refuse
  // either. Unlimited recursion on such text could exhaust the stack.
  const std::string deepArrays = std::string(10000, '[') + std::string(10000, ']');
  std::string deepObjects;
  for (int i = 0; i < 10000; ++i) {
    deepObjects += "{\"a\":";
  }
  deepObjects += "1" + std::string(10000, '}');
  // The s suffix keeps the bytes after a NUL in the string. As a plain literal, the "garbage" case
  // would be cut to {"a":1}, which is valid. 1e999 is well-formed but exceeds the range of a
  // double.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"blank", "   "},
      {"truncated", "{\"game\":{\"coins\":12"},
      {"not JSON", "hello"},
      {"trailing garbage", "{} x"},
      {"deep arrays", deepArrays},
      {"deep objects", deepObjects},
      {"number too big", "1e999"},
      {"lone surrogate escape", "\"\\ud800\""},
      {"a NUL byte and junk after the value", "{\"a\":1}\0garbage"s},
      {"a NUL byte after the value", "{\"a\":1}\0"s},
      {"a NUL byte before the value", "\0{\"a\":1}"s},
      {"a NUL byte inside a string", "{\"a\":\"x\0y\"}"s},
      {"a NUL byte between tokens", "[1,\0 2]"s},
  };
  for (const auto& c : cases) {
    JsonParseResult result;
    EXPECT_NO_THROW(result = JsonNode::Parse(c.text)) << c.name;
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
  }
}

TEST(Json, EscapedNulAndTrailingWhiteSpaceAreStillGood) {
  const auto escaped = JsonNode::Parse(R"({"a":"x\u0000y"} )"
                                       "\n\t\r");
  ASSERT_TRUE(escaped.ok) << escaped.error;
  EXPECT_EQ(escaped.root["a"].Text(), "x\0y"s);
}

TEST(Json, RepeatedKeysAreRefusedOnlyWhenAsked) {
  const struct {
    const char* name;
    const char* text;
    bool refused;  // with DuplicateKeys::Refused
    int lastWins;  // the value of "a" otherwise
  } cases[] = {
      {"distinct keys", R"({"a":1,"b":2})", false, 1},
      {"the same key twice", R"({"a":1,"a":2})", true, 2},
      {"the same key, once written with an escape", R"({"a":1,"\u0061":3})", true, 3},
      {"twice in a nested object", R"({"a":4,"o":{"k":1,"k":2}})", true, 4},
      {"the same key in sibling objects", R"({"a":5,"l":[{"k":1},{"k":2}],"o":{"a":0}})", false, 5},
      {"an empty key twice", R"({"a":6,"":1,"":2})", true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loose = JsonNode::Parse(c.text);
    ASSERT_TRUE(loose.ok) << loose.error;
    EXPECT_EQ(loose.root["a"].AsInt(), c.lastWins);
    const auto strict = JsonNode::Parse(c.text, JsonNode::DefaultMaxDepth, JsonNode::DuplicateKeys::Refused);
    EXPECT_EQ(strict.ok, !c.refused) << strict.error;
    EXPECT_EQ(strict.error.empty(), !c.refused);
  }
}

TEST(Json, NestingUpToTheLimitIsAccepted) {
  const int depth = JsonNode::DefaultMaxDepth;
  // The limit is inclusive: exactly DefaultMaxDepth levels parse, and one more is refused.
  const std::string atLimit = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_TRUE(JsonNode::Parse(atLimit).ok);
  const std::string overLimit = std::string(depth + 1, '[') + std::string(depth + 1, ']');
  EXPECT_FALSE(JsonNode::Parse(overLimit).ok);
}

TEST(Json, MissingKeysAndWrongTypesGiveEmptyValues) {
  const auto parsed = JsonNode::Parse(R"({"n":3,"s":"text","list":[1,2],"obj":{"k":true}})");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const JsonNode& root = parsed.root;
  const JsonNode missing = root["nothing"];
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_EQ(missing.Text(), "");
  EXPECT_EQ(missing.AsInt(), 0);
  EXPECT_EQ(missing.AsDouble(), 0.0);
  EXPECT_FALSE(missing.AsBool());
  EXPECT_EQ(missing.Count(), 0u);
  // Looking into an empty node gives another empty node, so a chain of lookups needs no check
  // between its steps.
  EXPECT_TRUE(missing["deeper"][3].IsEmpty());
  EXPECT_TRUE(root["n"]["k"].IsEmpty()) << "a number has no keys";
  EXPECT_TRUE(root["list"][2].IsEmpty()) << "past the end";
  EXPECT_EQ(root["list"].Count(), 2u);
  EXPECT_EQ(root["list"][1].AsInt(), 2);
  EXPECT_TRUE(root["obj"]["k"].AsBool());
  const auto items = root.Items();
  ASSERT_EQ(items.size(), 4u);
  // The text has n, s, list, obj; sorted, that becomes list, n, obj, s.
  EXPECT_EQ(items[0].first, "list") << "entries come sorted by key";

  // Checked readers do not convert between types, so a caller can tell a mistyped value from a
  // real zero or empty text.
  EXPECT_FALSE(root["s"].Int().has_value());
  EXPECT_FALSE(root["n"].String().has_value());
  EXPECT_FALSE(root["list"].Bool().has_value());
  EXPECT_EQ(root["s"].String().value_or(""), "text");
}

TEST(Json, IntegersTruncateTowardsZeroAndClampToThirtyTwoBits) {
  // AsInt drops the fraction and then clamps: -2.9 gives -2, and 2147483648, one past the maximum,
  // gives 2147483647. Int accepts only numbers that fit and have no fraction, so 4.0 passes while
  // 2.9 does not. The string "12" reads loosely as 12 but is refused by Int.
  const struct {
    const char* text;
    int loose;
    bool whole;  // whether the checked reader accepts it
  } cases[] = {
      {"7", 7, true},
      {"-1", -1, true},
      {"2.9", 2, false},
      {"-2.9", -2, false},
      {"4.0", 4, true},
      {"2147483647", std::numeric_limits<int>::max(), true},
      {"2147483648", std::numeric_limits<int>::max(), false},
      {"-2147483649", std::numeric_limits<int>::min(), false},
      {"1e300", std::numeric_limits<int>::max(), false},
      {"18446744073709551615", std::numeric_limits<int>::max(), false},
      {"\"12\"", 12, false},
  };
  for (const auto& c : cases) {
    const auto parsed = JsonNode::Parse(c.text);
    ASSERT_TRUE(parsed.ok) << c.text;
    EXPECT_EQ(parsed.root.AsInt(), c.loose) << c.text;
    EXPECT_EQ(parsed.root.Int().has_value(), c.whole) << c.text;
  }
}

TEST(Json, ReadIntoKeepsDefaultsForMissingOrMistypedFields) {
  const auto parsed = JsonNode::Parse(R"({"count":"five","name":"coins","rate":0.5})");
  ASSERT_TRUE(parsed.ok);
  // These starting values act as the defaults. "count" holds a string and "flag" is absent, so
  // both must come through unchanged with a false return.
  int count = 3;
  std::string name = "none";
  float rate = 1;
  bool flag = true;
  EXPECT_FALSE(parsed.root.ReadInto("count", count));
  EXPECT_TRUE(parsed.root.ReadInto("name", name));
  EXPECT_TRUE(parsed.root.ReadInto("rate", rate));
  EXPECT_FALSE(parsed.root.ReadInto("flag", flag));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(name, "coins");
  EXPECT_FLOAT_EQ(rate, 0.5f);
  EXPECT_TRUE(flag);
}

TEST(Json, NodesKeepTheirTreeAlive) {
  // Declared outside the block so that it outlives the parse result and root. The text stays
  // readable only if a node shares ownership of the tree instead of pointing into its root.
  JsonNode inner;
  {
    auto parsed = JsonNode::Parse(R"({"a":{"b":"kept"}})");
    inner = parsed.root["a"]["b"];
  }
  EXPECT_EQ(inner.Text(), "kept");
}
