#pragma once

// What the reliability trials share: how many times to repeat a trial (CI and a soak ask for more
// than a developer's run does) and the exact bytes of a file, for comparing a save before and after.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tovrek::Reliability {

// The number in the environment variable `name`, or `fallback` when it is unset or empty.
inline int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// Everything in the file, byte for byte; empty when there is no file.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Tovrek::Reliability
