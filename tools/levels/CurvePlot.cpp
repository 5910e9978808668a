/*
 * Draws a grid of small score charts, one row per bundle and one column per pack, and encodes it
 * as a PNG without any image library. TryWrite() paints palette indices into a Canvas, then
 * PngFile() packs them into scanlines, wraps those in an uncompressed zlib stream and frames the
 * result in chunks with checksums. Pixel rows run from top to bottom throughout, so higher scores
 * have smaller y values.
 */
#include "CurvePlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "puzzle/generator/LevelDifficulty.h"

namespace Tovrek::Tessary {
namespace {

constexpr int PanelWidth = 240;
constexpr int PanelHeight = 140;
constexpr int Gap = 12;
// The top of the vertical axis; a higher score is drawn on the upper edge.
constexpr double TopScore = 130;

// The picture's few colours, by palette index: white, the five bands from tutorial to expert,
// the curve and the frames.
using Colour = unsigned char;
constexpr Colour White = 0;
// The five bands take indices 1 to 5 in order, computed as FirstBand + band, so the curve's colour
// must stay after them.
constexpr Colour FirstBand = 1;
constexpr Colour CurveColour = 6;
constexpr Colour FrameColour = 7;
// Three bytes per colour in index order, so the order must match the constants above. Eight
// colours fit the 4-bit indices that PngFile() writes.
const std::vector<unsigned char> Palette = {255, 255, 255, 240, 248, 240, 222, 238, 222, 250, 238, 210,
                                            248, 220, 204, 236, 200, 214, 40,  70,  160, 120, 120, 120};

class Canvas {
public:
  Canvas(int width_, int height_)
      : width(width_), height(height_), pixels(static_cast<std::size_t>(width_ * height_), White) {}

  // Points outside the picture are dropped, which lets Fill() and Line() run over the edges. The
  // far ends x1 and y1 of Fill() are exclusive.
  void Set(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      return;
    }
    pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }

  void Fill(int x0, int y0, int x1, int y1, Colour colour) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        Set(x, y, colour);
      }
    }
  }

  // A line two pixels thick.
  void Line(int x0, int y0, int x1, int y1, Colour colour) {
    // At least one step, so a line whose ends coincide does not divide by zero.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
      const int x = x0 + (x1 - x0) * i / steps;
      const int y = y0 + (y1 - y0) * i / steps;
      Fill(x, y, x + 2, y + 2, colour);
    }
  }

  int width, height;
  std::vector<unsigned char> pixels;
};

// The CRC-32 that PNG prescribes, taken from the given offset to the end so that a chunk's length
// field can be skipped.
std::uint32_t Crc(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1U) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG wants its integers: 258 becomes 0, 0, 1, 2.
void PutBig(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFu);
  }
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBig(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so the start is noted after the
  // length is written.
  const std::size_t start = out.size();
  out += type;
  out += data;
  PutBig(out, Crc(out, start));
}

}  // namespace

