#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardCelebration.h"
#include "board/BoardTemplates.h"
#include "board/DropFeedback.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutPass.h"
#include "puzzle/GameManager.h"
#include "puzzle/PackInfo.h"
#include "services/GameEventManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

using Placed = std::vector<std::optional<CellPos>>;

std::shared_ptr<LevelData> Level(int type, bool horizontal, int rows, int columns, const std::vector<int>& cells) {
  std::string text = "t," + std::to_string(type) + "," + (horizontal ? "true" : "false") + "," + std::to_string(rows) +
                     "," + std::to_string(columns);
  for (int value : cells) {
    text += "," + std::to_string(value);
  }
  return std::make_shared<LevelData>(TextAsset::FromText("test", text), "test", 0);
}

struct Report {
  int index;
  std::optional<CellPos> cell;
  bool operator==(const Report&) const = default;
};

void PrintTo(const Report& report, std::ostream* out) {
  *out << "piece " << report.index << " at " << (report.cell ? report.cell->ToString() : "tray");
}

// A board on a 1080 × 1920 screen, so screen pixels are reference units and a world position is
// also the screen position to press at. The board is 1000 × 1700 in the middle of the canvas:
// the grid region is 1000 × 1000 at its top, the tray 1000 × 670 at its bottom.
class GameAreaPlayTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    logToken = Log::Subscribe([this](LogLevel level, const std::string& message, const std::string&) {
      if (level == LogLevel::Warning) {
        warnings.push_back(message);
      }
    });
    Time::Reset();
    Device::SetScreen({1080, 1920}, 160);
    EventSystem::Reset();
    Runtime::Wire(scene, {.input = false});
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    events = SceneObject::Create("events")->AddComponent<GameEventManager>();
    board = SceneObject::Create("board", canvas);
    board->Node().sizeDelta = {1000, 1700};
    grid = SceneObject::Create("grid", board);
    tray = SceneObject::Create("tray", board);
    layout = tray->AddComponent<GridLayout>();
    area = board->AddComponent<GameArea>();
    area->Authored().gridContainer = grid;
    area->Authored().shapesContainer = layout;
    area->Authored().maxCellSize = 200;
    BoardTemplates::Build(*area, SceneObject::Create("templates"));
    // The scene's event bus, as in the game; the moves and sounds come here.
    BoardLinks links = BoardLinks::SceneManagers();
    links.shapePlaced = [this](const LevelData::Shape& shape, std::optional<CellPos> cell) {
      reports.push_back({shape.index, cell});
      if (onReport) {
        onReport();
      }
    };
    links.playSound = [this](const std::string& id) { sounds.push_back(id); };
    area->SetLinks(links);
    area->Initialize();
    Frame();  // the event bus delivers at once from its first frame on
  }
  void TearDown() override {
    EventSystem::Reset();
    Log::Unsubscribe(logToken);
    Log::SetEcho(true);
  }

  void Frame(float seconds = 1.0f / 60) { scene.RunFrame(seconds); }
  void Show(const std::shared_ptr<LevelData>& level, const Placed& placed = {}, const std::vector<int>& hints = {}) {
    area->SetupLevel(level, placed, hints);
    Frame();  // lays the tray's slots out
  }

  static void Send(InputEvent::Type type, int id, Vec2 position) {
    EventSystem::Process(InputEvent{type, id, position, {}, {}, true});
  }
  static void Press(int id, Vec2 at) { Send(InputEvent::Type::PointerDown, id, at); }
  static void Move(int id, Vec2 to) { Send(InputEvent::Type::PointerMove, id, to); }
  static void Release(int id, Vec2 at) { Send(InputEvent::Type::PointerUp, id, at); }

  GameArea::GridTile& Cell(int x, int y) const {
    return *area->GridTiles().at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
  }
  Vec2 CellCentre(int x, int y) const { return Cell(x, y).tile->Node().WorldPosition(); }
  GameArea::ShapeObject& Piece(int index) const { return *area->ShapeObjects().at(static_cast<std::size_t>(index)); }
  Vec2 SlotCentre(int index) const { return Piece(index).shapeContainerMarker->Node().WorldPosition(); }
  Vec2 TileCentre(int index, int tile) const {
    return Piece(index).tiles.at(static_cast<std::size_t>(tile))->Node().WorldPosition();
  }
  bool IsOnGrid(int index) const { return area->Occupancy().IsOnGrid(index); }
  // The piece whose cell lies on (x, y), or null for a bare cell.
  const GameArea::ShapeObject* PieceOn(int x, int y) const {
    const BoardOccupancy::Cover* cover = area->Occupancy().CoverAt({x, y});
    return cover != nullptr ? &Piece(cover->piece) : nullptr;
  }
  // Which cell of its piece lies on (x, y).
  CellPos PieceCellOn(int x, int y) const {
    const BoardOccupancy::Cover* cover = area->Occupancy().CoverAt({x, y});
    return cover != nullptr ? cover->pieceCell : CellPos(-1, -1);
  }
  bool IsInTray(int index) const {
    const GameArea::ShapeObject& piece = Piece(index);
    const UINode& node = piece.tileContainer->Node();
    return !IsOnGrid(index) && piece.tileContainer->Parent() == piece.shapeContainerMarker.Get() &&
           node.localScale == (Vec2{area->ShapeScale(), area->ShapeScale()}) && node.anchoredPosition == (Vec2{0, 0});
  }

  // Presses at `from`, moves the finger so that the dragged piece's anchor tile lies on
  // `anchorTarget` and lets go there. The piece hangs above the finger by a fixed amount while it
  // is dragged, measured right after the press.
  void DragAnchorTo(Vec2 from, Vec2 anchorTarget, int pointerId = 0) {
    Press(pointerId, from);
    ASSERT_TRUE(area->Drag().ActivePiece()) << "the press picked no piece";
    const Vec2 hang = area->Drag().ActivePiece()->tiles[0]->Node().WorldPosition() - from;
    const Vec2 finger = anchorTarget - hang;
    Move(pointerId, (from + finger) * 0.5f);
    Move(pointerId, finger);
    Release(pointerId, finger);
    Settle();
  }
  // Lets a released piece finish its glide into its cell or slot (a refused one shakes first).
  void Settle() {
    for (int frame = 0; frame < 45; ++frame) {
      Frame();
    }
  }

  Scene scene;
  GameEventManager* events = nullptr;
  SceneObject* board = nullptr;
  SceneObject* grid = nullptr;
  SceneObject* tray = nullptr;
  GridLayout* layout = nullptr;
  GameArea* area = nullptr;
  std::vector<Report> reports;
  std::vector<std::string> sounds;
  std::vector<std::string> warnings;
  std::function<void()> onReport;
  int logToken = 0;
};

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

}  // namespace

