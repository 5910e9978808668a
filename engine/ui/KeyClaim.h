#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Tovrek::Engine {

// Keys a part of the UI handles itself (a board moved with the arrows). While its object is
// active, interactable and not covered by anything else (a dialog over it), the keyboard focus
// leaves these keys to it; Device::KeyWentDown reports them either way.
class KeyClaim : public ComponentOf<KeyClaim> {
public:
  std::vector<std::string> keys;  // names as Device::KeyWentDown takes them

  bool Claims(const std::string& key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

}  // namespace Tovrek::Engine
