#include "board/PieceDrag.h"

#include <algorithm>
#include <cfloat>

#include "board/DropFeedback.h"
#include "board/GameArea.h"
#include "engine/ui/FadeGroup.h"
#include "services/Utilities.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

constexpr const char* ShapeSelectedSound = "shape-selected";
constexpr const char* ShapePlacedSound = "shape-placed";
constexpr const char* DropRefusedSound = "drop-refused";

}  // namespace

void PieceDrag::Abandon() {
  if (activeShapeObjectPlacement) {
    SceneObject::Destroy(activeShapeObjectPlacement->tileContainer.Get());
    activeShapeObjectPlacement = nullptr;
  }
  activeShapeObject = nullptr;
  previewRefused = false;
}

void PieceDrag::OnPointerDown(GameArea& board, const Engine::PointerEventData& eventData) {
  if (isPointerActive || !board.activeLevelData) {
    return;
  }
  isPointerActive = true;
  activePointerId = eventData.pointerId;
  holdAtGrabPoint = !eventData.isTouch;
  const Vec2 position = eventData.position;
  const GameArea::Settings& settings = board.settings;
  if (settings.gridContainer && settings.gridContainer->Node().ContainsScreenPoint(position)) {
    TryStartDraggingShapeOnGrid(board, position);
  } else if (settings.shapesContainer && settings.shapesContainer->Node().ContainsScreenPoint(position)) {
    TryStartDraggingShapeInContainer(board, position);
  }
  if (!activeShapeObject) {
    return;
  }
  activeShapeObjectPlacement = board.CreateShape(*board.activeLevelData, *activeShapeObject->shape, false);
  SceneObject* preview = activeShapeObjectPlacement->tileContainer.Get();
  auto* fadeGroup = preview->AddComponent<Engine::FadeGroup>();
  fadeGroup->alpha = settings.shapePlacementAlpha;
  fadeGroup->interactable = false;
  fadeGroup->blocksInput = false;
  preview->SetActive(false);  // shown once the piece is over the grid
  previewRefused = false;
  board.PlaySound(ShapeSelectedSound);
}

void PieceDrag::OnDrag(GameArea& board, const Engine::PointerEventData& eventData) {
  if (!isPointerActive || eventData.pointerId != activePointerId || !activeShapeObject) {
    return;
  }
  UpdateActiveShapeObjectPosition(board, eventData.position);
  // Over the grid the shadow always shows where the piece would go, in red where it cannot, so a
  // refused drop is never a surprise.
  const BoardCell* nearest = NearestGridCell(board);
  if (activeShapeObjectPlacement) {
    activeShapeObjectPlacement->tileContainer->SetActive(nearest != nullptr);
    if (nearest != nullptr) {
      board.MoveShapeToGrid(*activeShapeObjectPlacement, nearest->cellPos);
      TintPreview(board, !board.occupancy.Fits(*activeShapeObject->shape, nearest->cellPos));
    }
  }
}

void PieceDrag::TintPreview(GameArea& board, bool refused) {
  if (refused == previewRefused || !activeShapeObjectPlacement) {
    return;
  }
  previewRefused = refused;
  if (!refused) {
    board.SetShapeTileColor(*activeShapeObjectPlacement);
    return;
  }
  for (const auto& tile : activeShapeObjectPlacement->tiles) {
    if (tile && tile->tileBkg) {
      tile->tileBkg->color = DropFeedback::RefusedTint;
    }
  }
}

