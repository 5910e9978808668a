#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

// One cell of a piece. Only its picture is tinted, so the artwork around it (outline, shading)
// keeps its own colours whatever the piece's colour.
class Tile : public Engine::ComponentOf<Tile> {
public:
  Engine::Handle<Engine::Image> tileBkg;
  // The strokes of the colour's pattern, drawn for colour-blind players; switched off otherwise.
  Engine::Handle<Engine::SceneObject> pattern;
  std::array<Engine::Handle<Engine::Image>, 4> marks;

  Engine::UINode& RectT() const { return Node(); }
};

}  // namespace Tovrek::Tessary
