#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "puzzle/CellPos.h"

namespace Tovrek::Tessary {

class GameArea;

// Playing the board without a pointer. The arrows first choose a piece in the tray (left and
// right; the tray turns its pages to follow), up goes over to the grid, where the arrows choose
// the cell for the piece's anchor and down past the last row comes back to the tray. Enter takes
// the chosen piece to the grid and then lays it on the chosen cell; Backspace lifts the piece
// lying on the chosen cell back into the tray. The chosen piece and cell are marked from the first
// key on, never for players who only touch.
class BoardKeyboard {
public:
  enum class Focus { Tray, Grid };

  // Reads this frame's keys; the board calls it from its update.
  void Update(GameArea& board);
  // Forgets the choice and removes the marks, for a new level (keys already used stay in use).
  void Reset();

  bool IsInUse() const { return inUse; }
  Focus CurrentFocus() const { return focus; }
  int ChosenPiece() const { return chosenPiece; }
  CellPos TargetCell() const { return targetCell; }

private:
  void ChooseNextTrayPiece(GameArea& board, int step);
  void MoveTarget(GameArea& board, int dx, int dy);
  void PlaceChosenPiece(GameArea& board);
  void LiftTargetPiece(GameArea& board);
  void FirstTarget(GameArea& board);
  void RefreshMarks(GameArea& board);
  Engine::SceneObject* MakeMark(Engine::SceneObject* parent, const char* name);

  bool inUse = false;
  Focus focus = Focus::Tray;
  int chosenPiece = -1;
  CellPos targetCell{-1, -1};
  Engine::Handle<Engine::SceneObject> trayMark;
  Engine::Handle<Engine::SceneObject> cellMark;
};

}  // namespace Tovrek::Tessary
