#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/sdl/Texture.h"
#include "engine/ui/Image.h"

namespace Tovrek::Engine {

class Renderer;

// What a shape texture is made for: the shape and its size, corner radius and outline width, all
// in whole pixels of the screen it is drawn on, so that its edges are anti-aliased at exactly the
// resolution they appear at; and its colour. A texture in its own colour is drawn without a tint,
// which the software renderer blends several times faster than a tinted one.
struct ShapeKey {
  SpriteShape shape = SpriteShape::Rectangle;
  int width = 1;
  int height = 1;
  int cornerRadius = 0;
  int outlineWidth = 0;                                  // 0 fills the shape
  std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};  // straight alpha

  bool operator==(const ShapeKey&) const = default;
};

// Anti-aliased shapes, rasterised once per key into textures of the key's colour whose alpha is
// the shape's coverage times the colour's alpha. The coverage of a shape is kept on its own, so
// the same shape in another colour (a fade, a highlight) only costs a pass that colours it in.
// Both caches are bounded: the least recently used entries go first.
class ShapeRasterizer {
public:
  // Largest side of a shape texture; larger shapes are rasterised at this size and stretched.
  static constexpr int MaxSide = 2048;
  // Transparent pixels around every shape texture: the soft outermost pixels of an edge that lies
  // on the rectangle's border must not be lost to the way quads are rounded onto pixels.
  static constexpr int Padding = 1;

  // A cache of SizedToTheScreen bytes holds CachedBytesPerScreenPixel bytes for each pixel of the
  // screen it draws on (at least MinScreenSizedBytes): half a screenful of textures, 4 MB at
  // 1080 × 1920, 1 MB at 540 × 960, and a quarter of that again for the coverages. Panels and
  // buttons take only their corners; the cells and pieces of a board repeat a few sizes, and the
  // sizes a piece passes through while it moves are a few more.
  static constexpr std::size_t SizedToTheScreen = 0;
  static constexpr std::size_t CachedBytesPerScreenPixel = 2;
  static constexpr std::size_t MinScreenSizedBytes = 1u << 20;

  explicit ShapeRasterizer(std::size_t maxEntries_ = 256, std::size_t maxBytes_ = SizedToTheScreen)
      : maxEntries(maxEntries_), maxBytes(maxBytes_) {}

  // The signed distance in pixels from the point (pixel units, origin at the lower-left corner of
  // the key's rectangle, y up) to the shape's edge: negative inside, positive outside.
  static float SignedDistance(const ShapeKey& key, float x, float y);
  // The signed distance to the edge of what is drawn: the shape, or the band of its outline.
  static float EdgeDistance(const ShapeKey& key, float x, float y);
  // How much of the pixel whose centre is (x, y) the shape covers, 0..1.
  static float Coverage(const ShapeKey& key, float x, float y);
  // The RGBA bytes (the key's colour, alpha = coverage × its alpha) of the key's texture, top row first; the texture is
  // (width + 2 Padding) × (height + 2 Padding) with the shape in the middle.
  static std::vector<std::uint8_t> Rasterize(const ShapeKey& key);
  // The alpha alone (coverage, 0..255) of a white, opaque key's texture, one byte a pixel.
  static std::vector<std::uint8_t> RasterizeCoverage(const ShapeKey& key);
  // The RGBA bytes of the coverage in the colour.
  static std::vector<std::uint8_t> Colour(const std::vector<std::uint8_t>& coverage,
                                          const std::array<std::uint8_t, 4>& rgba);

  // The texture for the key, made on first use. A texture the cache drops while the frame being
  // drawn uses it stays alive until ReleaseRetired, which ends the frame; one last used in an
  // earlier frame goes at once.
  Texture* Get(Renderer& renderer, ShapeKey key);
  void ReleaseRetired() {
    retired.clear();
    ++frame;
  }
  void Clear();

  std::size_t Size() const { return entries.size(); }
  // The bytes of the cached textures' pixels, and the most it keeps when drawing on `renderer`.
  std::size_t Bytes() const { return bytes; }
  std::size_t MaxBytes(const Renderer& renderer) const;
  // How many textures have been made since the rasteriser was made.
  std::size_t RasterizeCount() const { return rasterizeCount; }
  // How many of them needed the shape's coverage worked out.
  std::size_t CoverageCount() const { return coverageCount; }

private:
  struct KeyHash {
    std::size_t operator()(const ShapeKey& key) const;
  };
  struct Entry {
    ShapeKey key;
    std::unique_ptr<Texture> texture;
    std::size_t bytes = 0;
    std::uint64_t usedInFrame = 0;
  };
  struct CoverageEntry {
    ShapeKey key;  // white and opaque
    std::vector<std::uint8_t> alpha;
  };
  // The coverage of the key's shape, kept within `limit` bytes.
  const std::vector<std::uint8_t>& CoverageOf(const ShapeKey& key, std::size_t limit);
  // Drops the least recently used textures until one of `newBytes` fits within `limit`; they stay
  // alive among the retired until the frame is drawn.
  void MakeRoom(std::size_t newBytes, std::size_t limit);

  std::size_t maxEntries;
  std::size_t maxBytes;
  std::size_t bytes = 0;
  std::size_t coverageBytes = 0;
  std::size_t rasterizeCount = 0;
  std::size_t coverageCount = 0;
  std::list<Entry> entries;  // most recently used first
  std::unordered_map<ShapeKey, std::list<Entry>::iterator, KeyHash> index;
  std::list<CoverageEntry> coverages;  // most recently used first
  std::unordered_map<ShapeKey, std::list<CoverageEntry>::iterator, KeyHash> coverageIndex;
  std::vector<std::unique_ptr<Texture>> retired;
  std::uint64_t frame = 0;
};

}  // namespace Tovrek::Engine
