#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A scratch folder for one test: made empty under the system's temporary folder with a name no
// other test, run or parallel test process shares, and removed with everything in it when the
// fixture goes, also when the test fails half-way.
class TempFolder {
public:
  // `purpose` only names the folder, so that one left behind by a crash says whose it was.
  explicit TempFolder(const std::string& purpose = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tessary-" + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no scratch folder could be made at " << pattern;
      return;
    }
    path = pattern;
  }
  ~TempFolder() {
    if (!path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::string String() const { return path.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }

private:
  std::filesystem::path path;
};
