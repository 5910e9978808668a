#pragma once

#include <string>

namespace Tovrek::Tessary {

// Draws a level as the board lays it out (grid region above, every piece in its tray slot) on
// the offscreen screen, and writes it as a PNG. Returns "" or the reason it failed.
class LevelRender {
public:
  static std::string Render(const std::string& levelFile, const std::string& outPng, int width, int height,
                            const std::string& assetsDir);
};

}  // namespace Tovrek::Tessary
