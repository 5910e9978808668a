/*
 * Keeps the table that turns a slot number and a generation back into a live object. Constructing
 * an Object takes a slot and destroying it gives the slot back; both steps raise the generation,
 * so a pair saved earlier stops matching once its object is gone.
 */
#include "engine/Object.h"

#include <vector>

namespace Tovrek::Engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;

  std::uint32_t Acquire(Object* object, std::uint32_t& generation) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.object = object;
    // A new slot starts at 0, so its first object gets 1, the release makes it 2 and the next
    // object gets 3.
    ++slot.generation;
    generation = slot.generation;
    ++live;
    return index;
  }

  void Release(std::uint32_t index) {
    Slot& slot = slots[index];
    slot.object = nullptr;
    ++slot.generation;  // invalidates every handle still holding the old generation
    freeSlots.push_back(index);
    --live;
  }
};

Registry& TheRegistry() {
  // Built inside the first Object constructor, so it is ready whatever the order of static
  // initialisation.
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() { slot = TheRegistry().Acquire(this, generation); }

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() { TheRegistry().Release(slot); }

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  Registry& registry = TheRegistry();
  if (slot == 0 || slot >= registry.slots.size()) {
    return nullptr;
  }
  const Slot& entry = registry.slots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace Tovrek::Engine