TEST_F(GameAreaPlayTest, DraggingFromTheTrayShowsThePreviewAndDropsOnItsCell) {
  // Three single cells in one row.
  Show(Level(0, false, 1, 3, {3, 4, 5}));
  const Vec2 start = SlotCentre(1);
  Press(0, start);
  ASSERT_EQ(area->Drag().ActivePiece().get(), &Piece(1));
  EXPECT_EQ(sounds, (std::vector<std::string>{"shape-selected"}));
  EXPECT_EQ(Piece(1).tileContainer->Parent(), board) << "dragged above grid and tray";
  EXPECT_EQ(Piece(1).tileContainer->Node().localScale, Cell(0, 0).tile->Node().localScale) << "at grid size";
  // The piece hangs above the finger: its bottom edge at the fingertip.
  const float cell = 200;
  ExpectNear(TileCentre(1, 0), start + Vec2{0, cell / 2}, "hangs above the finger");
  ASSERT_TRUE(area->Drag().Preview());
  SceneObject* preview = area->Drag().Preview()->tileContainer.Get();
  EXPECT_FALSE(preview->ActiveSelf()) << "no preview before the piece is over a cell";

  // Over cell (2,0): the preview snaps there, half see-through, in the hints layer.
  const Vec2 finger = CellCentre(2, 0) - Vec2{0, cell / 2} + Vec2{30, 20};
  Move(0, finger);
  ExpectNear(TileCentre(1, 0), finger + Vec2{0, cell / 2}, "follows the finger");
  EXPECT_TRUE(preview->ActiveSelf());
  EXPECT_EQ(preview->Parent(), area->GridLayers().placedHints.Get());
  SceneObject* previewTile = area->Drag().Preview()->tiles[0]->Owner();
  const Handle<PoolObject> previewTileInPool = previewTile->GetComponent<PoolObject>();
  ExpectNear(previewTile->Node().WorldPosition(), CellCentre(2, 0), "preview on the cell");
  EXPECT_FLOAT_EQ(FadeGroup::AlphaAt(*previewTile), 0.5f);
  EXPECT_EQ(PieceOn(2, 0), nullptr) << "the preview marks no cell";

  // Over the gap between grid and tray: no cell, no preview.
  Move(0, {540, 795 - cell / 2});
  EXPECT_FALSE(preview->ActiveSelf());

  Move(0, finger);
  Release(0, finger);
  Settle();
  EXPECT_EQ(reports, (std::vector<Report>{{1, CellPos(2, 0)}}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"shape-selected", "shape-placed"}));
  EXPECT_TRUE(IsOnGrid(1));
  EXPECT_EQ(Piece(1).tileContainer->Parent(), area->GridLayers().placedShapes.Get());
  ExpectNear(TileCentre(1, 0), CellCentre(2, 0), "settles exactly where the preview was");
  EXPECT_EQ(PieceOn(2, 0), &Piece(1));
  EXPECT_EQ(PieceCellOn(2, 0), CellPos(1, 0));
  EXPECT_FALSE(area->Drag().Preview());
  EXPECT_FALSE(area->Drag().IsPointerActive());
  ASSERT_TRUE(previewTileInPool);
  EXPECT_TRUE(previewTileInPool->isInPool) << "the preview's tiles went back to the pool";
  EXPECT_TRUE(previewTileInPool) << "and were not destroyed with the preview";
}

TEST_F(GameAreaPlayTest, ASecondFingerIsIgnoredWhileTheFirstDrags) {
  Show(Level(0, false, 1, 3, {3, 4, 5}));
  const Vec2 target = CellCentre(0, 0);
  Press(0, SlotCentre(0));
  const Vec2 hang = TileCentre(0, 0) - SlotCentre(0);
  Move(0, target - hang);

  Press(1, SlotCentre(2));
  EXPECT_EQ(area->Drag().ActivePiece().get(), &Piece(0)) << "the second finger picks nothing";
  EXPECT_TRUE(IsInTray(2));
  Move(1, CellCentre(2, 0));
  ExpectNear(TileCentre(0, 0), target, "nor does it move the dragged piece");
  Release(1, CellCentre(2, 0));
  EXPECT_TRUE(reports.empty()) << "its release does not end the first drag";
  EXPECT_TRUE(area->Drag().IsPointerActive());
  EXPECT_EQ(area->Drag().ActivePiece().get(), &Piece(0));

  Release(0, target - hang);
  EXPECT_EQ(reports, (std::vector<Report>{{0, CellPos(0, 0)}}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"shape-selected", "shape-placed"}));
}

