#pragma once

#include <string>
#include <vector>

namespace Tovrek::Tessary {

// Draws the difficulty curves of the packs as a PNG: one panel per pack, a row of panels per
// bundle in catalogue order, every panel on the same scale (0 to 130) with the difficulty bands
// shaded from light (tutorial) to dark (expert). Written without any image library: the tool
// has none, and a plot of flat colours needs no compression.
class CurvePlot {
public:
  struct Pack {
    std::string id;
    std::vector<double> scores;
  };

  // Returns false when the file cannot be written.
  static bool TryWrite(const std::string& path, const std::vector<std::vector<Pack>>& bundles);

  // The PNG file of an image of at most 16 colours: one palette index a pixel, rows top to
  // bottom, and the palette as red, green, blue bytes.
  static std::string PngFile(int width, int height, const std::vector<unsigned char>& indices,
                             const std::vector<unsigned char>& palette);
};

}  // namespace Tovrek::Tessary