// The indices are read row by row and must number at least width * height, each below 16.
std::string CurvePlot::PngFile(int width, int height, const std::vector<unsigned char>& indices,
                               const std::vector<unsigned char>& palette) {
  // Raw scanlines, each led by filter type 0, two 4-bit palette indices a byte.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; x += 2) {
      const unsigned char high = indices[static_cast<std::size_t>(y * width + x)];
      // With an odd width the last byte of a row has no second pixel, and its low half is padded
      // with 0.
      const unsigned char low = x + 1 < width ? indices[static_cast<std::size_t>(y * width + x + 1)] : 0;
      raw += static_cast<char>(((high & 0x0Fu) << 4) | (low & 0x0Fu));
    }
  }
  // A zlib stream of stored (uncompressed) blocks.
  std::string zlib = "\x78\x01";
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : raw) {
    // Adler-32 over the raw scanlines, which ends a zlib stream: a sums the bytes, b sums the
    // values of a.
    a = (a + static_cast<unsigned char>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  // A stored block holds at most 65535 bytes, so 70000 bytes go out as 65535 and then 4465, the
  // latter marked last. The test for at == 0 gives empty input its one required block.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + length >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, unlike PNG's own integers, and is followed by its bitwise
    // complement.
    zlib += static_cast<char>(length & 0xFFu);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFFu);
    zlib += static_cast<char>((~length >> 8) & 0xFFu);
    zlib.append(raw, at, length);
    if (raw.empty()) {
      break;
    }
  }
  PutBig(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig(header, static_cast<std::uint32_t>(width));
  PutBig(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "PLTE", std::string(palette.begin(), palette.end()));
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

bool CurvePlot::TryWrite(const std::string& path, const std::vector<std::vector<Pack>>& bundles) {
  // Starts at 1 so that a catalogue without packs still gives a picture of valid size, 264 by 164
  // pixels for an empty one.
  std::size_t columns = 1;
  for (const auto& bundle : bundles) {
    columns = std::max(columns, bundle.size());
  }
  const int width = Gap + static_cast<int>(columns) * (PanelWidth + Gap);
  const int height = Gap + static_cast<int>(std::max<std::size_t>(1, bundles.size())) * (PanelHeight + Gap);
  Canvas canvas(width, height);
  const Colour curve = CurveColour;
  const Colour frame = FrameColour;
  for (std::size_t row = 0; row < bundles.size(); ++row) {
    for (std::size_t column = 0; column < bundles[row].size(); ++column) {
      const int left = Gap + static_cast<int>(column) * (PanelWidth + Gap);
      const int top = Gap + static_cast<int>(row) * (PanelHeight + Gap);
      auto yOf = [&](double score) {
        const double clamped = std::clamp(score, 0.0, TopScore);
        // Score 0 lands on the panel's bottom row, top + 139, and 130 on its top row. A score of
        // 65 gives 69.5, rounded to 70, hence top + 69.
        return top + PanelHeight - 1 - static_cast<int>(std::lround(clamped / TopScore * (PanelHeight - 1)));
      };
      for (int band = 0; band < 5; ++band) {
        const double from = LevelDifficulty::BandStart(static_cast<LevelDifficulty::Band>(band));
        const double to =
            band + 1 < 5 ? LevelDifficulty::BandStart(static_cast<LevelDifficulty::Band>(band + 1)) : TopScore;
        // The band's upper score has the smaller y, so it comes first. The + 1 includes the lower
        // boundary row, which the next band up paints over the one below it.
        canvas.Fill(left, yOf(to), left + PanelWidth, yOf(from) + 1, static_cast<Colour>(FirstBand + band));
      }
      canvas.Fill(left, top, left + PanelWidth, top + 1, frame);
      canvas.Fill(left, top + PanelHeight - 1, left + PanelWidth, top + PanelHeight, frame);
      canvas.Fill(left, top, left + 1, top + PanelHeight, frame);
      canvas.Fill(left + PanelWidth - 1, top, left + PanelWidth, top + PanelHeight, frame);
      const auto& scores = bundles[row][column].scores;
      const int inner = PanelWidth - 12;
      int lastX = 0;
      int lastY = 0;
      for (std::size_t i = 0; i < scores.size(); ++i) {
        const int x =
            left + 6 +
            (scores.size() > 1 ? static_cast<int>(i) * inner / static_cast<int>(scores.size() - 1) : inner / 2);
        const int y = yOf(scores[i]);
        if (i > 0) {
          canvas.Line(lastX, lastY, x, y, curve);
        }
        canvas.Fill(x - 2, y - 2, x + 3, y + 3, curve);
        lastX = x;
        lastY = y;
      }
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << PngFile(width, height, canvas.pixels, Palette);
  // If the file could not be opened, the stream is already in a failed state, so the flush reports
  // that as well as a failed write.
  return static_cast<bool>(file.flush());
}

}  // namespace Tovrek::Tessary
