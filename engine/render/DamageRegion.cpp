#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace Tovrek::Engine {

PixelBox PixelBox::Intersect(const PixelBox& a, const PixelBox& b) {
  PixelBox out{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return out.Empty() ? PixelBox{} : out;
}

PixelBox PixelBox::Union(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) {
    return b;
  }
  if (b.Empty()) {
    return a;
  }
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

namespace {

bool Near(const PixelBox& a, const PixelBox& b) {
  const PixelBox grown{a.x0 - DamageRegion::MergeDistance, a.y0 - DamageRegion::MergeDistance,
                       a.x1 + DamageRegion::MergeDistance, a.y1 + DamageRegion::MergeDistance};
  return grown.Overlaps(b);
}

}  // namespace

void DamageRegion::Reset(int outputWidth, int outputHeight) {
  output = {0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0)};
  everything = false;
  boxes.clear();
}

void DamageRegion::AddEverything() {
  boxes.clear();
  everything = !output.Empty();
  if (everything) {
    boxes.push_back(output);
  }
}

void DamageRegion::Add(const PixelBox& box) {
  if (everything) {
    return;
  }
  PixelBox merged = PixelBox::Intersect(box, output);
  if (merged.Empty()) {
    return;
  }
  // Swallow every box the new one overlaps or nearly touches; the grown box may reach others
  // that the first pass had not, so look again until nothing changes.
  bool grew = true;
  while (grew) {
    grew = false;
    for (std::size_t i = 0; i < boxes.size();) {
      if (Near(boxes[i], merged)) {
        merged = PixelBox::Union(merged, boxes[i]);
        boxes[i] = boxes.back();
        boxes.pop_back();
        grew = true;
      } else {
        ++i;
      }
    }
  }
  boxes.push_back(merged);
  while (boxes.size() > MaxBoxes) {
    MergeCheapestPair();
  }
  if (static_cast<double>(Area()) > FullShare * static_cast<double>(output.Area())) {
    AddEverything();
  }
}

void DamageRegion::MergeCheapestPair() {
  // The pair whose union adds the fewest pixels that were not damaged.
  std::size_t bestA = 0;
  std::size_t bestB = 1;
  std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const std::int64_t cost = PixelBox::Union(boxes[a], boxes[b]).Area() - boxes[a].Area() - boxes[b].Area();
      if (cost < bestCost) {
        bestCost = cost;
        bestA = a;
        bestB = b;
      }
    }
  }
  const PixelBox merged = PixelBox::Union(boxes[bestA], boxes[bestB]);
  boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
  boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestA));
  // The union may now overlap other boxes; adding it again merges those too.
  Add(merged);
}

std::int64_t DamageRegion::Area() const {
  std::int64_t area = 0;
  for (const PixelBox& box : boxes) {
    area += box.Area();
  }
  return area;
}

}  // namespace Tovrek::Engine
