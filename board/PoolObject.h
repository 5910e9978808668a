#pragma once

#include <cstddef>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/FadeGroup.h"

namespace Tovrek {

class ObjectPool;

// The marker every pooled clone carries: which pool made it and whether it is free.
class PoolObject : public Engine::ComponentOf<PoolObject> {
public:
  bool isInPool = false;
  ObjectPool* pool = nullptr;  // cleared when the pool goes away first
  std::size_t poolIndex = 0;   // its place in the pool's creation order
  Engine::Handle<Engine::FadeGroup> fadeGroup;
};

}  // namespace Tovrek
