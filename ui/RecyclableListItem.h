#pragma once

#include "ui/ClickableListItem.h"

namespace Tovrek {

// A row of a recycling list. One item object serves many rows over its life: Initialize runs
// once, when the object is made; Setup every time it is bound to a row; Removed when it goes
// back to the pool. Subclasses derive through ComponentOf<Subclass, RecyclableListItem<T>>.
template <class T>
class RecyclableListItem : public ClickableListItem {
public:
  virtual void Initialize(const T& dataObject) = 0;
  virtual void Setup(const T& dataObject) = 0;
  virtual void Removed() = 0;
};

}  // namespace Tovrek
