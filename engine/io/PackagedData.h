#pragma once

#include <string>
#include <vector>

#include "engine/io/FileStorage.h"

namespace Tovrek::Engine {

// The data shipped with the game (level files, settings assets, fonts, sounds), read by paths
// relative to the assets folder. The launcher sets the folder (--assets); it is read-only.
class PackagedData {
public:
  static void SetFolder(std::string path);
  static const std::string& Folder();
  // The full path of an asset.
  static std::string PathOf(const std::string& relativePath);

  static bool Exists(const std::string& relativePath);
  // The whole text of an asset; a missing or unreadable asset is an error naming its path.
  static FileText ReadText(const std::string& relativePath);
  // The names of the files (not folders) directly in a folder of the assets, sorted by name so
  // that every machine lists them alike; empty when the folder does not exist.
  static std::vector<std::string> List(const std::string& relativeFolder);
};

}  // namespace Tovrek::Engine
