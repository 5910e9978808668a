#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Tovrek::Engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A line or a paragraph of text in the node's rectangle, in the game's font. The text is
// rasterised once per change of text, size or colour, never per frame. With richText on,
// "<color=#RRGGBBAA>…</color>" spans change the colour of what they enclose.
class TextLabel : public ComponentOf<TextLabel, Graphic> {
public:
  TextLabel() { raycastTarget = false; }

  std::string text;
  float fontSize = 48;  // reference units (the line height of the font at that size)
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = false;  // break lines at the rectangle's width
  bool richText = false;
};

}  // namespace Tovrek::Engine
