/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents;
 * the factories at the end are ready-made key lists.
 */
#include "engine/EasingCurve.h"

#include <algorithm>

namespace Tovrek::Engine {

EasingCurve::EasingCurve(std::vector<Key> keys_) : keys(std::move(keys_)) {
  // Evaluate's binary search needs this order. Being stable, the sort leaves keys of equal time as
  // given, so such a pair makes a jump from the first value to the second.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EasingCurve::Evaluate(float time) const {
  if (keys.empty()) {
    return 0;
  }
  if (time <= keys.front().time) {
    return keys.front().value;
  }
  if (time >= keys.back().time) {
    return keys.back().value;
  }
  // The end checks above leave a time between the first and last key, so the key found has a
  // predecessor.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0) {
    return b.value;
  }
  const float t = (time - a.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Hermite basis; tangents are slopes per unit of time, so they scale with the span.
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

EasingCurve EasingCurve::Linear() { return EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

EasingCurve EasingCurve::EaseInOut() { return EasingCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

EasingCurve EasingCurve::BackOut(float overshoot) {
  // With 0.1 the curve peaks at 1.1 at time 0.7, then falls back to 1.
  return EasingCurve({{0, 0, 3, 3}, {0.7f, 1 + overshoot, 0, 0}, {1, 1, 0, 0}});
}

}  // namespace Tovrek::Engine
