#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

using Tovrek::Tessary::Testing::FindPath;
using Tovrek::Tessary::Testing::GameRun;
using Tovrek::Tessary::Testing::Play;
using Tovrek::Tessary::Testing::ReadDump;

namespace {

// A rectangle of a dump: reference units from the top-left corner, y down.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double CentreX() const { return x + w / 2; }
  double CentreY() const { return y + h / 2; }
  bool Contains(const Box& inner) const {
    return inner.x >= x && inner.y >= y && inner.x + inner.w <= x + w && inner.y + inner.h <= y + h;
  }
};

Box BoxOf(const json& node) {
  const json& rect = node["rect"];
  return {rect["x"].get<double>(), rect["y"].get<double>(), rect["w"].get<double>(), rect["h"].get<double>()};
}

// Every node of a dump with this name, depth first in tree order.
void Collect(const json& nodes, const std::string& name, std::vector<const json*>& found) {
  if (nodes.is_array()) {
    for (const json& node : nodes) {
      Collect(node, name, found);
    }
    return;
  }
  if (!nodes.is_object()) {
    return;
  }
  if (nodes.value("name", "") == name) {
    found.push_back(&nodes);
  }
  if (nodes.contains("children")) {
    Collect(nodes["children"], name, found);
  }
}

std::vector<Box> Boxes(const json& dump, const std::string& name) {
  std::vector<const json*> nodes;
  Collect(dump, name, nodes);
  std::vector<Box> boxes;
  for (const json* node : nodes) {
    boxes.push_back(BoxOf(*node));
  }
  return boxes;
}

// The focus ring's rectangle, or none when no ring is drawn.
std::vector<Box> Ring(const json& dump) {
  const json* ring = FindPath(dump, "FocusRing/Ring");
  return ring != nullptr ? std::vector<Box>{BoxOf(*ring)} : std::vector<Box>{};
}

std::string BundleName(const json& dump) {
  const json* label = FindPath(dump, "Canvas/Screens/bundles_screen/BundleHeader/BundleName");
  return label != nullptr && (*label)["text"].is_string() ? (*label)["text"].get<std::string>() : "";
}

class DesktopSession : public ::testing::Test {
protected:
  DesktopSession() : scratch("desktop") { fs::create_directories(WorkDir()); }
  fs::path DataDir() const { return scratch.Path() / "data"; }
  fs::path WorkDir() const { return scratch.Path() / "work"; }
  GameRun Run(const std::string& script) { return Play(DataDir(), script, {}, WorkDir()); }
  json Dump(const std::string& file) const { return ReadDump(WorkDir() / file); }

  const TempFolder scratch;
};

}  // namespace

// Tab, the arrows and Enter lead from the consent question to the first level without a
// pointer, a ring marking the focus on the way; Escape leads back home.
TEST_F(DesktopSession, TheKeyboardAloneReachesALevelAndEscapeLeadsBack) {
  const GameRun run = Run("keyboard-to-a-level.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 5u);
  EXPECT_EQ(run.states[0]["screen"], "bundles");
  EXPECT_EQ(run.states[0]["ads"]["consent"], "non_personalized") << "Shift+Tab went to the last button";
  EXPECT_EQ(run.states[1]["screen"], "pack_levels");
  EXPECT_EQ(run.states[1]["header"], "Squares");
  EXPECT_EQ(run.states[2]["screen"], "game");
  EXPECT_EQ(run.states[2]["level"], "squares_first_steps_0");
  EXPECT_EQ(run.states[3]["screen"], "pack_levels");
  EXPECT_EQ(run.states[4]["screen"], "main");
  EXPECT_EQ(run.states[4]["backStack"], json::array());

  // The ring sits around the first pack, then around the first level.
  const json pack = Dump("focus-pack.json");
  const std::vector<Box> packs = Boxes(pack, "pack_list_item_squares");
  ASSERT_FALSE(packs.empty());
  ASSERT_EQ(Ring(pack).size(), 1u);
  EXPECT_TRUE(Ring(pack)[0].Contains(packs.front()));
  EXPECT_LT(Ring(pack)[0].w, packs.front().w + 60) << "the ring hugs the card";
  const json level = Dump("focus-level.json");
  const std::vector<Box> levels = Boxes(level, "level_list_item");
  ASSERT_FALSE(levels.empty());
  ASSERT_EQ(Ring(level).size(), 1u);
  EXPECT_TRUE(Ring(level)[0].Contains(levels.front()));
  EXPECT_LT(Ring(level)[0].w, levels.front().w + 60);

  // On the game screen Right is the board's: the ring stays on the hint button rather than going
  // on to the reset button beside it.
  const std::vector<Box> tabbed = Ring(Dump("game-tab.json"));
  const std::vector<Box> after = Ring(Dump("game-right.json"));
  ASSERT_EQ(tabbed.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].x, tabbed[0].x);
  EXPECT_EQ(after[0].y, tabbed[0].y);
}

