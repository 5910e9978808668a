#pragma once

#include <string>

#include "services/SaveValue.h"

namespace Tovrek {

// A service with state in the save file. It registers with the save manager when it is created
// and pulls its own section back (SaveManager::LoadSave); the save manager calls Save every time
// it writes the file.
class ISaveable {
public:
  virtual ~ISaveable() = default;
  // The section's key in the file; unique among all saveables.
  virtual std::string SaveId() const = 0;
  // The current state as a tree of plain values.
  virtual SaveMap Save() = 0;
};

}  // namespace Tovrek
