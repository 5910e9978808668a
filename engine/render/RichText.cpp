/*
 * Cuts a label's text into runs in one pass, keeping a stack of the colours now open. Characters
 * gather in the current run until a valid tag ends it, and a closing tag brings back the colour
 * around it. A colour left open lasts to the end of the text.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace Tovrek::Engine {

namespace {

// The # and six or eight digits make 7 or 9 characters. The cast is needed because isxdigit is
// undefined for negative values.
bool IsHexColour(std::string_view value) {
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') {
    return false;
  }
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(value[i])) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, bool richText) {
  std::vector<TextSpan> spans;
  if (!richText) {
    if (!text.empty()) {
      spans.push_back({std::string(text), std::nullopt});
    }
    return spans;
  }
  std::vector<Color> colours;
  std::string current;
  // Must run before the colour stack changes, since the run takes the colour on top at that
  // moment.
  auto flush = [&] {
    if (!current.empty()) {
      spans.push_back({current, colours.empty() ? std::nullopt : std::optional<Color>(colours.back())});
      current.clear();
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      constexpr std::string_view open = "<color=";
      constexpr std::string_view close = "</color>";
      if (text.substr(i, open.size()) == open) {
        const std::size_t end = text.find('>', i);
        if (end != std::string_view::npos) {
          const std::string_view value = text.substr(i + open.size(), end - i - open.size());
          if (IsHexColour(value)) {
            flush();
            colours.push_back(Color::FromHex(std::string(value)));
            i = end + 1;
            continue;
          }
        }
      } else if (text.substr(i, close.size()) == close && !colours.empty()) {
        flush();
        colours.pop_back();
        i += close.size();
        continue;
      }
    }
    // Also reached by a bracket that starts no valid tag and by a closing tag with no colour open;
    // both stay as text.
    current += text[i];
    ++i;
  }
  flush();
  return spans;
}

}  // namespace Tovrek::Engine