TEST_F(GameAreaPlayTest, OnlyTheNearestCellOrSlotDecidesWhatAPressPicks) {
  // Two single cells side by side: piece 0 solves (0,0), piece 1 solves (1,0).
  const struct {
    const char* what;
    Placed placed;
    bool onGrid;             // press on the grid (between the cells, or on a cell), else in the tray
    float betweenOrOnCell0;  // 0.5: exactly between the two cells; 0: on cell (0,0)
    int expectedPick;        // -1: nothing
  } cases[] = {
      {"between the cells, piece on the first", {CellPos(0, 0), std::nullopt}, true, 0.5f, 0},
      {"between the cells, piece only on the second", {std::nullopt, CellPos(1, 0)}, true, 0.5f, -1},
      {"an empty cell next to a piece", {std::nullopt, CellPos(1, 0)}, true, 0, -1},
      {"the empty slot of a piece on the grid", {CellPos(0, 0), std::nullopt}, false, 0, -1},
  };
  for (const auto& c : cases) {
    reports.clear();
    sounds.clear();
    Show(Level(0, false, 1, 2, {3, 4}), c.placed);
    const Vec2 at = c.onGrid ? CellCentre(0, 0) + (CellCentre(1, 0) - CellCentre(0, 0)) * c.betweenOrOnCell0
                             : SlotCentre(0) + Vec2{20, 0};  // nearer slot 0 than slot 1
    Press(0, at);
    if (c.expectedPick < 0) {
      EXPECT_FALSE(area->Drag().ActivePiece()) << c.what;
      EXPECT_TRUE(area->Drag().IsPointerActive()) << c.what << ": the press is still tracked";
      EXPECT_TRUE(sounds.empty()) << c.what;
    } else {
      EXPECT_EQ(area->Drag().ActivePiece().get(), &Piece(c.expectedPick)) << c.what;
      EXPECT_FALSE(IsOnGrid(c.expectedPick)) << c.what << ": lifted";
      EXPECT_EQ(PieceOn(0, 0), nullptr) << c.what << ": its cell is free again";
    }
    Release(0, at);
    EXPECT_EQ(reports.size(), c.expectedPick < 0 ? 0u : 1u) << c.what;
    EXPECT_FALSE(area->Drag().IsPointerActive()) << c.what;
    for (std::size_t i = 0; i < c.placed.size(); ++i) {
      if (c.placed[i] && static_cast<int>(i) != c.expectedPick) {
        EXPECT_TRUE(IsOnGrid(static_cast<int>(i))) << c.what << ": untouched";
      }
    }
  }
}

TEST_F(GameAreaPlayTest, OnlyAPressThatPickedAPieceIsReportedAndOnlyOnce) {
  const struct {
    const char* what;
    Vec2 press;  // slot index -1 means the fixed point below
    int slot;
    int moves;
    std::size_t expectedReports;
  } cases[] = {
      {"the gap between grid and tray", {540, 795}, -1, 3, 0},
      {"outside the board", {20, 960}, -1, 0, 0},
      {"the tray's empty fourth slot takes the nearest piece", {}, 3, 0, 1},
      {"a long drag", {}, 0, 40, 1},
      {"a tap", {}, 1, 0, 1},
  };
  for (const auto& c : cases) {
    Show(Level(0, false, 1, 3, {3, 4, 5}));
    reports.clear();
    Vec2 at = c.press;
    if (c.slot >= 0) {
      // Four slots for three pieces: the fourth lies right of slot 2 by one slot's step.
      at = c.slot < 3 ? SlotCentre(c.slot) : SlotCentre(2) + (SlotCentre(2) - SlotCentre(1));
    }
    Press(0, at);
    for (int i = 1; i <= c.moves; ++i) {
      Move(0, at + Vec2{static_cast<float>(i) * 7, static_cast<float>(i) * 11});
    }
    Release(0, at + Vec2{static_cast<float>(c.moves) * 7, static_cast<float>(c.moves) * 11});
    EXPECT_EQ(reports.size(), c.expectedReports) << c.what;
    if (c.slot == 3) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].index, 2) << "no distance limit in the tray";
    }
    EXPECT_FALSE(area->Drag().IsPointerActive()) << c.what;
  }
}

