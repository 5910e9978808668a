#pragma once

#include <cstddef>
#include <cstdint>

namespace Tovrek::Engine {

// Anything a Handle can point at: scene objects and components. Each object owns a slot in a
// registry; freeing the object bumps the slot's generation, so every handle to it reads as none.
class Object {
public:
  Object();
  Object(const Object&);             // a copy is a new object with a slot of its own
  Object& operator=(const Object&);  // keeps this object's slot
  virtual ~Object();

  std::uint32_t ObjectSlot() const { return slot; }
  std::uint32_t ObjectGeneration() const { return generation; }

  // The live object in the slot with that generation, or null.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
  // Number of live objects; used by tests and leak checks.
  static std::size_t LiveCount();

private:
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

}  // namespace Tovrek::Engine
