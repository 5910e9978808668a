#pragma once

#include <vector>

#include "board/Tile.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// One drawn cell of the board. Which piece covers it is the board's occupancy, not the cell's.
class BoardCell {
public:
  CellPos cellPos;
  Engine::Handle<Engine::SceneObject> tile;
  Engine::Handle<Engine::SceneObject> tileBorder;
};

// One piece on screen: a container of tiles laid out as the piece lies in the solution. Hints
// and the drop preview are pieces too, drawn only, never counted on the grid.
class BoardPiece {
public:
  const LevelData::Shape* shape = nullptr;
  Engine::Handle<Engine::SceneObject> tileContainer;
  Engine::Handle<Engine::SceneObject> shapeContainerMarker;  // the tray slot; none for copies
  std::vector<Engine::Handle<Tile>> tiles;                   // in the order of the shape's cells
  bool isActiveShape = false;                                // a piece of the level, not a copy
};

}  // namespace Tovrek::Tessary