TEST_F(GameAreaPlayTest, ATapLiftsAPlacedPieceAndPlacesItFromWhereItHangs) {
  // One column of two cells; piece 1 lies on the lower one. A tap lifts it to hang half a cell
  // above the finger, so its anchor is then nearest the upper cell.
  const struct {
    const char* what;
    Placed placed;
    Report expected;
  } cases[] = {
      {"the upper cell is free", {std::nullopt, CellPos(0, 1)}, {1, CellPos(0, 0)}},
      {"the upper cell is taken", {CellPos(0, 0), CellPos(0, 1)}, {1, std::nullopt}},
  };
  for (const auto& c : cases) {
    Show(Level(0, false, 2, 1, {3, 4}), c.placed);
    reports.clear();
    const Vec2 tap = CellCentre(0, 1) + Vec2{0, 1};
    Press(0, tap);
    ASSERT_EQ(area->Drag().ActivePiece().get(), &Piece(1)) << c.what;
    ExpectNear(TileCentre(1, 0), tap + Vec2{0, 100}, std::string(c.what) + ": hangs as at the start of a drag");
    Release(0, tap);
    Settle();
    EXPECT_EQ(reports, (std::vector<Report>{c.expected})) << c.what;
    if (c.expected.cell) {
      EXPECT_EQ(PieceOn(0, 0), &Piece(1)) << c.what;
      EXPECT_EQ(PieceOn(0, 1), nullptr) << c.what;
    } else {
      EXPECT_TRUE(IsInTray(1)) << c.what << ": back in its slot at tray scale, not where it was";
      EXPECT_EQ(PieceOn(0, 1), nullptr) << c.what;
    }
  }
}

TEST_F(GameAreaPlayTest, ATriangleLandsOnlyOnATriangleOfItsAnchorsOrientation) {
  // One row of five triangles; piece 1 is the single flipped cell (1,0), piece 0 the rest.
  auto level = Level(1, false, 1, 5, {4, 3, 4, 4, 4});
  const struct {
    const char* what;
    int cell;      // drop the anchor over this cell
    float nudge;   // and this far to the right of its centre
    int expected;  // the column it lands on
  } cases[] = {
      {"exactly on a flipped cell", 3, 0, 3},
      {"over an upright cell, nearer its right neighbour", 2, 5, 3},
      {"over an upright cell, nearer its left neighbour", 2, -5, 1},
  };
  for (const auto& c : cases) {
    Show(level);
    reports.clear();
    ASSERT_TRUE(level->Shapes()[1].IsAnchorFlipped());
    DragAnchorTo(SlotCentre(1), CellCentre(c.cell, 0) + Vec2{c.nudge, 0});
    EXPECT_EQ(reports, (std::vector<Report>{{1, CellPos(c.expected, 0)}})) << c.what;
    ExpectNear(TileCentre(1, 0), CellCentre(c.expected, 0), c.what);
  }
}

