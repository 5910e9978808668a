#include "board/BoardKeyboard.h"

#include <algorithm>

#include "board/GameArea.h"
#include "engine/Device.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

using Engine::Device;
using Engine::SceneObject;
using Engine::Vec2;

namespace {

constexpr const char* ShapeSelectedSound = "shape-selected";
constexpr const char* ShapePlacedSound = "shape-placed";
// A warm ring that shows on the light cells, the dark tray and every piece colour alike.
const Engine::Color MarkColor = Engine::Color::FromHex("#FFB020");
constexpr float MarkLine = 10;

bool WentDown(const char* key) { return Device::KeyWentDown(key); }
bool EnterWentDown() { return WentDown("return") || WentDown("keypad enter"); }

}  // namespace

void BoardKeyboard::Reset() {
  // A player on the keys stays on them for the next level: only the choice starts afresh.
  SceneObject::Destroy(trayMark.Get());
  SceneObject::Destroy(cellMark.Get());
  trayMark = nullptr;
  cellMark = nullptr;
  focus = Focus::Tray;
  chosenPiece = -1;
  targetCell = {-1, -1};
}

void BoardKeyboard::Update(GameArea& board) {
  if (!board.activeLevelData || board.drag.IsPointerActive()) {
    return;  // nothing to play, or a finger is at it
  }
  const bool left = WentDown("left");
  const bool right = WentDown("right");
  const bool up = WentDown("up");
  const bool down = WentDown("down");
  const bool enter = EnterWentDown();
  const bool lift = WentDown("backspace");
  if (!(left || right || up || down || enter || lift)) {
    if (inUse) {
      RefreshMarks(board);  // the tray may have turned a page under the mark
    }
    return;
  }
  if (board.links.takesKeys && !board.links.takesKeys()) {
    return;  // a dialog over the board has them
  }
  ChooseNextTrayPiece(board, 0);
  FirstTarget(board);
  if (!inUse) {
    // The first key only shows where the choice stands.
    inUse = true;
    RefreshMarks(board);
    return;
  }
  if (focus == Focus::Tray) {
    if (left || right) {
      ChooseNextTrayPiece(board, right ? 1 : -1);
    } else if ((up || enter) && chosenPiece >= 0) {
      focus = Focus::Grid;
    }
  } else {
    if (left || right || up || down) {
      MoveTarget(board, left ? -1 : (right ? 1 : 0), up ? -1 : (down ? 1 : 0));
    } else if (enter) {
      PlaceChosenPiece(board);
    } else if (lift) {
      LiftTargetPiece(board);
    }
  }
  if (board.activeLevelData) {
    RefreshMarks(board);
  }
}

void BoardKeyboard::ChooseNextTrayPiece(GameArea& board, int step) {
  const int count = static_cast<int>(board.shapeObjects.size());
  const bool chosenInTray = chosenPiece >= 0 && chosenPiece < count && !board.occupancy.IsOnGrid(chosenPiece);
  int found = -1;
  if (step == 0 && chosenInTray) {
    found = chosenPiece;
  } else {
    // The next piece that still lies in the tray, the step's way round; from the first when
    // nothing is chosen.
    const int direction = step < 0 ? -1 : 1;
    const int from = chosenPiece >= 0 && chosenPiece < count ? chosenPiece : -direction;
    for (int i = 1; i <= count && found < 0; ++i) {
      const int candidate = (((from + direction * i) % count) + count) % count;
      if (!board.occupancy.IsOnGrid(candidate)) {
        found = candidate;
      }
    }
  }
  chosenPiece = found;  // none when every piece lies on the grid
  if (found >= 0) {
    board.pager.ShowPage(board.pager.PageOf(found));
  }
}

void BoardKeyboard::FirstTarget(GameArea& board) {
  if (board.GridTileAt(targetCell) != nullptr) {
    return;
  }
  // The first free open cell, row by row: where a player reading the grid would start.
  for (const auto& row : board.gridTiles) {
    for (const auto& cell : row) {
      if (cell && board.occupancy.IsFree(cell->cellPos)) {
        targetCell = cell->cellPos;
        return;
      }
    }
  }
  for (const auto& row : board.gridTiles) {
    for (const auto& cell : row) {
      if (cell) {
        targetCell = cell->cellPos;
        return;
      }
    }
  }
}

void BoardKeyboard::MoveTarget(GameArea& board, int dx, int dy) {
  FirstTarget(board);
  const int rows = static_cast<int>(board.gridTiles.size());
  int columns = 0;
  for (const auto& row : board.gridTiles) {
    columns = std::max(columns, static_cast<int>(row.size()));
  }
  // Over blank holes to the next drawn cell that way; down past the last one, back to the tray.
  CellPos next = targetCell;
  while (true) {
    next = {next.x + dx, next.y + dy};
    if (next.x < 0 || next.y < 0 || next.x >= columns || next.y >= rows) {
      if (dy > 0) {
        focus = Focus::Tray;
        ChooseNextTrayPiece(board, 0);
      }
      return;
    }
    if (board.GridTileAt(next) != nullptr) {
      targetCell = next;
      return;
    }
  }
}

