/*
 * Maps paths relative to the assets folder to full paths, then reads, tests or lists what is
 * there. One process-wide folder string, "assets" until SetFolder replaces it, stands behind every
 * lookup. DefaultFolder only works out a path; it takes effect once it is passed to SetFolder. The
 * string has no lock, so the folder has to be set before other threads use it.
 */
#include "engine/io/PackagedData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Tovrek::Engine {
namespace fs = std::filesystem;
namespace {
// A static local is built on first use, so it is ready even for calls made during static
// initialisation.
std::string& FolderPath() {
  static std::string folder = "assets";
  return folder;
}

#if defined(TESSARY_ASSETS_FROM_BINARY) && defined(TESSARY_BUILD_FOLDER)
// The folder of the running executable itself (symbolic links followed), empty when unknown.
fs::path ExecutableFolder() {
  // The link exists on Linux; where it cannot be read, the empty result makes DefaultFolder skip
  // the installed layout.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : self.parent_path();
}
#endif
}  // namespace

std::string PackagedData::DefaultFolder() {
#if defined(TESSARY_ASSETS_FROM_BINARY) && defined(TESSARY_BUILD_FOLDER)
  const fs::path folder = ExecutableFolder();
  std::error_code error;
  // Compares the folders themselves, not their spelling. When the build folder does not exist the
  // call returns false, so the executable counts as installed.
  if (!folder.empty() && !fs::equivalent(folder, TESSARY_BUILD_FOLDER, error)) {
    // Named even when it is missing, so that a broken install says where the data should be.
    return fs::weakly_canonical(folder / TESSARY_ASSETS_FROM_BINARY, error).lexically_normal().string();
  }
#endif
#ifdef TESSARY_SOURCE_ASSETS
  return TESSARY_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

void PackagedData::SetFolder(std::string path) {
  // "data//" becomes "data", while a lone "/" is kept as the root.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  FolderPath() = path.empty() ? std::string("assets") : std::move(path);
}

const std::string& PackagedData::Folder() { return FolderPath(); }

std::string PackagedData::PathOf(const std::string& relativePath) {
  if (relativePath.empty()) {
    return FolderPath();
  }
  return FolderPath() + "/" + relativePath;
}

bool PackagedData::Exists(const std::string& relativePath) { return FileStorage::Exists(PathOf(relativePath)); }

FileText PackagedData::ReadText(const std::string& relativePath) {
  const std::string path = PathOf(relativePath);
  if (!FileStorage::Exists(path)) {
    FileText missing;
    missing.error = "No packaged data at " + path;
    return missing;
  }
  return FileStorage::ReadAll(path);
}

std::vector<std::string> PackagedData::List(const std::string& relativeFolder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(PathOf(relativeFolder), error);
  if (error) {
    return names;
  }
  for (const auto& entry : it) {
    // An entry whose type cannot be read is left out without ending the listing.
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Tovrek::Engine
