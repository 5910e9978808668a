#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "board/TrayPager.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "services/GameEventManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

TEST(TrayPagerPlan, TheFewestPagesThatKeepEveryPieceReadable) {
  const Vec2 cell{120, 120};
  const struct {
    const char* what;
    std::vector<Vec2> pieces;
    float minScale;
    int perPage, columns, rows;
    float scale;
  } cases[] = {
      // 900 x 500, padding 10, spacing 10: two by two gives the same scale (the grid's, at most)
      // as four in a row, in larger slots.
      {"four small pieces on one page", std::vector<Vec2>(4, cell), 0.5f, 4, 2, 2, 1},
      // Thirty pieces need slots of 144 at least: on one page they would be 79 wide. Paged, the
      // arrows leave 680 x 456: four columns of 157.5 and two rows of 213.
      {"thirty pieces in pages of eight", std::vector<Vec2>(30, cell), 0.5f, 8, 4, 2, 1},
      // A long bar must keep 0.95 of its 480: on one page two columns give it 435, one column
      // leaves the rows too low; paged, one slot a row of 660 x 213, two rows a page.
      {"a long bar alone on its row", {{480, 120}, cell, cell, cell}, 0.95f, 2, 1, 2, 1},
      // Nothing fits at that scale: one piece a page, drawn as large as its slot allows.
      {"too large for any page", {{2000, 120}, cell}, 0.9f, 1, 1, 1, (680.0f - 20) / 2000},
  };
  for (const auto& c : cases) {
    TrayPager::Request request;
    request.region = {900, 500};
    request.padding = 10;
    request.spacing = {10, 10};
    request.pieces = c.pieces;
    request.minScale = c.minScale;
    request.maxScale = 1;
    request.minSlot = TrayPager::MinTouchTarget;
    const TrayPager::Plan plan = TrayPager::Choose(request);
    EXPECT_EQ(plan.perPage, c.perPage) << c.what;
    EXPECT_EQ(plan.columns, c.columns) << c.what;
    EXPECT_EQ(plan.rows, c.rows) << c.what;
    EXPECT_NEAR(plan.scale, c.scale, 1e-4f) << c.what;
    if (plan.perPage < static_cast<int>(c.pieces.size())) {
      EXPECT_EQ(plan.traySize, (Vec2{900 - 2 * TrayPager::ArrowRoom, 500 - TrayPager::DotsRoom})) << c.what;
    }
  }
}

namespace {

// A 6 x 6 level of 36 one-cell pieces on a 1080 x 1920 screen (screen pixels are reference units):
// its cells are drawn at 166 units, so tray pieces must keep 100 at least, in slots of 144 — too
// many for one page of the 1000 x 660 tray.
class TrayPagerBoardTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    Time::Reset();
    Device::SetScreen({1080, 1920}, 160);
    EventSystem::Reset();
    Runtime::Wire(scene, {.input = false});
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject::Create("events")->AddComponent<GameEventManager>();
    SceneObject* board = SceneObject::Create("board", canvas);
    board->Node().sizeDelta = {1000, 1700};
    SceneObject* grid = SceneObject::Create("grid", board);
    SceneObject* tray = SceneObject::Create("tray", board);
    auto* layout = tray->AddComponent<GridLayout>();
    layout->spacing = {16, 16};
    layout->padding = {16, 16, 16, 16};
    area = board->AddComponent<GameArea>();
    area->Authored().gridContainer = grid;
    area->Authored().shapesContainer = layout;
    area->Authored().maxCellSize = 200;
    area->Authored().settleDuration = 0;
    BoardTemplates::Build(*area, SceneObject::Create("templates"));
    BoardLinks links;
    links.shapePlaced = [this](const LevelData::Shape& shape, std::optional<CellPos> cell) {
      reports.emplace_back(shape.index, cell);
    };
    area->SetLinks(links);
    area->Initialize();
    std::string text = "t,0,false,6,6";
    for (int i = 0; i < 36; ++i) {
      text += "," + std::to_string(2 + i);
    }
    level = std::make_shared<LevelData>(TextAsset::FromText("test", text), "test", 0);
  }
  void TearDown() override {
    EventSystem::Reset();
    Log::SetEcho(true);
  }

  void Show(const std::vector<std::optional<CellPos>>& placed = {}) {
    area->SetupLevel(level, placed, {});
    Frame();
  }
  void Frame() { scene.RunFrame(1.0f / 60); }
  static void Send(InputEvent::Type type, Vec2 position) {
    EventSystem::Process(InputEvent{type, 0, position, {}, {}, true});
    EventSystem::Process(InputEvent{InputEvent::Type::PointerMove, 0, position, {}, {}, true});
  }
  void Tap(Vec2 at) {
    EventSystem::Process(InputEvent{InputEvent::Type::PointerDown, 0, at, {}, {}, true});
    Frame();
    EventSystem::Process(InputEvent{InputEvent::Type::PointerUp, 0, at, {}, {}, true});
    Frame();
  }
  void Stroke(Vec2 from, Vec2 to) {
    EventSystem::Process(InputEvent{InputEvent::Type::PointerDown, 0, from, {}, {}, true});
    for (int i = 1; i <= 6; ++i) {
      EventSystem::Process(
          InputEvent{InputEvent::Type::PointerMove, 0, Vec2::Lerp(from, to, static_cast<float>(i) / 6), {}, {}, true});
    }
    EventSystem::Process(InputEvent{InputEvent::Type::PointerUp, 0, to, {}, {}, true});
    Frame();
  }
  std::vector<int> OnShow() const {
    std::vector<int> shown;
    for (const auto& piece : area->ShapeObjects()) {
      if (piece->shapeContainerMarker->ActiveSelf()) {
        shown.push_back(piece->shape->index);
      }
    }
    return shown;
  }
  Vec2 Slot(int index) const {
    return area->ShapeObjects().at(static_cast<std::size_t>(index))->shapeContainerMarker->Node().WorldPosition();
  }
  Vec2 Cell(int x, int y) const {
    return area->GridTiles()
        .at(static_cast<std::size_t>(y))
        .at(static_cast<std::size_t>(x))
        ->tile->Node()
        .WorldPosition();
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> values;
    for (int i = from; i < to; ++i) {
      values.push_back(i);
    }
    return values;
  }

  Scene scene;
  GameArea* area = nullptr;
  std::shared_ptr<LevelData> level;
  std::vector<std::pair<int, std::optional<CellPos>>> reports;
};

}  // namespace

