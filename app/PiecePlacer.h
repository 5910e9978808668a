#pragma once

#include <string>

#include "app/ScriptPointer.h"
#include "engine/Math.h"

namespace Tovrek::Tessary {

class GameArea;

// Drags one piece of the board so that its anchor lands on a grid cell, through pointer events
// as a finger would: press on the piece, lift it clear, steer the finger until the piece's
// anchor hangs over the cell, release. It only reads the board to aim.
class PiecePlacer {
public:
  enum class Status { Running, Done, Failed };

  PiecePlacer(int shapeIndex, int column, int row, int pointerId);

  // Called once per frame after the frame ran; queues the next pointer event.
  Status Step();
  const std::string& Error() const { return error; }

  // The active board on screen, or null.
  static GameArea* ActiveBoard();
  // Where piece `shapeIndex`'s anchor cell is on the screen now, and where grid cell (column,
  // row) is, in screen pixels; false with the reason when there is no such piece or cell.
  static bool Aim(int shapeIndex, int column, int row, Engine::Vec2& anchorScreen, Engine::Vec2& targetScreen,
                  std::string& error);

private:
  bool Aim(Engine::Vec2& anchorScreen, Engine::Vec2& targetScreen) {
    return Aim(shapeIndex, column, row, anchorScreen, targetScreen, error);
  }

  int shapeIndex;
  int column;
  int row;
  ScriptPointer pointer;
  // Turns the tray to the piece's page with its arrow buttons first, as a player would; true
  // while it is doing so.
  bool TryTurnTrayToPiece();

  int step = 0;
  bool turnHeld = false;
  int turns = 0;  // an arrow is being pressed
  Engine::Vec2 turnAt{};
  Engine::Vec2 finger{};
  std::string error;
};

}  // namespace Tovrek::Tessary
