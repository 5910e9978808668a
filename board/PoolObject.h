#pragma once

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
  Engine::Handle<Engine::FadeGroup> fadeGroup;
};

}  // namespace Tovrek
