#pragma once

#include <string>

namespace Tovrek::Engine {

// An advisory lock on a file or a folder, held for as long as the object lives (or the process: the system
// lets go of it when the process dies, however it dies, so a crash never leaves a folder locked).
// Two holders of the same file, in one process or two, exclude each other.
class FileLock {
public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  FileLock() = default;
  ~FileLock();
  // A copy (a cloned component's) holds nothing: the lock has one owner.
  FileLock(const FileLock&) {}
  FileLock& operator=(const FileLock& other) {
    if (this != &other) {
      Release();
    }
    return *this;
  }

  // Takes the lock without waiting. Failed means the file or folder could not be opened at all;
  // `error` says why.
  Outcome TryAcquire(const std::string& path, std::string& error);
  void Release();
  bool Held() const { return fd >= 0; }

private:
  int fd = -1;
};

}  // namespace Tovrek::Engine
