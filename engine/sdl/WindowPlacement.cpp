/*
 * Fits a window's drawing area into a display's usable area and turns the box into JSON text and
 * back. Fitting settles the size first, because the centring and the limits on the corner depend
 * on the final width and height. Parsing checks type and range but not the display, so a parsed
 * box can still lie off the screen until it is fitted.
 */
#include "engine/sdl/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace Tovrek::Engine {

namespace {

// No window is drawn smaller than this, however small the display says it is.
constexpr int SmallestSide = 64;
// Bounds of a remembered box: beyond them the file is not one the game wrote.
constexpr int LargestSide = 16384;
constexpr int FarthestCorner = 65536;

// std::clamp is undefined when high is below low, so low wins in that case.
int Within(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

WindowBox WindowPlacement::Fit(WindowBox box, bool placed, const WindowBox& usable, const WindowFrame& frame) {
  const int roomWidth = std::max(SmallestSide, usable.width - frame.left - frame.right);
  const int roomHeight = std::max(SmallestSide, usable.height - frame.top - frame.bottom);
  box.width = std::max(box.width, 1);
  box.height = std::max(box.height, 1);
  if (box.width > roomWidth || box.height > roomHeight) {
    // The same factor for both sides, so the portrait layout keeps its proportions.
    const double scale =
        std::min(static_cast<double>(roomWidth) / box.width, static_cast<double>(roomHeight) / box.height);
    // With room for 1000 x 800, an 800 x 1600 box gets scale 0.5 and becomes 400 x 800. The floor
    // on a side takes precedence over the proportions.
    box.width = std::max(SmallestSide, static_cast<int>(box.width * scale));
    box.height = std::max(SmallestSide, static_cast<int>(box.height * scale));
  }
  const int left = usable.x + frame.left;
  const int top = usable.y + frame.top;
  if (!placed) {
    box.x = left + (roomWidth - box.width) / 2;
    box.y = top + (roomHeight - box.height) / 2;
  }
  box.x = Within(box.x, left, left + roomWidth - box.width);
  box.y = Within(box.y, top, top + roomHeight - box.height);
  return box;
}

std::optional<WindowBox> WindowPlacement::Parse(std::string_view text, std::string& why) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // With exceptions turned off in parse, malformed text arrives here as a discarded value.
  if (json.is_discarded() || !json.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  WindowBox box;
  const struct {
    const char* key;
    int* value;
    int low;
    int high;
  } fields[] = {{"x", &box.x, -FarthestCorner, FarthestCorner},
                {"y", &box.y, -FarthestCorner, FarthestCorner},
                {"width", &box.width, 1, LargestSide},
                {"height", &box.height, 1, LargestSide}};
  for (const auto& field : fields) {
    const auto found = json.find(field.key);
    if (found == json.end() || !found->is_number_integer()) {
      why = std::string("no whole number \"") + field.key + "\"";
      return std::nullopt;
    }
    // Read as 64 bits so the range check comes before narrowing: 4294967297 would otherwise
    // typically become 1 and pass.
    const auto value = found->get<std::int64_t>();
    if (value < field.low || value > field.high) {
      why = std::string("\"") + field.key + "\" is out of range";
      return std::nullopt;
    }
    *field.value = static_cast<int>(value);
  }
  return box;
}

// The keys must match the table in Parse, which refuses a box lacking one of them.
std::string WindowPlacement::Format(const WindowBox& box) {
  return nlohmann::json{{"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}}.dump() + "\n";
}

}  // namespace Tovrek::Engine