TEST_F(TrayPagerBoardTest, ACrowdedTrayPagesAndKeepsPiecesReadableInTouchSizedSlots) {
  Show();
  const TrayPager& pager = area->Pager();
  ASSERT_TRUE(pager.IsPaged());
  EXPECT_GE(area->ShapeScale(), TrayPager::MinShareOfGridScale * area->GridScale() - 1e-4f);
  const Vec2 slot = area->Authored().shapesContainer->cellSize;
  EXPECT_GE(std::min(slot.x, slot.y), TrayPager::MinTouchTarget);
  const int perPage = static_cast<int>(OnShow().size());
  EXPECT_EQ(OnShow(), Range(0, perPage)) << "the first page on show";
  EXPECT_EQ(pager.PageCount(), (36 + perPage - 1) / perPage);
  ASSERT_NE(pager.NextButton(), nullptr);
  EXPECT_FALSE(pager.PreviousButton()->IsInteractable()) << "nothing before the first page";
}

TEST_F(TrayPagerBoardTest, ArrowsAndSwipesTurnThePagesAndOnlyPiecesOnShowArePicked) {
  Show();
  const int perPage = static_cast<int>(OnShow().size());
  Tap(area->Pager().NextButton()->Node().WorldPosition());
  ASSERT_EQ(area->Pager().CurrentPage(), 1);
  EXPECT_EQ(OnShow(), Range(perPage, std::min(36, 2 * perPage)));
  // The first slot of the second page sits where the first page's first slot was: a press there
  // takes the piece on show, never the hidden one.
  const int shown = perPage;
  EventSystem::Process(InputEvent{InputEvent::Type::PointerDown, 0, Slot(shown), {}, {}, true});
  ASSERT_NE(area->Drag().ActivePiece(), nullptr);
  EXPECT_EQ(area->Drag().ActivePiece()->shape->index, shown);
  EventSystem::Process(InputEvent{InputEvent::Type::PointerUp, 0, Slot(shown), {}, {}, true});
  Frame();
  // A swipe to the right across the tray brings the previous page back, one to the left the next.
  const Vec2 middle = Slot(shown) + Vec2{100, 0};
  Stroke(middle, middle + Vec2{300, 0});
  EXPECT_EQ(area->Pager().CurrentPage(), 0);
  Stroke(middle + Vec2{300, 0}, middle);
  EXPECT_EQ(area->Pager().CurrentPage(), 1);
  // Up and down is no swipe, and neither is a piece carried onto the grid sideways.
  Stroke(middle, middle + Vec2{40, 300});
  EXPECT_EQ(area->Pager().CurrentPage(), 1);
  Stroke(Slot(shown), Cell(0, 5));
  EXPECT_EQ(area->Pager().CurrentPage(), 1);
}

TEST_F(TrayPagerBoardTest, APieceGoingBackToTheTrayTurnsItToItsPage) {
  std::vector<std::optional<CellPos>> placed(36);
  placed[35] = CellPos(5, 5);
  Show(placed);
  ASSERT_EQ(area->Pager().CurrentPage(), 0);
  ASSERT_TRUE(area->Occupancy().IsOnGrid(35));
  // Lifted off the grid and let go over the tray: back to its slot, on the last page.
  Stroke(Cell(5, 5), Slot(0));
  EXPECT_FALSE(area->Occupancy().IsOnGrid(35));
  EXPECT_EQ(area->Pager().CurrentPage(), area->Pager().PageCount() - 1);
  EXPECT_TRUE(area->ShapeObjects()[35]->shapeContainerMarker->ActiveSelf());
}
