#include "engine/sdl/ShapeRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/sdl/Renderer.h"

namespace Tovrek::Engine {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Exact signed distance to a convex polygon given counter-clockwise.
template <std::size_t N>
float PolygonDistance(const std::array<Vec2, N>& points, Vec2 p) {
  float nearest = 1e30f;
  bool inside = true;
  for (std::size_t i = 0; i < N; ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % N];
    const Vec2 edge = b - a;
    const Vec2 toPoint = p - a;
    const float t = std::clamp(Dot(toPoint, edge) / Dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, (toPoint - edge * t).SqrLength());
    if (Cross(edge, toPoint) < 0) {
      inside = false;
    }
  }
  const float distance = std::sqrt(nearest);
  return inside ? -distance : distance;
}

float RoundedBoxDistance(Vec2 p, Vec2 half, float radius) {
  const Vec2 q{std::fabs(p.x) - half.x + radius, std::fabs(p.y) - half.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A close approximation of the distance to an ellipse; exact for circles, which is what the game
// draws, and smooth enough for the anti-aliased edge of a stretched one.
float EllipseDistance(Vec2 p, Vec2 radii) {
  const float k0 = Vec2{p.x / radii.x, p.y / radii.y}.Length();
  const float k1 = Vec2{p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)}.Length();
  if (k1 <= 0) {
    return -std::min(radii.x, radii.y);
  }
  return k0 * (k0 - 1.0f) / k1;
}

}  // namespace

float ShapeRasterizer::SignedDistance(const ShapeKey& key, float x, float y) {
  const float w = static_cast<float>(std::max(key.width, 1));
  const float h = static_cast<float>(std::max(key.height, 1));
  const Vec2 p{x, y};
  const Vec2 centre{w * 0.5f, h * 0.5f};
  switch (key.shape) {
    case SpriteShape::Rectangle:
      return RoundedBoxDistance(p - centre, centre, 0);
    case SpriteShape::RoundedRectangle: {
      const float radius = std::clamp(static_cast<float>(key.cornerRadius), 0.0f, std::min(w, h) * 0.5f);
      return RoundedBoxDistance(p - centre, centre, radius);
    }
    case SpriteShape::Circle:
      return EllipseDistance(p - centre, centre);
    case SpriteShape::TriangleUp:
      return PolygonDistance(std::array<Vec2, 3>{Vec2{0, 0}, Vec2{w, 0}, Vec2{w * 0.5f, h}}, p);
    case SpriteShape::TriangleDown:
      return PolygonDistance(std::array<Vec2, 3>{Vec2{0, h}, Vec2{w * 0.5f, 0}, Vec2{w, h}}, p);
    case SpriteShape::HexagonPointyTop:
      return PolygonDistance(std::array<Vec2, 6>{Vec2{w * 0.5f, 0}, Vec2{w, h * 0.25f}, Vec2{w, h * 0.75f},
                                                 Vec2{w * 0.5f, h}, Vec2{0, h * 0.75f}, Vec2{0, h * 0.25f}},
                             p);
    case SpriteShape::HexagonFlatTop:
      return PolygonDistance(std::array<Vec2, 6>{Vec2{w * 0.25f, 0}, Vec2{w * 0.75f, 0}, Vec2{w, h * 0.5f},
                                                 Vec2{w * 0.75f, h}, Vec2{w * 0.25f, h}, Vec2{0, h * 0.5f}},
                             p);
  }
  return 1;
}

float ShapeRasterizer::EdgeDistance(const ShapeKey& key, float x, float y) {
  const float distance = SignedDistance(key, x, y);
  if (key.outlineWidth <= 0) {
    return distance;
  }
  // The band of the outline's width just inside the edge.
  const float half = static_cast<float>(key.outlineWidth) * 0.5f;
  return std::fabs(distance + half) - half;
}

float ShapeRasterizer::Coverage(const ShapeKey& key, float x, float y) {
  return Clamp01(0.5f - EdgeDistance(key, x, y));
}

std::vector<std::uint8_t> ShapeRasterizer::RasterizeCoverage(const ShapeKey& key) {
  const int w = std::max(key.width, 1) + 2 * Padding;
  const int h = std::max(key.height, 1) + 2 * Padding;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Every distance but a stretched ellipse's is exact, so it changes by at most one pixel per
  // pixel (an outline's band too): a pixel whose edge distance is n pixels beyond the half-pixel
  // of the soft edge is followed by n pixels of the same full or empty coverage, and those are
  // filled without being measured. The margin covers the rounding of the distances.
  const bool exactDistance = key.shape != SpriteShape::Circle || key.width == key.height;
  constexpr float Margin = 1.0f / 64;
  for (int row = 0; row < h; ++row) {
    // Texture rows run downwards; the shape's y runs upwards.
    const float y = static_cast<float>(h - row - Padding) - 0.5f;
    std::uint8_t* line = alpha.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
    for (int column = 0; column < w;) {
      const float distance = EdgeDistance(key, static_cast<float>(column - Padding) + 0.5f, y);
      const auto value = static_cast<std::uint8_t>(std::lround(Clamp01(0.5f - distance) * 255.0f));
      int run = 1;
      if (exactDistance && std::fabs(distance) >= 1.5f + Margin) {
        run += std::min(static_cast<int>(std::fabs(distance) - 0.5f - Margin), w - column - 1);
      }
      std::fill_n(line + column, run, value);
      column += run;
    }
  }
  return alpha;
}