TEST_F(GameAreaPlayTest, HexagonPiecesKeepTheirShapeWhenMovedByAnOddRowOrColumn) {
  const struct {
    const char* what;
    bool horizontal;
    int rows, columns;
    std::vector<int> cells;  // piece 0 (code 3) has two cells, the anchor on an even row/column
    CellPos anchorTarget;
    CellPos secondCell;  // where its other cell must land
    CellPos notCovered;  // where a plain shift would have put it
  } cases[] = {
      // (0,0) and (0,1): the odd row is drawn half a cell right, so the second cell is down-right.
      {"vertical, moved to an odd row",
       false,
       4,
       4,
       {3, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       {1, 1},
       {2, 2},
       {1, 2}},
      {"vertical, moved by two rows",
       false,
       4,
       4,
       {3, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       {1, 2},
       {1, 3},
       {2, 3}},
      // (0,0) and (1,0): the odd column is drawn half a cell down.
      {"horizontal, moved to an odd column", true, 4, 3, {3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {1, 1}, {2, 2}, {2, 1}},
  };
  for (const auto& c : cases) {
    auto level = Level(2, c.horizontal, c.rows, c.columns, c.cells);
    Show(level);
    reports.clear();
    DragAnchorTo(SlotCentre(0), CellCentre(c.anchorTarget.x, c.anchorTarget.y));
    ASSERT_EQ(reports, (std::vector<Report>{{0, c.anchorTarget}})) << c.what;
    EXPECT_EQ(PieceOn(c.anchorTarget.x, c.anchorTarget.y), &Piece(0)) << c.what;
    EXPECT_EQ(PieceOn(c.secondCell.x, c.secondCell.y), &Piece(0)) << c.what;
    EXPECT_EQ(PieceCellOn(c.secondCell.x, c.secondCell.y), level->Shapes()[0].cellPositions[1]);
    EXPECT_EQ(PieceOn(c.notCovered.x, c.notCovered.y), nullptr) << c.what;
    // The cells marked are the cells drawn under the piece's tiles.
    ExpectNear(TileCentre(0, 1), CellCentre(c.secondCell.x, c.secondCell.y), c.what);

    // Lifting by its second cell frees exactly the cells it covered.
    Press(0, CellCentre(c.secondCell.x, c.secondCell.y));
    EXPECT_EQ(PieceOn(c.anchorTarget.x, c.anchorTarget.y), nullptr) << c.what;
    EXPECT_EQ(PieceOn(c.secondCell.x, c.secondCell.y), nullptr) << c.what;
    Release(0, CellCentre(c.secondCell.x, c.secondCell.y));
  }
}

TEST_F(GameAreaPlayTest, APieceFitsOnlyWhereEveryCellIsOpenAndFree) {
  // A domino (0,0)-(1,0) on a 3 × 3 grid with a block at (2,1); piece 1 is everything else.
  auto level = Level(0, false, 3, 3, {3, 3, 4, 4, 4, 1, 4, 4, 4});
  const struct {
    const char* what;
    CellPos target;
    std::vector<int> hints;
    Placed placed;
    std::optional<CellPos> expected;
  } cases[] = {
      {"inside the grid", {1, 0}, {}, {}, CellPos(1, 0)},
      {"one column past the right edge", {2, 0}, {}, {}, std::nullopt},
      {"onto the block", {1, 1}, {}, {}, std::nullopt},
      {"over another piece", {0, 2}, {}, {std::nullopt, CellPos(2, 0)}, std::nullopt},
      {"over a hint", {1, 2}, {1}, {}, CellPos(1, 2)},
  };
  for (const auto& c : cases) {
    Show(level, c.placed, c.hints);
    reports.clear();
    DragAnchorTo(SlotCentre(0), CellCentre(c.target.x, c.target.y));
    EXPECT_EQ(reports, (std::vector<Report>{{0, c.expected}})) << c.what;
    if (!c.expected) {
      EXPECT_TRUE(IsInTray(0)) << c.what;
    }
  }
}

TEST_F(GameAreaPlayTest, SetupLevelRestoresPlacementsAndHintsAndSkipsWhatDoesNotFit) {
  // Four single cells in a row, pieces 0 to 3 from left to right.
  auto level = Level(0, false, 1, 4, {3, 4, 5, 6});
  const Placed placed{CellPos(2, 0), std::nullopt, CellPos(9, 9), CellPos(3, 0), CellPos(0, 0)};
  Show(level, placed, {1, 7, -1});

  EXPECT_TRUE(IsOnGrid(0));
  EXPECT_EQ(PieceOn(2, 0), &Piece(0));
  ExpectNear(TileCentre(0, 0), CellCentre(2, 0), "restored onto its saved cell");
  EXPECT_EQ(Piece(0).tileContainer->Parent(), area->GridLayers().placedShapes.Get());
  EXPECT_TRUE(IsOnGrid(3));
  EXPECT_TRUE(IsInTray(1));
  EXPECT_TRUE(IsInTray(2)) << "a saved cell off the grid leaves the piece in the tray";
  EXPECT_EQ(reports, (std::vector<Report>{{2, std::nullopt}}))
      << "the level play hears of the skipped piece only; good positions are its own records";
  auto warned = [&](const std::string& what) {
    return std::count_if(warnings.begin(), warnings.end(),
                         [&](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  EXPECT_EQ(warned("[GameArea] SetupLevel"), 2) << "the cell off the grid and the fifth entry";
  EXPECT_EQ(warned("[GameArea] DisplayHint"), 2) << "hints 7 and -1";

  ASSERT_EQ(area->HintShapeObjects().size(), 1u);
  const GameArea::ShapeObject& hint = *area->HintShapeObjects()[0];
  EXPECT_EQ(hint.tileContainer->Parent(), area->GridLayers().placedHints.Get());
  ExpectNear(hint.tiles[0]->Node().WorldPosition(), CellCentre(1, 0), "the hint lies at the solution");
  EXPECT_FLOAT_EQ(FadeGroup::AlphaAt(*hint.tiles[0]->Owner()), 0.5f);
  EXPECT_EQ(PieceOn(1, 0), nullptr) << "a hint marks no cell";

  // The slot of a restored piece is empty: pressing it picks nothing.
  reports.clear();
  Press(0, SlotCentre(0));
  EXPECT_FALSE(area->Drag().ActivePiece());
  Release(0, SlotCentre(0));
  EXPECT_TRUE(reports.empty());

  // A reset: every piece back in the tray, the hint still shown, nothing new made.
  const std::size_t made = area->Authored().squareTilePrefabs.TilePool->PoolObjects().size();
  Show(level, {}, {1});
  EXPECT_EQ(area->ShapeObjects().size(), 4u);
  EXPECT_EQ(tray->ChildCount(), 4) << "one slot per piece after the old slots are gone";
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(IsInTray(i)) << i;
  }
  EXPECT_EQ(area->HintShapeObjects().size(), 1u);
  EXPECT_EQ(area->Authored().squareTilePrefabs.TilePool->PoolObjects().size(), made) << "tiles reused, none made";
}

// A damaged save may put pieces where no drop could: over a block cell or over another piece.
// Each such piece goes back to the tray and the level play hears so; the piece restored first
// keeps its cells.
TEST_F(GameAreaPlayTest, SetupLevelSendsPiecesOnTakenOrBlockedCellsBackToTheTray) {
  // Row 0: piece 0 (two cells), a block. Row 1: piece 1 (two cells), piece 2 (one cell).
  auto level = Level(0, false, 2, 3, {3, 3, 1, 4, 4, 5});
  const struct {
    const char* what;
    Placed placed;
    std::vector<bool> onGrid;
    std::vector<Report> reports;
  } cases[] = {
      {"two pieces on one cell",
       {CellPos(0, 1), CellPos(0, 1), std::nullopt},
       {true, false, false},
       {{1, std::nullopt}}},
      {"overlapping by one cell",
       {CellPos(0, 0), CellPos(1, 0), CellPos(1, 0)},
       {true, false, false},
       {{1, std::nullopt}, {2, std::nullopt}}},
      {"a cell of the piece on the block",
       {CellPos(1, 0), CellPos(0, 1), CellPos(2, 1)},
       {false, true, true},
       {{0, std::nullopt}}},
  };
  for (const auto& c : cases) {
    reports.clear();
    Show(level, c.placed);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(IsOnGrid(i), c.onGrid[static_cast<std::size_t>(i)]) << c.what << ", piece " << i;
      if (!c.onGrid[static_cast<std::size_t>(i)]) {
        EXPECT_TRUE(IsInTray(i)) << c.what << ", piece " << i;
      }
    }
    EXPECT_EQ(reports, c.reports) << c.what;
    // Every open cell is marked by at most the one piece restored onto it.
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const GameArea::ShapeObject* owner = PieceOn(x, y);
        if (owner != nullptr) {
          EXPECT_TRUE(IsOnGrid(owner->shape->index)) << c.what << ", cell " << CellPos(x, y).ToString();
        }
      }
    }
  }
}

TEST_F(GameAreaPlayTest, AfterTheLevelIsCompletedPressesAndHintsAreIgnored) {
  // A single piece; the level play completes the level inside the report of its drop, as the
  // game does.
  auto level = Level(0, false, 1, 2, {3, 3});
  Show(level);
  onReport = [this] {
    if (reports.back().cell) {
      events->SendEvent(GameEventManager::ActiveLevelCompletedEventId, {});
    }
  };
  DragAnchorTo(SlotCentre(0), CellCentre(0, 0));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(sounds, (std::vector<std::string>{"shape-selected", "shape-placed"}));
  EXPECT_FALSE(area->Drag().Preview()) << "the drop finished cleanly";
  EXPECT_TRUE(IsOnGrid(0)) << "the finished board stays on show";

  Press(0, CellCentre(0, 0));
  EXPECT_FALSE(area->Drag().ActivePiece());
  Release(0, CellCentre(0, 0));
  EXPECT_TRUE(IsOnGrid(0));
  EXPECT_EQ(reports.size(), 1u);
  area->DisplayHint(0);
  EXPECT_TRUE(area->HintShapeObjects().empty());

  // The next set-up takes presses again.
  Show(level);
  Press(0, SlotCentre(0));
  EXPECT_EQ(area->Drag().ActivePiece().get(), &Piece(0));
  Release(0, SlotCentre(0));
}

TEST_F(GameAreaPlayTest, SettingUpALevelDuringADragEndsTheDragWithoutAReport) {
  auto level = Level(0, false, 1, 3, {3, 4, 5});
  Show(level);
  Press(0, SlotCentre(0));
  Move(0, CellCentre(0, 0));
  area->SetupLevel(level, {}, {});  // the reset button, pressed with another finger
  Release(0, CellCentre(0, 0));
  Frame();
  EXPECT_TRUE(reports.empty()) << "nothing of the old board is written into the new state";
  EXPECT_FALSE(area->Drag().IsPointerActive());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(IsInTray(i)) << i;
  }
  DragAnchorTo(SlotCentre(0), CellCentre(0, 0));
  EXPECT_EQ(reports, (std::vector<Report>{{0, CellPos(0, 0)}}));
}

TEST_F(GameAreaPlayTest, TheHintPulsesBetweenItsTwoAlphas) {
  const struct {
    float minAlpha, maxAlpha;
    std::vector<float> expected;  // at the start, then after each half second
  } cases[] = {
      {0.2f, 0.8f, {0.2f, 0.5f, 0.8f, 0.5f, 0.2f, 0.5f}},
      {0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}},  // the defaults: a steady half-transparent copy
  };
  auto level = Level(0, false, 1, 2, {3, 4});
  for (const auto& c : cases) {
    area->Authored().hintMinAlpha = c.minAlpha;
    area->Authored().hintMaxAlpha = c.maxAlpha;
    area->Authored().hintAnimCurve = EasingCurve::Linear();
    area->Authored().hintAnimDuration = 1;
    Show(level);
    area->DisplayHint(1);
    ASSERT_EQ(area->HintShapeObjects().size(), 1u);
    const SceneObject& tile = *area->HintShapeObjects()[0]->tiles[0]->Owner();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (i > 0) {
        Frame(0.5f);
      }
      EXPECT_NEAR(FadeGroup::AlphaAt(tile), c.expected[i], 1e-3f) << c.minAlpha << " step " << i;
    }
  }
}

