#pragma once

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/SceneObject.h"

namespace Tovrek::Tessary::Bench {

// A board laid out as the game screen lays it out, under a canvas of its own, ready for
// SetupLevel. Needs a running scene.
inline GameArea* MakeBoard() {
  Engine::SceneObject* canvas = Engine::SceneObject::Create("canvas");
  canvas->AddComponent<Engine::Canvas>();
  return BoardTemplates::MakeStandaloneBoard(canvas);
}

}  // namespace Tovrek::Tessary::Bench