std::vector<std::uint8_t> ShapeRasterizer::Colour(const std::vector<std::uint8_t>& coverage,
                                                  const std::array<std::uint8_t, 4>& rgba) {
  std::vector<std::uint8_t> pixels(coverage.size() * 4);
  const unsigned alpha = rgba[3];
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    pixels[i * 4 + 0] = rgba[0];
    pixels[i * 4 + 1] = rgba[1];
    pixels[i * 4 + 2] = rgba[2];
    // Rounded to the nearest: coverage × alpha / 255.
    pixels[i * 4 + 3] = static_cast<std::uint8_t>((coverage[i] * alpha + 127u) / 255u);
  }
  return pixels;
}

std::vector<std::uint8_t> ShapeRasterizer::Rasterize(const ShapeKey& key) {
  return Colour(RasterizeCoverage(key), key.rgba);
}

std::size_t ShapeRasterizer::KeyHash::operator()(const ShapeKey& key) const {
  std::size_t hash = static_cast<std::size_t>(key.shape);
  const int colour = key.rgba[0] | key.rgba[1] << 8 | key.rgba[2] << 16 | key.rgba[3] << 24;
  for (int part : {key.width, key.height, key.cornerRadius, key.outlineWidth, colour}) {
    hash = hash * 1000003u ^ std::hash<int>{}(part);
  }
  return hash;
}

Texture* ShapeRasterizer::Get(Renderer& renderer, ShapeKey key) {
  key.width = std::clamp(key.width, 1, MaxSide);
  key.height = std::clamp(key.height, 1, MaxSide);
  if (key.shape != SpriteShape::RoundedRectangle) {
    key.cornerRadius = 0;
  }
  key.cornerRadius = std::clamp(key.cornerRadius, 0, std::min(key.width, key.height) / 2);
  key.outlineWidth = std::max(key.outlineWidth, 0);
  if (auto found = index.find(key); found != index.end()) {
    entries.splice(entries.begin(), entries, found->second);
    found->second->usedInFrame = frame;
    return found->second->texture.get();
  }
  // Room is made before the new texture exists, so the cache never holds more than its limit.
  const std::size_t limit = MaxBytes(renderer);
  const std::size_t newBytes =
      static_cast<std::size_t>(key.width + 2 * Padding) * static_cast<std::size_t>(key.height + 2 * Padding) * 4;
  MakeRoom(newBytes, limit);
  const std::vector<std::uint8_t>& coverage = CoverageOf(key, limit / 4);
  ++rasterizeCount;
  // Coloured in straight into the texture: the cache keeps the coverage and the texture, never a
  // coloured copy of its own.
  std::unique_ptr<Texture> texture =
      renderer.CreateTexture(key.width + 2 * Padding, key.height + 2 * Padding, coverage, key.rgba);
  if (texture == nullptr) {
    return nullptr;
  }
  Texture* raw = texture.get();
  entries.push_front(Entry{key, std::move(texture), newBytes, frame});
  index[key] = entries.begin();
  bytes += newBytes;
  return raw;
}

const std::vector<std::uint8_t>& ShapeRasterizer::CoverageOf(const ShapeKey& key, std::size_t limit) {
  ShapeKey shape = key;
  shape.rgba = {255, 255, 255, 255};
  if (auto found = coverageIndex.find(shape); found != coverageIndex.end()) {
    coverages.splice(coverages.begin(), coverages, found->second);
    return found->second->alpha;
  }
  ++coverageCount;
  coverages.push_front(CoverageEntry{shape, RasterizeCoverage(shape)});
  coverageIndex[shape] = coverages.begin();
  coverageBytes += coverages.front().alpha.size();
  // A byte a pixel against the textures' four: the same count of shapes fits in a quarter.
  while (coverages.size() > 1 && (coverages.size() > maxEntries || coverageBytes > limit)) {
    coverageBytes -= coverages.back().alpha.size();
    coverageIndex.erase(coverages.back().key);
    coverages.pop_back();
  }
  return coverages.front().alpha;
}

std::size_t ShapeRasterizer::MaxBytes(const Renderer& renderer) const {
  if (maxBytes != SizedToTheScreen) {
    return maxBytes;
  }
  const Vec2 screen = renderer.OutputSize();
  const auto pixels =
      static_cast<std::size_t>(std::max(screen.x, 0.0f)) * static_cast<std::size_t>(std::max(screen.y, 0.0f));
  return std::max(MinScreenSizedBytes, CachedBytesPerScreenPixel * pixels);
}

void ShapeRasterizer::MakeRoom(std::size_t newBytes, std::size_t limit) {
  while (!entries.empty() && (entries.size() + 1 > maxEntries || bytes + newBytes > limit)) {
    bytes -= entries.back().bytes;
    index.erase(entries.back().key);
    if (entries.back().usedInFrame == frame) {
      retired.push_back(std::move(entries.back().texture));
    }
    entries.pop_back();
  }
}

void ShapeRasterizer::Clear() {
  index.clear();
  entries.clear();
  retired.clear();
  bytes = 0;
  coverageIndex.clear();
  coverages.clear();
  coverageBytes = 0;
}

}  // namespace Tovrek::Engine
