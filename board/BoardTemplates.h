#pragma once

#include <vector>

#include "board/GameArea.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace Tovrek::Tessary {

// The board's authored look: the tile templates of every geometry and the piece colours.
// Templates are built once as inactive prototypes under `holder` and cloned by the pools.
class BoardTemplates {
public:
  // Natural tile sizes; a triangle is equilateral, hexagons are regular.
  static constexpr float TileSize = 120;

  static void Build(GameArea& gameArea, Engine::SceneObject* holder);
  // A board on its own, laid out as the game screen lays it out: 1000 × 1760 reference units under
  // `parent`, a grid and a tray, the tile templates (under an inactive holder of their own),
  // initialised and ready for SetupLevel or BuildLevel. For tools and benchmarks; needs a
  // running scene.
  static GameArea* MakeStandaloneBoard(Engine::SceneObject* parent);
  // The piece colours (PiecePalette::Colors): twelve in three lightness bands, so that
  // neighbouring pieces differ in brightness as well as hue, and four more for crowded levels.
  static std::vector<Engine::Color> PieceColors();
};

}  // namespace Tovrek::Tessary
