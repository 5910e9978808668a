/*
 * Plays a finger that carries one piece to a grid cell, one pointer event per call of Step. While
 * `step` is 0 it may first page the tray to the piece; then it presses, lifts, steers and
 * releases, advancing `step` after each. The board is looked up and measured afresh for every aim,
 * so no pointer into it is kept between frames.
 */
#include "app/PiecePlacer.h"

#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace Tovrek::Tessary {

using namespace Engine;

namespace {
constexpr int Corrections = 3;  // steering moves after the lift; each one halves what is left, and more
}

PiecePlacer::PiecePlacer(int shapeIndex_, int column_, int row_, int pointerId_)
    : shapeIndex(shapeIndex_), column(column_), row(row_), pointer(pointerId_) {}

GameArea* PiecePlacer::ActiveBoard() {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    return nullptr;
  }
  for (GameArea* board : scene->FindAll<GameArea>(false)) {
    if (board->IsActiveAndEnabled() && board->ActiveLevelData() != nullptr) {
      return board;
    }
  }
  return nullptr;
}

// Both outputs are written only on success. The piece's first tile serves as its anchor.
bool PiecePlacer::Aim(int shapeIndex, int column, int row, Vec2& anchorScreen, Vec2& targetScreen, std::string& error) {
  GameArea* board = ActiveBoard();
  if (board == nullptr) {
    error = "no level is on the board";
    return false;
  }
  GameArea::ShapeObject* piece = nullptr;
  for (const auto& candidate : board->ShapeObjects()) {
    if (candidate && candidate->shape != nullptr && candidate->shape->index == shapeIndex) {
      piece = candidate.get();
    }
  }
  if (piece == nullptr || piece->tiles.empty() || !piece->tiles.front()) {
    error = "the level has no piece " + std::to_string(shapeIndex);
    return false;
  }
  // The row is tested before its length is read, so a bad row never indexes the grid.
  if (row < 0 || row >= static_cast<int>(board->GridTiles().size()) || column < 0 ||
      column >= static_cast<int>(board->GridTiles()[static_cast<std::size_t>(row)].size())) {
    error = "cell " + std::to_string(column) + "," + std::to_string(row) + " is outside the grid";
    return false;
  }
  const auto& cell = board->GridTiles()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  if (!cell || !cell->tile) {
    error = "cell " + std::to_string(column) + "," + std::to_string(row) + " is not part of the grid";
    return false;
  }
  anchorScreen = piece->tiles.front()->Node().LocalToScreen({0, 0});
  targetScreen = cell->tile->Node().LocalToScreen({0, 0});
  return true;
}

// Presses an arrow in one call and releases it at the same point in the next, then looks at the
// pager again. False means there is nothing to turn or no use trying, and Step goes straight on to
// the drag. With 3 pages, 6 presses are allowed.
bool PiecePlacer::TryTurnTrayToPiece() {
  if (turnHeld) {
    pointer.Release(turnAt);
    turnHeld = false;
    return true;
  }
  GameArea* board = ActiveBoard();
  if (board == nullptr || shapeIndex < 0 || board->Occupancy().IsOnGrid(shapeIndex)) {
    return false;
  }
  const TrayPager& pager = board->Pager();
  if (pager.IsOnShow(shapeIndex)) {
    return false;
  }
  const Button* arrow = pager.PageOf(shapeIndex) > pager.CurrentPage() ? pager.NextButton() : pager.PreviousButton();
  // A tray that will not turn (an arrow covered by a popup) is not pressed for ever.
  if (arrow == nullptr || ++turns > 2 * pager.PageCount()) {
    return false;
  }
  turnAt = arrow->Node().LocalToScreen({0, 0});
  pointer.Press(turnAt);
  turnHeld = true;
  return true;
}

// Steps run 0 press, 1 lift, 2 to 4 steer, 5 release; Done comes one call later, after a frame has
// run with the release queued.
PiecePlacer::Status PiecePlacer::Step() {
  Vec2 anchor{};
  Vec2 target{};
  if (step == 0 && TryTurnTrayToPiece()) {
    return Status::Running;
  }
  if (step == 0) {
    if (!Aim(anchor, target)) {
      return Status::Failed;
    }
    finger = anchor;  // press on the anchor cell itself: in the tray and on the grid alike
    pointer.Press(finger);
  } else if (step == 1) {
    // Lift well past the drag threshold so that the piece hangs above the finger.
    finger += Vec2{0, 60 * Canvas::ScaleFactor()};
    pointer.MoveTo(finger);
  } else if (step <= 1 + Corrections) {
    // Aiming again measures where the piece hangs now: anchor (100, 300) and target (160, 420)
    // move the finger by (60, 120). A failure here must let go of the pointer, which is still
    // down.
    if (!Aim(anchor, target)) {
      pointer.Release(finger);
      return Status::Failed;
    }
    finger += target - anchor;
    pointer.MoveTo(finger);
  } else if (step == 2 + Corrections) {
    pointer.Release(finger);
  } else {
    return Status::Done;
  }
  ++step;
  return Status::Running;
}

}  // namespace Tovrek::Tessary
