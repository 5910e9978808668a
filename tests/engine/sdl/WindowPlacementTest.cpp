// Where the desktop window opens, worked out without a display: fitted to the usable area with
// the window manager's frame, and read back from the small file that remembers it.
#include "engine/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovrek::Engine;

namespace {

// A laptop's 1366x768 screen with a 28-point panel along its top.
constexpr WindowBox Laptop{0, 28, 1366, 740};
constexpr WindowFrame TitleBar{37, 1, 1, 1};

TEST(WindowPlacementTest, FitsTheWindowOnTheUsableAreaFrameIncluded) {
  struct Case {
    const char* name;
    WindowBox box;
    bool placed;
    WindowBox usable;
    WindowFrame frame;
    WindowBox expected;
  };
  const Case cases[] = {
      // The game's default portrait window shrinks to the height left under the panel and the
      // title bar, keeping its 9:16 shape, and is centred in what is left.
      {"default size on a laptop", {0, 0, 540, 960}, false, Laptop, TitleBar, {486, 65, 394, 702}},
      {"fits already, centred", {0, 0, 540, 960}, false, {0, 0, 1920, 1080 + 960}, {}, {690, 540, 540, 960}},
      {"a remembered place is kept", {200, 100, 300, 500}, true, Laptop, TitleBar, {200, 100, 300, 500}},
      {"above the top: pulled down under the panel", {200, -76, 300, 500}, true, Laptop, TitleBar, {200, 65, 300, 500}},
      {"past the right edge: pulled back", {1300, 100, 300, 500}, true, Laptop, TitleBar, {1065, 100, 300, 500}},
      {"on a display to the left", {-1500, 100, 300, 500}, true, {-1920, 0, 1920, 1080}, {}, {-1500, 100, 300, 500}},
      {"wider than the display", {0, 0, 2000, 500}, false, {0, 0, 1000, 1000}, {}, {0, 375, 1000, 250}},
      {"a tiny display keeps a usable window", {0, 0, 540, 960}, false, {0, 0, 10, 10}, {}, {0, 0, 64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowBox fitted = WindowPlacement::Fit(c.box, c.placed, c.usable, c.frame);
    EXPECT_EQ(fitted.x, c.expected.x);
    EXPECT_EQ(fitted.y, c.expected.y);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
  }
}

TEST(WindowPlacementTest, ReadsBackWhatItWroteAndRefusesAnythingElse) {
  std::string why;
  const WindowBox box{-300, 40, 393, 702};
  const auto read = WindowPlacement::Parse(WindowPlacement::Format(box), why);
  ASSERT_TRUE(read.has_value()) << why;
  EXPECT_EQ(*read, box);

  struct Case {
    const char* text;
    const char* why;
  };
  const Case damaged[] = {
      {"", "not a JSON object"},
      {"{\"x\": 1, \"y\"", "not a JSON object"},
      {"[1, 2, 3, 4]", "not a JSON object"},
      {"{\"x\": 1, \"y\": 2, \"width\": 300}", "no whole number \"height\""},
      {"{\"x\": 1, \"y\": 2, \"width\": \"300\", \"height\": 500}", "no whole number \"width\""},
      {"{\"x\": 1.5, \"y\": 2, \"width\": 300, \"height\": 500}", "no whole number \"x\""},
      {"{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 500}", "\"width\" is out of range"},
      {"{\"x\": 1, \"y\": 2, \"width\": 300, \"height\": 99999999999}", "\"height\" is out of range"},
      {"{\"x\": -9999999, \"y\": 2, \"width\": 300, \"height\": 500}", "\"x\" is out of range"},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.text);
    why.clear();
    EXPECT_FALSE(WindowPlacement::Parse(c.text, why).has_value());
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