void PieceDrag::OnPointerUp(GameArea& board, const Engine::PointerEventData& eventData) {
  if (!isPointerActive || eventData.pointerId != activePointerId) {
    return;
  }
  if (std::shared_ptr<BoardPiece> shapeObject = activeShapeObject) {
    // The place was judged at the last drag event; the release position is not applied again.
    const LevelData::Shape& shape = *shapeObject->shape;
    const Engine::UINode& node = shapeObject->tileContainer->Node();
    const Vec2 worldFrom = node.WorldPosition();
    const Vec2 scaleFrom = node.LossyScale();
    const std::optional<CellPos> cell = TryGetValidGridCellPos(board);
    // Let go over the grid where it does not fit: refused. Let go anywhere else: put away.
    const bool refused = !cell && NearestGridCell(board) != nullptr;
    if (cell) {
      board.MoveShapeToGrid(*shapeObject, *cell);
    } else {
      board.MoveToShapeMarker(*shapeObject);
    }
    SettleShape(board, *shapeObject, worldFrom, scaleFrom, refused ? DropFeedback::ShakeDuration : 0);
    if (refused) {
      DropFeedback::Shake(shapeObject->tileContainer->Node());
    } else if (cell) {
      DropFeedback::Squash(shapeObject->tileContainer->Node());
    }
    lastReleasedPiece = shape.index;
    board.ReportShapePlaced(shape, cell);
    // The report may have finished the level, and whoever hears that may already have set up
    // another one (and with it cleared the preview): look again.
    if (activeShapeObjectPlacement) {
      board.ReturnShapeTiles(*activeShapeObjectPlacement);
      SceneObject::Destroy(activeShapeObjectPlacement->tileContainer.Get());
      activeShapeObjectPlacement = nullptr;
    }
    previewRefused = false;
    board.PlaySound(refused ? DropRefusedSound : ShapePlacedSound);
  }
  isPointerActive = false;
  activeShapeObject = nullptr;
}

bool PieceDrag::TryStartDraggingShapeOnGrid(GameArea& board, Vec2 screenPosition) {
  const Vec2 local = board.settings.gridContainer->Node().ScreenToLocal(screenPosition);
  // The nearest cell decides, not the piece's own tiles: a press on an empty cell beside a piece
  // picks nothing, so pieces never steal presses meant for their neighbours.
  const BoardCell* gridTile = board.GetClosestGridTile(local, false, false);
  const BoardOccupancy::Cover* cover = gridTile != nullptr ? board.occupancy.CoverAt(gridTile->cellPos) : nullptr;
  if (cover == nullptr || cover->piece < 0 || static_cast<std::size_t>(cover->piece) >= board.shapeObjects.size()) {
    return false;
  }
  std::shared_ptr<BoardPiece> shapeObject = board.shapeObjects[static_cast<std::size_t>(cover->piece)];
  board.RemoveShapeFromGrid(*shapeObject);
  SetShapeObjectAsActive(board, shapeObject, screenPosition);
  return true;
}

bool PieceDrag::TryStartDraggingShapeInContainer(GameArea& board, Vec2 screenPosition) {
  Engine::UINode& tray = board.settings.shapesContainer->Node();
  const Vec2 size = tray.Size();
  // The slot markers are placed from the tray's top-left corner, y downwards negative.
  const Vec2 point = tray.ScreenToLocal(screenPosition) + Vec2{size.x / 2, -size.y / 2};
  std::shared_ptr<BoardPiece> nearest;
  float nearestDistance = FLT_MAX;
  for (const auto& shapeObject : board.shapeObjects) {
    const SceneObject* marker = shapeObject->shapeContainerMarker.Get();
    if (marker == nullptr || !marker->ActiveSelf()) {
      continue;  // on a tray page out of sight
    }
    const float distance = Vec2::Distance(marker->Node().anchoredPosition, point);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = shapeObject;
    }
  }
  // An empty slot (its piece lies on the grid) picks nothing rather than the next nearest piece.
  if (!nearest || board.occupancy.IsOnGrid(nearest->shape->index)) {
    return false;
  }
  SetShapeObjectAsActive(board, nearest, screenPosition);
  return true;
}

void PieceDrag::SetShapeObjectAsActive(GameArea& board, const std::shared_ptr<BoardPiece>& shapeObject,
                                       Vec2 screenPosition) {
  activeShapeObject = shapeObject;
  SceneObject* container = shapeObject->tileContainer.Get();
  // Within the piece's own rectangle, so that a press beside a small piece does not hold it off
  // to one side of the cursor.
  const Vec2 half = container->Node().Size() * 0.5f;
  const Vec2 grab = container->Node().ScreenToLocal(screenPosition);
  grabPoint = {std::clamp(grab.x, -half.x, half.x), std::clamp(grab.y, -half.y, half.y)};
  // Caught again while still gliding, shaking or squashing from its last drop: the finger has it
  // now, straight.
  UIAnimation::DestroyAllAnimations(container);
  container->Node().rotationZ = 0;
  // Under the board itself, so the dragged piece is drawn over the grid, the tray and the hints.
  container->SetParent(board.Owner(), true);
  // Every cell has the same scale; the anchor's cell always exists, as the piece covers it in the
  // solution.
  if (const BoardCell* anchorCell = board.GridTileAt(shapeObject->shape->Anchor()); anchorCell && anchorCell->tile) {
    container->Node().localScale = anchorCell->tile->Node().localScale;
  }
  UpdateActiveShapeObjectPosition(board, screenPosition);
}

