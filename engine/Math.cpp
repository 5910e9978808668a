/*
 * Computes rectangle overlaps, parses hex colours, and composes, inverts and builds 2D transforms.
 * The functions keep no state, and degenerate input gives a plain value instead of an error: a
 * zero-size rectangle, white, or the identity.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cstdlib>

namespace Tovrek::Engine {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Edges that merely touch do not overlap: spans 0..10 and 10..20 give x0 = x1 = 10.
  if (x1 <= x0 || y1 <= y0) {
    return {x0, y0, 0, 0};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Color Color::FromHex(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
    return White();
  }
  char* end = nullptr;
  const unsigned long value = std::strtoul(hex.c_str() + 1, &end, 16);
  if (end == nullptr || *end != '\0') {
    return White();
  }
  const bool hasAlpha = hex.size() == 9;
  // Six digits move up to make room for an opaque alpha, so #336699 becomes 0x336699FF and both
  // forms unpack alike.
  const unsigned long rgba = hasAlpha ? value : (value << 8) | 0xFF;
  return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0) {
    return {};
  }
  const float inv = 1.0f / det;
  Affine r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The old translation goes through the inverted matrix: scale 2 with tx = 10 gives a = 0.5 and
  // tx = -5.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine Affine::TRS(Vec2 translation, float degrees, Vec2 scale) {
  const float rad = degrees * Pi / 180.0f;
  const float cs = std::cos(rad);
  const float sn = std::sin(rad);
  // Scale applies first, then rotation, then translation; positive degrees turn counter-clockwise
  // with y up.
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

}  // namespace Tovrek::Engine
