#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Tovrek::Engine {

// The shapes an image can show without artwork. They are drawn anti-aliased, filling the node's
// rectangle; triangles point up or down, hexagons have a point or a flat side at the top.
enum class SpriteShape {
  Rectangle,
  RoundedRectangle,
  Circle,
  TriangleUp,
  TriangleDown,
  HexagonPointyTop,
  HexagonFlatTop
};

struct Sprite {
  SpriteShape shape = SpriteShape::Rectangle;
  float cornerRadius = 0;  // reference units, for rounded rectangles
  float outlineWidth = 0;  // reference units; 0 fills the shape, more draws only its outline
  std::string imagePath;   // a PNG under the assets folder; when set it is drawn instead of the shape
};

// A tinted sprite in the node's rectangle. fillAmount below 1 shows only the left part of it
// (a horizontal fill from the left edge), as progress bars need.
class Image : public ComponentOf<Image, Graphic> {
public:
  Sprite sprite;
  float fillAmount = 1;
  bool preserveAspect = false;  // for imagePath sprites: fit inside the rectangle
};

}  // namespace Tovrek::Engine