void PieceDrag::UpdateActiveShapeObjectPosition(GameArea& board, Vec2 screenPosition) {
  Engine::UINode& node = activeShapeObject->tileContainer->Node();
  const Vec2 finger = board.RectT().ScreenToLocal(screenPosition);
  if (holdAtGrabPoint) {
    node.SetLocalPosition(finger - Vec2{grabPoint.x * node.localScale.x, grabPoint.y * node.localScale.y});
    return;
  }
  // The piece hangs above the finger, its bottom edge at the fingertip, so the finger never
  // hides where it is going.
  node.SetLocalPosition({finger.x, finger.y + node.Size().y * node.localScale.y * 0.5f});
}

const BoardCell* PieceDrag::NearestGridCell(GameArea& board) {
  if (!activeShapeObject || activeShapeObject->tiles.empty() || !board.gridLevelData) {
    return nullptr;
  }
  const Tile* anchorTile = activeShapeObject->tiles.front().Get();
  if (anchorTile == nullptr) {
    return nullptr;
  }
  Engine::UINode& grid = board.settings.gridContainer->Node();
  const Vec2 point = Utilities::SwitchToUINode(anchorTile->RectT(), grid);
  // Half-open, so that a point on the seam between two regions belongs to one of them only.
  const Engine::Rect rect = grid.GetRect();
  if (point.x < rect.x || point.y < rect.y || point.x >= rect.x + rect.width || point.y >= rect.y + rect.height) {
    return nullptr;
  }
  // In a triangle grid the anchor may only land on a triangle pointing its own way; then every
  // other cell of the piece does too.
  const bool isTriangle = board.gridLevelData->Type() == LevelData::LevelType::Triangle;
  return board.GetClosestGridTile(point, isTriangle, activeShapeObject->shape->IsAnchorFlipped());
}

std::optional<CellPos> PieceDrag::TryGetValidGridCellPos(GameArea& board) {
  const BoardCell* gridTile = NearestGridCell(board);
  if (gridTile == nullptr || !board.occupancy.Fits(*activeShapeObject->shape, gridTile->cellPos)) {
    return std::nullopt;
  }
  return gridTile->cellPos;
}

void PieceDrag::SettleShape(const GameArea& board, BoardPiece& shapeObject, Vec2 worldFrom, Vec2 scaleFrom,
                            float delay) {
  SceneObject* container = shapeObject.tileContainer.Get();
  const float duration = board.settings.settleDuration;
  if (container == nullptr || container->Parent() == nullptr || duration <= 0) {
    return;
  }
  Engine::UINode& node = container->Node();
  const Engine::UINode& parent = container->Parent()->Node();
  const Vec2 to = node.anchoredPosition;
  const Vec2 from = to + (parent.InverseTransformPoint(worldFrom) - node.LocalPosition());
  const Vec2 parentScale = parent.LossyScale();
  const Vec2 scaleTo = node.localScale;
  const Vec2 scale = parentScale.x != 0 && parentScale.y != 0
                         ? Vec2{scaleFrom.x / parentScale.x, scaleFrom.y / parentScale.y}
                         : scaleTo;
  // Starting on the first frame: the piece is drawn where the finger left it, never once at its
  // destination before the glide.
  const auto glide = [delay](UIAnimation* animation) {
    animation->style = UIAnimation::Style::EaseOut;
    animation->startOnFirstFrame = true;
    animation->startDelay = delay;
    animation->Play();
  };
  glide(UIAnimation::PositionX(node, from.x, to.x, duration));
  glide(UIAnimation::PositionY(node, from.y, to.y, duration));
  if (scale != scaleTo) {
    glide(UIAnimation::ScaleX(node, scale.x, scaleTo.x, duration));
    glide(UIAnimation::ScaleY(node, scale.y, scaleTo.y, duration));
  }
}

}  // namespace Tovrek::Tessary
