#pragma once

#include <memory>
#include <optional>

#include "board/BoardPieces.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek::Tessary {

class GameArea;

// The player's drag of one piece with one finger: which pointer it follows, the piece it
// carries and the preview of where that piece would land. Presses anywhere in the board's
// rectangle reach it; only the pointer that went down first is followed. It holds what the
// finger is doing, nothing of the level's state, which it changes through the board.
class PieceDrag {
public:
  void OnPointerDown(GameArea& board, const Engine::PointerEventData& eventData);
  void OnDrag(GameArea& board, const Engine::PointerEventData& eventData);
  void OnPointerUp(GameArea& board, const Engine::PointerEventData& eventData);
  // Forgets the carried piece and removes its preview; the press itself stays tracked until it
  // lifts.
  void Abandon();

  bool IsPointerActive() const { return isPointerActive; }
  const std::shared_ptr<BoardPiece>& ActivePiece() const { return activeShapeObject; }
  const std::shared_ptr<BoardPiece>& Preview() const { return activeShapeObjectPlacement; }
  // Whether the preview shows a spot where the carried piece does not fit (tinted red).
  bool IsPreviewRefused() const { return previewRefused; }
  // The piece of the last release, whatever became of it; -1 before the first.
  int LastReleasedPiece() const { return lastReleasedPiece; }

private:
  bool TryStartDraggingShapeOnGrid(GameArea& board, Engine::Vec2 screenPosition);
  bool TryStartDraggingShapeInContainer(GameArea& board, Engine::Vec2 screenPosition);
  void SetShapeObjectAsActive(GameArea& board, const std::shared_ptr<BoardPiece>& shapeObject,
                              Engine::Vec2 screenPosition);
  void UpdateActiveShapeObjectPosition(GameArea& board, Engine::Vec2 screenPosition);
  // The cell nearest to the carried piece's anchor while the anchor is over the grid (in a
  // triangle grid, of the anchor's own orientation), whether the piece fits there or not.
  const BoardCell* NearestGridCell(GameArea& board);
  // The cell under the carried piece's anchor where the whole piece fits, if any.
  std::optional<CellPos> TryGetValidGridCellPos(GameArea& board);
  void TintPreview(GameArea& board, bool refused);
  // Starts the glide of a released piece from where it was on the screen (world position and
  // scale) to where it now belongs.
  // `delay` holds it where it was released first (while it shakes).
  static void SettleShape(const GameArea& board, BoardPiece& shapeObject, Engine::Vec2 worldFrom,
                          Engine::Vec2 scaleFrom, float delay);

  bool isPointerActive = false;
  int activePointerId = 0;
  // A mouse holds the piece where it took it; a finger carries it above itself, in sight.
  bool holdAtGrabPoint = false;
  Engine::Vec2 grabPoint{};  // in the piece's own space, unscaled
  std::shared_ptr<BoardPiece> activeShapeObject;
  std::shared_ptr<BoardPiece> activeShapeObjectPlacement;
  bool previewRefused = false;
  int lastReleasedPiece = -1;
};

}  // namespace Tovrek::Tessary
