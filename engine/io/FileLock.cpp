/*
 * Takes an exclusive flock on a path without waiting and keeps the open descriptor as the only
 * record that the lock is held.
 */
#include "engine/io/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Tovrek::Engine {

FileLock::~FileLock() { Release(); }

FileLock::Outcome FileLock::TryAcquire(const std::string& path, std::string& error) {
  // The lock belongs to the open file, so locking the same path again through a new descriptor
  // would clash with our own lock.
  Release();
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (opened < 0) {
    error = "Could not open " + path + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
    // Kept because close may change errno.
    const int why = errno;
    ::close(opened);
    if (why == EWOULDBLOCK) {
      error = path + " is locked by another process";
      return Outcome::HeldElsewhere;
    }
    error = "Could not lock " + path + ": " + std::strerror(why);
    return Outcome::Failed;
  }
  fd = opened;
  return Outcome::Acquired;
}

void FileLock::Release() {
  if (fd >= 0) {
    ::close(fd);  // closing the only descriptor lets go of the lock
    fd = -1;
  }
}

}  // namespace Tovrek::Engine
