#include "engine/io/FileStorage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"

namespace Tovrek::Engine {
namespace {

struct StorageState {
  std::mutex mutex;
  std::string folder;
  bool folderKnown = false;
  FileStorage::SyncFunction sync = nullptr;
  FileStorage::FaultFunction fault = nullptr;
};

StorageState& State() {
  static StorageState state;
  return state;
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// True (with errno set) when a test has this step fail.
bool InjectedFault(FileStorage::WriteStep step) {
  FileStorage::FaultFunction function = nullptr;
  {
    std::lock_guard lock(State().mutex);
    function = State().fault;
  }
  const int error = function != nullptr ? function(step) : 0;
  if (error != 0) {
    errno = error;
  }
  return error != 0;
}

int Sync(int fd) {
  FileStorage::SyncFunction function = nullptr;
  {
    std::lock_guard lock(State().mutex);
    function = State().sync;
  }
  return function != nullptr ? function(fd) : ::fsync(fd);
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Each temporary name is new, so two writers never share one and a stale temporary file left by a
// crash is never mistaken for the real one.
std::string TemporarySibling(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

void FileStorage::SetDataFolder(std::string path) {
  path = WithoutTrailingSeparator(std::move(path));
  if (!path.empty()) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
      Log::Error("[FileStorage] Could not create the data folder " + path + ": " + error.message());
    }
  }
  std::lock_guard lock(State().mutex);
  State().folder = path;
  State().folderKnown = !path.empty();
}

std::string FileStorage::DataFolder() {
  {
    std::lock_guard lock(State().mutex);
    if (State().folderKnown) {
      return State().folder;
    }
  }
  std::string folder;
  if (char* pref = SDL_GetPrefPath("Tovrek", "Tessary")) {
    folder = WithoutTrailingSeparator(pref);
    SDL_free(pref);
  } else {
    Log::Error(std::string("[FileStorage] No private data folder: ") + SDL_GetError());
    folder = ".";
  }
  std::lock_guard lock(State().mutex);
  State().folder = folder;
  State().folderKnown = true;
  return folder;
}

bool FileStorage::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileText FileStorage::ReadAll(const std::string& path) {
  FileText result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    result.error = ErrnoText("Could not open", path);
    return result;
  }
  char buffer[64 * 1024];
  while (true) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    result.text.append(buffer, count);
    if (count < sizeof buffer) {
      break;
    }
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    result.text.clear();
    result.error = "Could not read " + path;
    return result;
  }
  result.ok = true;
  return result;
}

FileResult FileStorage::WriteAll(const std::string& path, std::string_view text) {
  const std::string temporary = TemporarySibling(path);
  const int fd =
      InjectedFault(WriteStep::Create) ? -1 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return FileResult::Failure(ErrnoText("Could not create", temporary));
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    std::string why = ErrnoText("Could not open", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return FileResult::Failure(why);
  }
  auto abandon = [&](std::string why) {
    std::fclose(file);
    ::unlink(temporary.c_str());
    return FileResult::Failure(std::move(why));
  };
  if (InjectedFault(WriteStep::Write) || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    return abandon(ErrnoText("Could not write", temporary));
  }
  if (InjectedFault(WriteStep::Flush) || std::fflush(file) != 0) {
    return abandon(ErrnoText("Could not flush", temporary));
  }
  // A failed sync may have lost pages that a retry would wrongly report as written, so the write
  // as a whole has failed and the old file stays.
  if (InjectedFault(WriteStep::Sync) || Sync(::fileno(file)) != 0) {
    return abandon(ErrnoText("Could not sync", temporary));
  }
  if (std::fclose(file) != 0 || InjectedFault(WriteStep::Close)) {
    ::unlink(temporary.c_str());
    return FileResult::Failure(ErrnoText("Could not close", temporary));
  }
  if (InjectedFault(WriteStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string why = ErrnoText("Could not replace", path);
    ::unlink(temporary.c_str());
    return FileResult::Failure(why);
  }
  // Without syncing the folder the rename itself may not survive a power cut.
  const std::string folder = ParentFolder(path);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    return FileResult::Failure(ErrnoText("Could not open folder", folder));
  }
  const int synced = InjectedFault(WriteStep::SyncFolder) ? -1 : Sync(folderFd);
  ::close(folderFd);
  if (synced != 0) {
    return FileResult::Failure(ErrnoText("Could not sync folder", folder));
  }
  return FileResult::Success();
}

FileResult FileStorage::Copy(const std::string& from, const std::string& to) {
  FileText source = ReadAll(from);
  if (!source) {
    return FileResult::Failure(source.error);
  }
  return WriteAll(to, source.text);
}

void FileStorage::SetSyncFunctionForTesting(SyncFunction function) {
  std::lock_guard lock(State().mutex);
  State().sync = function;
}

void FileStorage::SetFaultFunctionForTesting(FaultFunction function) {
  std::lock_guard lock(State().mutex);
  State().fault = function;
}

}  // namespace Tovrek::Engine
