#include "app/PiecePlacer.h"

#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace Tovrek::Tessary {

using namespace Engine;

namespace {
constexpr int Corrections = 3;  // steering moves after the lift; each one halves what is left, and more
}

PiecePlacer::PiecePlacer(int shapeIndex_, int column_, int row_, int pointerId_)
    : shapeIndex(shapeIndex_), column(column_), row(row_), pointerId(pointerId_) {}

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

void PiecePlacer::Queue(int type, Vec2 screen) {
  InputEvent event;
  event.type = static_cast<InputEvent::Type>(type);
  event.pointerId = pointerId;
  event.isTouch = pointerId >= 0;
  event.position = screen;
  Input::Queue(event);
}

bool PiecePlacer::Aim(Vec2& anchorScreen, Vec2& targetScreen) {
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

PiecePlacer::Status PiecePlacer::Step() {
  const int down = static_cast<int>(InputEvent::Type::PointerDown);
  const int move = static_cast<int>(InputEvent::Type::PointerMove);
  const int up = static_cast<int>(InputEvent::Type::PointerUp);
  Vec2 anchor{};
  Vec2 target{};
  if (step == 0) {
    if (!Aim(anchor, target)) {
      return Status::Failed;
    }
    finger = anchor;  // press on the anchor cell itself: in the tray and on the grid alike
    Queue(down, finger);
  } else if (step == 1) {
    // Lift well past the drag threshold so that the piece hangs above the finger.
    finger += Vec2{0, 60 * Canvas::ScaleFactor()};
    Queue(move, finger);
  } else if (step <= 1 + Corrections) {
    if (!Aim(anchor, target)) {
      Queue(up, finger);
      return Status::Failed;
    }
    finger += target - anchor;
    Queue(move, finger);
  } else if (step == 2 + Corrections) {
    Queue(up, finger);
  } else {
    return Status::Done;
  }
  ++step;
  return Status::Running;
}

}  // namespace Tovrek::Tessary