TEST_F(GameAreaPlayTest, AReleasedPieceGlidesIntoPlaceWithoutAJump) {
  auto level = Level(0, false, 1, 3, {3, 4, 5});
  Show(level);
  const struct {
    const char* what;
    Vec2 anchorAt;  // where the finger leaves the anchor tile
    bool toCell;
  } cases[] = {
      {"into its cell", CellCentre(1, 0) + Vec2{40, -30}, true},
      {"back to its slot", Vec2{540, 795}, false},  // the gap between grid and tray
  };
  for (const auto& c : cases) {
    Show(level);
    const Vec2 from = SlotCentre(0);
    Press(0, from);
    const Vec2 finger = c.anchorAt - (TileCentre(0, 0) - from);
    Move(0, finger);
    const Vec2 released = TileCentre(0, 0);
    Release(0, finger);
    ExpectNear(TileCentre(0, 0), released, std::string(c.what) + ": still where the finger left it");
    const Vec2 goal = c.toCell ? CellCentre(1, 0) : SlotCentre(0);
    float distance = Vec2::Distance(released, goal);
    for (int frame = 0; frame < 12; ++frame) {
      Frame();
      const float now = Vec2::Distance(TileCentre(0, 0), goal);
      EXPECT_LE(now, distance + 1e-3f) << c.what << ": only ever closer, frame " << frame;
      distance = now;
    }
    EXPECT_LT(distance, 1e-2f) << c.what << ": arrived";
    if (!c.toCell) {
      EXPECT_TRUE(IsInTray(0)) << "at tray scale in the middle of its slot";
    }
  }
}

