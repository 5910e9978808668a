#pragma once

#include <string>
#include <vector>

#include "engine/io/FileStorage.h"

namespace Tovrek::Engine {

// The data shipped with the game (level files, settings assets, fonts, sounds), read by paths
// relative to the assets folder. The launcher sets the folder (--assets); it is read-only.
class PackagedData {
public:
  // Where the data is when no --assets is given: beside an installed executable, where the
  // install layout put it (found from the executable's own folder, so the install may be moved to
  // any prefix); the source tree's assets only for an executable still in its build folder.
  static std::string DefaultFolder();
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
