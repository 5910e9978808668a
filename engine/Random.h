#pragma once

#include <cstdint>

namespace Tovrek::Engine {

// The game's one source of chance. Seeding it (the launcher's --seed) makes a run repeat exactly,
// which the automation scripts and the tests rely on.
class Random {
public:
  static void Seed(std::uint64_t seed);
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A uniform integer in [minInclusive, maxInclusive].
  static int RangeInclusive(int minInclusive, int maxInclusive);
  // A uniform float in [0, 1).
  static float Value();
};

}  // namespace Tovrek::Engine
