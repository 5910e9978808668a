#pragma once

#include <cstdint>
#include <vector>

namespace Tovrek::Engine {

// A box of whole pixels on the output, SDL's way up: x0, y0 the top-left pixel, x1, y1 one past
// the bottom-right one.
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t Area() const { return Empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0); }
  bool Overlaps(const PixelBox& other) const {
    return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
  }
  static PixelBox Intersect(const PixelBox& a, const PixelBox& b);
  static PixelBox Union(const PixelBox& a, const PixelBox& b);
  bool operator==(const PixelBox&) const = default;
};

// The part of the output that must be drawn again, as a few boxes that do not overlap. Boxes
// that overlap or nearly touch are merged (one box costs less than two thin ones side by side),
// the count stays small, and when the damage covers most of the output it becomes the whole
// output: drawing everything once is then cheaper than drawing most of it box by box.
class DamageRegion {
public:
  // Boxes closer than this many pixels are merged.
  static constexpr int MergeDistance = 8;
  static constexpr std::size_t MaxBoxes = 8;
  // Damage above this share of the output redraws the whole of it.
  static constexpr double FullShare = 0.6;

  void Reset(int outputWidth, int outputHeight);
  // Marks the box (clipped to the output) as damaged.
  void Add(const PixelBox& box);
  void AddEverything();

  bool IsEmpty() const { return boxes.empty(); }
  bool IsEverything() const { return everything; }
  const std::vector<PixelBox>& Boxes() const { return boxes; }
  std::int64_t Area() const;

private:
  void MergeCheapestPair();

  PixelBox output;
  bool everything = false;
  std::vector<PixelBox> boxes;
};

}  // namespace Tovrek::Engine
