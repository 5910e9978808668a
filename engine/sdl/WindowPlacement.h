#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tovrek::Engine {

// A window's place on the desktop: its drawing area's top-left corner and size, in the desktop's
// points.
struct WindowBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowBox&) const = default;
};

// What the window manager adds around the drawing area (title bar, edges).
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Where the desktop window opens: the size asked for (or the one remembered from the last run),
// made to fit the display's usable area (without panels and docks, frame included), and the
// remembered place, kept on that area. The game's portrait window is taller than many laptop
// screens, so without this its title bar would open above the top of the screen.
class WindowPlacement {
public:
  // The file in the data folder that remembers the window between runs (not the save: losing it
  // costs nothing).
  static constexpr std::string_view FileName = "window.json";

  // Shrinks the window to fit (keeping its shape) and moves it onto the usable area; `placed`
  // says whether box.x and box.y are a remembered place, else the window is centred.
  static WindowBox Fit(WindowBox box, bool placed, const WindowBox& usable, const WindowFrame& frame);

  // The remembered box; nothing (and why) when the text is not one this game wrote.
  static std::optional<WindowBox> Parse(std::string_view text, std::string& why);
  static std::string Format(const WindowBox& box);
};

}  // namespace Tovrek::Engine
