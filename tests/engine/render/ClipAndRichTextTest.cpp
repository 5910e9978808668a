/*
 * Checks two drawing helpers that need no screen: the stack that narrows the clip rectangle with
 * each push, and the parser that cuts tagged text into coloured spans.
 */
#include <gtest/gtest.h>

#include "engine/render/ClipStack.h"
#include "engine/render/RichText.h"

using namespace Tovrek::Engine;

TEST(ClipStack, NestedClipsIntersectAndPopRestoresTheOuterOne) {
  ClipStack clips;
  EXPECT_FALSE(clips.Current().has_value());
  clips.Push({0, 0, 100, 100});
  clips.Push({50, -20, 100, 60});
  // Across, 50..150 meets 0..100 in 50..100; on the other axis, -20..40 meets 0..100 in 0..40.
  // That gives position (50, 0) and size 50 by 40.
  EXPECT_EQ(clips.Current(), (Rect{50, 0, 50, 40}));
  EXPECT_FALSE(clips.IsEmpty());
  clips.Push({200, 200, 10, 10});
  EXPECT_TRUE(clips.IsEmpty()) << "disjoint rectangles leave nothing";
  clips.Push({0, 0, 1000, 1000});
  EXPECT_TRUE(clips.IsEmpty()) << "a larger clip inside an empty one is still empty";
  clips.Pop();
  clips.Pop();
  EXPECT_EQ(clips.Current(), (Rect{50, 0, 50, 40}));
  clips.Pop();
  clips.Pop();
  EXPECT_FALSE(clips.Current().has_value());
  clips.Pop();  // popping an empty stack is harmless
  EXPECT_EQ(clips.Depth(), 0u);
}

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
  const Color red{1, 0, 0, 1};
  const Color halfGreen = Color::FromHex("#00FF0080");
  // A closing tag returns to the enclosing colour, so z is red again. An unreadable colour leaves
  // its tags as plain text, and an unclosed tag colours everything to the end.
  const struct {
    const char* text;
    bool rich;
    std::vector<TextSpan> expected;
  } cases[] = {
      {"plain", true, {{"plain", std::nullopt}}},
      {"a <color=#FF0000FF>b</color> c", true, {{"a ", std::nullopt}, {"b", red}, {" c", std::nullopt}}},
      {"<color=#FF0000>x<color=#00FF0080>y</color>z</color>", true, {{"x", red}, {"y", halfGreen}, {"z", red}}},
      {"a <color=#FF0000FF>b</color> c", false, {{"a <color=#FF0000FF>b</color> c", std::nullopt}}},
      {"1 < 2 <color=oops>x</color>", true, {{"1 < 2 <color=oops>x</color>", std::nullopt}}},
      {"<color=#FF0000FF>open", true, {{"open", red}}},
      {"", true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, c.rich), c.expected) << c.text;
  }
}