// A level list keeps only the rows in view; going down it by keyboard scrolls it along, a row at a
// time, well past the rows it showed at first.
TEST_F(DesktopSession, TheArrowsGoDownALongListAndItScrollsAlong) {
  const GameRun run = Run("keyboard-down-a-long-list.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  const json dump = Dump("long-list.json");
  const json* view = FindPath(dump, "Canvas/Screens/pack_levels_screen/LevelListViewport");
  const json* list = FindPath(dump, "Canvas/Screens/pack_levels_screen/LevelListViewport/LevelList");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(list, nullptr);
  const std::vector<Box> ring = Ring(dump);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_TRUE(BoxOf(*view).Contains(ring[0])) << "the focused row is in view";
  EXPECT_LT(BoxOf(*list).y, BoxOf(*view).y - 500) << "the list has scrolled";
  // Rows are 200 high, 30 apart, under 20 of padding: the ring's row is the eighth.
  const double row = (ring[0].CentreY() - BoxOf(*list).y - 20 - 100) / 230;
  EXPECT_NEAR(row, 7, 0.01);
}

// A sideways drag over the pack list pages to the next or the previous bundle; a drag mostly
// upwards, even a little sideways, does not, and nothing pages past the last bundle.
TEST_F(DesktopSession, ASwipePagesTheBundlesAndAScrollDoesNot) {
  const GameRun run = Run("swipe-bundles.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> expected = {"Squares", "Squares", "Triangles", "Hexagons", "Hexagons", "Triangles"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(BundleName(Dump("swipe-" + std::to_string(i) + ".json")), expected[i]) << "after drag " << i;
  }
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["screen"], "pack_levels") << "the list paged to still opens its packs";
  EXPECT_EQ(run.states[0]["header"], "Triangles");
}

// Wide, tall and wide again: the home screen side by side, the packs two by two and then one
// under the other, the level list seven across, and every screen still answering its taps.
TEST_F(DesktopSession, AWindowTurnedWideAndBackKeepsEveryScreenWorking) {
  const GameRun run = Run("landscape-and-back.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(run.states[0]["screen"], "bundles");
  EXPECT_EQ(run.states[1]["screen"], "pack_levels");
  EXPECT_EQ(run.states[2]["screen"], "game");
  EXPECT_EQ(run.states[2]["level"], "squares_first_steps_0");

  const json home = Dump("wide-home.json");
  const json* canvas = FindPath(home, "Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(BoxOf(*canvas).w, 3000) << "the area is as wide as the window";
  const json* title = FindPath(home, "Canvas/Screens/main_screen/Title");
  const json* play = FindPath(home, "Canvas/Screens/main_screen/PlayButton");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(play, nullptr);
  EXPECT_LT(BoxOf(*title).CentreX() + 500, BoxOf(*play).CentreX()) << "the name on the left, PLAY on the right";
  EXPECT_GT(BoxOf(*play).CentreY(), BoxOf(*title).CentreY()) << "side by side, not one under the other";

  const struct {
    const char* file;
    std::size_t perRow;
  } packLayouts[] = {{"wide-bundles.json", 2}, {"tall-bundles.json", 1}};
  for (const auto& layout : packLayouts) {
    SCOPED_TRACE(layout.file);
    const std::vector<Box> packs = Boxes(Dump(layout.file), "pack_list_item_squares");
    ASSERT_GE(packs.size(), 4u);
    const auto firstRow = static_cast<std::size_t>(
        std::count_if(packs.begin(), packs.end(), [&](const Box& box) { return box.y == packs.front().y; }));
    EXPECT_EQ(firstRow, layout.perRow);
    EXPECT_NEAR(packs.front().w, 960, 1) << "a card keeps its width";
  }

  const std::vector<Box> levels = Boxes(Dump("wide-levels.json"), "level_list_item");
  ASSERT_GE(levels.size(), 7u);
  const auto firstRow = std::count_if(levels.begin(), levels.end(),
                                      [&](const Box& box) { return std::abs(box.y - levels.front().y) < 1; });
  EXPECT_EQ(firstRow, 7);
}
