#pragma once

#include <vector>

namespace Tovrek::Engine {

// A curve of keys with in and out tangents, evaluated by cubic Hermite interpolation between
// neighbouring keys and held flat outside them. Values may leave 0..1 (an overshoot).
class EasingCurve {
public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  EasingCurve() = default;
  explicit EasingCurve(std::vector<Key> keys);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys; }
  bool Empty() const { return keys.empty(); }

  // Straight from (0, 0) to (1, 1).
  static EasingCurve Linear();
  // Slow start and end.
  static EasingCurve EaseInOut();
  // Rises past 1 before settling there; `overshoot` is how far past (0.1 = 10 %).
  static EasingCurve BackOut(float overshoot = 0.1f);

private:
  std::vector<Key> keys;  // sorted by time
};

}  // namespace Tovrek::Engine