// The board with the game's own level play behind it: every release lands in the level's saved
// state, and the drop of the last piece completes the level inside that drop.
TEST_F(GameAreaPlayTest, ReleasesReachTheLevelPlayAndTheLastDropCompletesTheLevel) {
  BoardLinks links = area->Links();
  links.shapePlaced = BoardLinks::SceneManagers().shapePlaced;
  area->SetLinks(links);
  auto* gameManager = SceneObject::Create("game_manager")->AddComponent<GameManager>();
  std::vector<std::string> popups;
  gameManager->services.showScreen = [](const std::string&) {};
  gameManager->services.showInterstitialAd = [] { return false; };
  gameManager->services.playSound = [this](const std::string& id) { sounds.push_back(id); };
  gameManager->services.give = [](const std::string&, int) {};
  gameManager->services.showPopup = [&](const std::string& id, const std::vector<std::any>&,
                                        GameServices::PopupClosed) { popups.push_back(id); };
  PackInfo pack;
  pack.packId = "board_test";
  pack.levelFiles = {TextAsset::FromText("two", "t,0,false,1,2,3,4")};
  LevelData& level = *pack.LevelDatas().at(0);
  gameManager->StartLevel(pack, level);
  ASSERT_NE(gameManager->ActiveLevelSaveData(), nullptr);
  area->SetupLevel(*gameManager->ActiveLevelData(), *gameManager->ActiveLevelSaveData());
  Frame();
  const auto& saved = gameManager->ActiveLevelSaveData()->placedCellPositions;

  DragAnchorTo(SlotCentre(0), CellCentre(1, 0));
  EXPECT_EQ(saved, (Placed{CellPos(1, 0), std::nullopt}));
  DragAnchorTo(SlotCentre(1), CellCentre(1, 0));  // taken: back to the tray
  EXPECT_EQ(saved, (Placed{CellPos(1, 0), std::nullopt}));
  EXPECT_TRUE(popups.empty());
  Press(0, CellCentre(1, 0));  // picked off the grid: the level play hears of it only at the release
  EXPECT_EQ(saved, (Placed{CellPos(1, 0), std::nullopt}));
  Release(0, {540, 695});  // the piece hangs over the gap between grid and tray
  EXPECT_EQ(saved, (Placed{std::nullopt, std::nullopt}));

  DragAnchorTo(SlotCentre(0), CellCentre(0, 0));
  DragAnchorTo(SlotCentre(1), CellCentre(1, 0));
  EXPECT_EQ(popups, (std::vector<std::string>{"level_complete"}));
  EXPECT_EQ(area->ActiveLevelData(), nullptr) << "the board heard the completion";
  Press(0, CellCentre(1, 0));
  EXPECT_FALSE(area->Drag().ActivePiece());
  Release(0, CellCentre(1, 0));
  EXPECT_EQ(popups.size(), 1u);
}

// Two identical bars: with the first lying on the second's spot, the hint of the bare spot is
// drawn in the colour of the bar still in the tray, and a hint over a spot a twin covers waits,
// hidden, until that twin is lifted.
TEST_F(GameAreaPlayTest, AHintStandsForTheTwinStillToPlaceAndHidesWhileItsSpotIsCovered) {
  auto level = Level(0, false, 2, 3, {2, 2, 2, 3, 3, 3});
  area->Authored().shapeColors = {Color::FromHex("#FF0000"), Color::FromHex("#00FF00")};
  Show(level, {CellPos(0, 1), std::nullopt}, {0, 1});
  ASSERT_EQ(area->HintShapeObjects().size(), 2u);
  const GameArea::ShapeObject& bare = *area->HintShapeObjects()[0];
  const GameArea::ShapeObject& covered = *area->HintShapeObjects()[1];
  ExpectNear(bare.tiles[0]->Node().WorldPosition(), CellCentre(0, 0), "the bare spot's hint on the top row");
  EXPECT_EQ(bare.tiles[0]->tileBkg->color, Color::FromHex("#00FF00")) << "the colour of the bar in the tray";
  EXPECT_TRUE(bare.tileContainer->ActiveInHierarchy());
  EXPECT_FALSE(covered.tileContainer->ActiveInHierarchy()) << "never drawn over the bar lying right";

  // Lifting the bar off the bottom row bares its spot: that hint shows again.
  Press(0, CellCentre(1, 1));
  ASSERT_EQ(area->Drag().ActivePiece().get(), &Piece(0));
  EXPECT_TRUE(covered.tileContainer->ActiveInHierarchy());
  Release(0, CellCentre(1, 1));
}