void BoardKeyboard::PlaceChosenPiece(GameArea& board) {
  if (chosenPiece < 0 || static_cast<std::size_t>(chosenPiece) >= board.shapeObjects.size() ||
      board.occupancy.IsOnGrid(chosenPiece)) {
    return;
  }
  const std::shared_ptr<BoardPiece> piece = board.shapeObjects[static_cast<std::size_t>(chosenPiece)];
  const LevelData::Shape& shape = *piece->shape;
  // A triangle piece lands only with its anchor on a triangle pointing its own way, as with a drag.
  const bool isTriangle = board.gridLevelData && board.gridLevelData->Type() == LevelData::LevelType::Triangle;
  const bool flippedCell = (targetCell.x + targetCell.y) % 2 != 0;
  if ((isTriangle && flippedCell != shape.IsAnchorFlipped()) || !board.occupancy.Fits(shape, targetCell)) {
    return;
  }
  board.MoveShapeToGrid(*piece, targetCell);
  focus = Focus::Tray;
  const LevelData* before = board.activeLevelData.get();
  board.ReportShapePlaced(shape, targetCell);
  board.PlaySound(ShapePlacedSound);
  // The report may have finished the level and set up the next: that one starts afresh.
  if (board.activeLevelData.get() == before && before != nullptr) {
    ChooseNextTrayPiece(board, 1);
  }
}

void BoardKeyboard::LiftTargetPiece(GameArea& board) {
  const BoardOccupancy::Cover* cover = board.occupancy.CoverAt(targetCell);
  if (cover == nullptr || cover->piece < 0 || static_cast<std::size_t>(cover->piece) >= board.shapeObjects.size()) {
    return;
  }
  const std::shared_ptr<BoardPiece> piece = board.shapeObjects[static_cast<std::size_t>(cover->piece)];
  board.RemoveShapeFromGrid(*piece);
  board.MoveToShapeMarker(*piece);
  chosenPiece = piece->shape->index;
  board.ReportShapePlaced(*piece->shape, std::nullopt);
  board.PlaySound(ShapeSelectedSound);
}

SceneObject* BoardKeyboard::MakeMark(SceneObject* parent, const char* name) {
  SceneObject* mark = SceneObject::Create(name, parent);
  auto* image = mark->AddComponent<Engine::Image>();
  image->color = MarkColor;
  image->raycastTarget = false;
  image->sprite.outlineWidth = MarkLine;
  return mark;
}

void BoardKeyboard::RefreshMarks(GameArea& board) {
  if (!trayMark) {
    trayMark = MakeMark(board.Owner(), "keyboard_piece_mark");
    trayMark->GetComponent<Engine::Image>()->sprite.shape = Engine::SpriteShape::RoundedRectangle;
    trayMark->GetComponent<Engine::Image>()->sprite.cornerRadius = 24;
  }
  if (!cellMark) {
    cellMark = MakeMark(board.layers.placedHints.Get(), "keyboard_cell_mark");
  }
  // The chosen piece's slot, drawn around it in the tray while the tray has the keys' attention
  // and dimmer while the grid has.
  const SceneObject* slot = chosenPiece >= 0 && static_cast<std::size_t>(chosenPiece) < board.shapeObjects.size()
                                ? board.shapeObjects[static_cast<std::size_t>(chosenPiece)]->shapeContainerMarker.Get()
                                : nullptr;
  const bool slotShown = slot != nullptr && slot->ActiveInHierarchy();
  trayMark->SetActive(slotShown);
  if (slotShown) {
    Engine::UINode& node = trayMark->Node();
    node.sizeDelta = slot->Node().Size();
    node.SetLocalPosition(board.RectT().InverseTransformPoint(slot->Node().WorldPosition()));
    trayMark->GetComponent<Engine::Image>()->color = MarkColor.WithAlpha(focus == Focus::Tray ? 1.0f : 0.45f);
  }
  // The target cell, in the shape of the cell, only while the grid has the keys.
  const BoardCell* cell = board.GridTileAt(targetCell);
  const bool cellShown = focus == Focus::Grid && cell != nullptr && cell->tile;
  cellMark->SetActive(cellShown);
  if (cellShown) {
    const Engine::UINode& tile = cell->tile->Node();
    Engine::UINode& node = cellMark->Node();
    node.sizeDelta = tile.sizeDelta;
    node.localScale = tile.localScale;
    node.anchoredPosition = tile.anchoredPosition;
    const Engine::Image* shape = cell->tile->GetComponentInChildren<Engine::Image>(true);
    auto* image = cellMark->GetComponent<Engine::Image>();
    image->sprite.shape = shape != nullptr ? shape->sprite.shape : Engine::SpriteShape::Rectangle;
    image->sprite.cornerRadius = shape != nullptr ? shape->sprite.cornerRadius : 0;
  }
}

}  // namespace Tovrek::Tessary
