#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Tovrek::Engine {

// A run of text in one colour; no colour means the label's own.
struct TextSpan {
  std::string text;
  std::optional<Color> color;

  bool operator==(const TextSpan&) const = default;
};

// Splits a label's text into coloured runs. With rich text on, "<color=#RRGGBB[AA]>…</color>"
// spans (which may nest) colour what they enclose; anything that is not a well-formed tag is
// shown as written, so a stray "<" in a level name never swallows text.
std::vector<TextSpan> ParseRichText(std::string_view text, bool richText);

}  // namespace Tovrek::Engine
