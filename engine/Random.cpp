/*
 * Draws integers and floats from one process-wide Mersenne Twister, seeded from the system's
 * random device until Seed replaces its state. Every draw and reseed holds the mutex, so threads
 * share a single sequence.
 */
#include "engine/Random.h"

#include <mutex>
#include <random>

namespace Tovrek::Engine {
namespace {

struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine{std::random_device{}()};
};

Generator& State() {
  static Generator generator;
  return generator;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::lock_guard lock(State().mutex);
  State().engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) {
    return minInclusive;
  }
  // RangeInclusive takes the lock; the mutex is not recursive, so it must not be held here.
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  // A one-value range returns without drawing, which leaves the sequence where it was.
  if (maxInclusive <= minInclusive) {
    return minInclusive;
  }
  std::lock_guard lock(State().mutex);
  std::uniform_int_distribution<int> distribution(minInclusive, maxInclusive);
  return distribution(State().engine);
}

float Random::Value() {
  std::lock_guard lock(State().mutex);
  // 24 random bits fill a float's mantissa exactly, so 1 is never reached.
  return static_cast<float>(State().engine() >> 40) / static_cast<float>(1u << 24);
}

}  // namespace Tovrek::Engine