// Over the grid the shadow always shows where the piece would go: in red over a spot where it
// does not fit (here the piece lying on (1,0)), in the piece's colour where it does. Let go, a
// refused piece shakes before it glides back with a soft "no"; a piece that lands squashes.
TEST_F(GameAreaPlayTest, ADropAnswersInRedWithAShakeWhereItCannotLandAndWithASquashWhereItLands) {
  auto level = Level(0, false, 1, 3, {3, 4, 5});
  const struct {
    const char* what;
    CellPos target;
    bool lands;
  } cases[] = {
      {"on the free cell (2,0)", {2, 0}, true},
      {"on the piece at (1,0)", {1, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show(level, {std::nullopt, CellPos(1, 0), std::nullopt});
    sounds.clear();
    Press(0, SlotCentre(0));
    const Vec2 hang = TileCentre(0, 0) - SlotCentre(0);
    const auto& preview = area->Drag().Preview();
    ASSERT_TRUE(preview);
    const auto previewColour = [&preview] { return preview->tiles.at(0)->tileBkg->color; };
    const Color own = previewColour();
    ASSERT_NE(own, DropFeedback::RefusedTint);

    Move(0, CellCentre(1, 0) - hang);
    EXPECT_TRUE(preview->tileContainer->ActiveSelf()) << "the shadow shows over a taken cell too";
    EXPECT_TRUE(area->Drag().IsPreviewRefused());
    EXPECT_EQ(previewColour(), DropFeedback::RefusedTint);
    ExpectNear(preview->tiles.at(0)->Node().WorldPosition(), CellCentre(1, 0), "the red shadow on the taken cell");

    const Vec2 finger = CellCentre(c.target.x, c.target.y) - hang;
    Move(0, finger);
    EXPECT_EQ(area->Drag().IsPreviewRefused(), !c.lands);
    EXPECT_EQ(previewColour(), c.lands ? own : DropFeedback::RefusedTint) << "back to its own colour where it fits";
    const Vec2 released = TileCentre(0, 0);
    Release(0, finger);
    EXPECT_EQ(sounds, (std::vector<std::string>{"shape-selected", c.lands ? "shape-placed" : "drop-refused"}));

    Frame(0.05f);
    const UINode& node = Piece(0).tileContainer->Node();
    if (c.lands) {
      EXPECT_GT(node.localScale.x, node.localScale.y) << "squashed wide and flat as it lands";
    } else {
      EXPECT_GT(std::abs(node.rotationZ), 1.0f) << "shaking";
      EXPECT_LT(Vec2::Distance(TileCentre(0, 0), released), 60.0f) << "shaking where it was let go";
    }
    Settle();
    EXPECT_FLOAT_EQ(node.rotationZ, 0.0f);
    EXPECT_FLOAT_EQ(node.localScale.x, node.localScale.y);
    if (c.lands) {
      EXPECT_TRUE(IsOnGrid(0));
      ExpectNear(TileCentre(0, 0), CellCentre(2, 0), "in its cell");
    } else {
      EXPECT_TRUE(IsInTray(0)) << "gone back to its slot";
    }
  }
}

// The last piece lands at (2,0): the wave starts there and reaches (0,0) later; the confetti
// flies; and whether the celebration runs out or is stopped half-way (the next level set up), every
// tile, which goes back to its pool, is left exactly as it was. With reduced motion nothing
// moves and the pause before the popup is shorter.
TEST_F(GameAreaPlayTest, TheCelebrationWavesFromTheLastPieceAndLeavesEveryTileAsItWas) {
  auto level = Level(0, false, 1, 3, {3, 4, 5});
  auto* celebration = board->AddComponent<BoardCelebration>();
  const auto tileOf = [this](int piece) { return Piece(piece).tiles.at(0); };
  const struct {
    const char* what;
    bool reducedMotion;
    bool stopHalfWay;
  } cases[] = {
      {"run out", false, false},
      {"stopped half-way", false, true},
      {"reduced motion", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show(level, {CellPos(0, 0), CellPos(1, 0), std::nullopt});
    DragAnchorTo(SlotCentre(2), CellCentre(2, 0));
    ASSERT_TRUE(IsOnGrid(2));
    std::vector<Vec2> scales;
    std::vector<Color> colours;
    for (int piece = 0; piece < 3; ++piece) {
      scales.push_back(tileOf(piece)->Node().localScale);
      colours.push_back(tileOf(piece)->tileBkg->color);
    }
    const auto confettiFlying = [this] {
      for (int i = 0; i < board->ChildCount(); ++i) {
        if (board->Child(i)->Name() == "confetti" && board->Child(i)->ActiveSelf()) {
          return true;
        }
      }
      return false;
    };

    celebration->SetReducedMotion(c.reducedMotion);
    celebration->Play(*area);
    Frame(0.08f);
    const float swellNear = tileOf(2)->Node().localScale.x / scales[2].x;
    const float swellFar = tileOf(0)->Node().localScale.x / scales[0].x;
    if (c.reducedMotion) {
      EXPECT_FALSE(celebration->IsPlaying());
      EXPECT_FLOAT_EQ(swellNear, 1.0f);
      EXPECT_FALSE(confettiFlying());
      EXPECT_LT(celebration->PauseSeconds(), BoardCelebration::Pause);
      continue;
    }
    EXPECT_FLOAT_EQ(celebration->PauseSeconds(), BoardCelebration::Pause);
    EXPECT_GT(swellNear, 1.02f) << "the last piece swells first";
    EXPECT_LT(swellFar, swellNear) << "the far end is reached later";
    EXPECT_NE(tileOf(2)->tileBkg->color, colours[2]) << "and brightens";
    EXPECT_TRUE(confettiFlying());

    if (c.stopHalfWay) {
      Frame(0.2f);
      celebration->Stop();
    } else {
      for (int frame = 0; frame < 90; ++frame) {
        Frame();
      }
    }
    EXPECT_FALSE(celebration->IsPlaying());
    EXPECT_FALSE(confettiFlying());
    for (int piece = 0; piece < 3; ++piece) {
      EXPECT_EQ(tileOf(piece)->Node().localScale, scales[static_cast<std::size_t>(piece)]) << "piece " << piece;
      EXPECT_EQ(tileOf(piece)->tileBkg->color, colours[static_cast<std::size_t>(piece)]) << "piece " << piece;
    }
  }
}
