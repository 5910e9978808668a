#pragma once

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"

namespace Tovrek::Tessary::Bench {

// A board laid out as the game screen lays it out (1000 × 1760 reference units, the shipped tile
// templates), initialised and ready for SetupLevel. Needs a running scene.
inline GameArea* MakeBoard() {
  using namespace Engine;
  SceneObject* canvas = SceneObject::Create("canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* board = SceneObject::Create("board", canvas);
  board->Node().sizeDelta = {1000, 1760};
  SceneObject* grid = SceneObject::Create("grid", board);
  SceneObject* tray = SceneObject::Create("tray", board);
  auto* layout = tray->AddComponent<GridLayout>();
  SceneObject* templates = SceneObject::Create("templates");
  templates->SetActive(false);
  auto* area = board->AddComponent<GameArea>();
  area->gridContainer = grid;
  area->shapesContainer = layout;
  area->maxCellSize = 220;
  BoardTemplates::Build(*area, templates);
  area->Initialize();
  return area;
}

}  // namespace Tovrek::Tessary::Bench
