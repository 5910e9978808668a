#pragma once

#include <cstdint>
#include <vector>

namespace Tovrek {

// A picture made at run time: width × height pixels of four 8-bit channels (RGBA, rows from the
// top), drawn without mipmaps and with point filtering so that its pixels stay crisp.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool mipmaps = false;
  bool pointFiltering = true;
};

}  // namespace Tovrek
