#pragma once

// The save file as the tests read and write it: the plain JSON text, scrambled on disk with the
// game's default key, exactly as the save manager keeps it.

#include <string>

#include "engine/io/FileStorage.h"
#include "services/SaveSettings.h"
#include "services/Utilities.h"

namespace Tovrek::Testing {

inline bool WriteSaveText(const std::string& file, const std::string& json) {
  return Engine::FileStorage::WriteAll(file, Utilities::EncryptDecrypt(json, SaveSettings::DefaultKey)).ok;
}

inline std::string ReadSaveText(const std::string& file) {
  return Utilities::EncryptDecrypt(Engine::FileStorage::ReadAll(file).text, SaveSettings::DefaultKey);
}

}  // namespace Tovrek::Testing
