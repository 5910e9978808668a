/*
 * Reads, replaces, copies and moves whole files, and settles which folder the program's data lives
 * in. A write goes to a temporary file beside the target, is flushed and synced, and is renamed
 * over the target only then, so a failure before the rename leaves the old file as it was. Copies
 * go through the same write, and leftovers of runs that died midway are cleared by
 * RemoveStaleTemporaryFiles. The data folder and the test hooks share one state behind a mutex.
 */
#include "engine/io/FileStorage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/Log.h"

namespace Tovrek::Engine {
namespace {

// `folder` means something only while `folderKnown` is set; a null `sync` means the real fsync,
// and a null `fault` means no step is made to fail.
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

// The desktop's place for a program's own files: $XDG_DATA_HOME/<org>/<app>/, or
// $HOME/.local/share/<org>/<app>/ without it, made (owner only) when missing. Empty, with the
// reason in `error`, when neither variable is set or a folder cannot be made.
std::string UserDataFolder(const std::string& org, const std::string& app, std::string& error) {
  const char* base = std::getenv("XDG_DATA_HOME");
  std::string append = "/";
  if (base == nullptr) {
    base = std::getenv("HOME");
    if (base == nullptr) {
      error = "neither XDG_DATA_HOME nor HOME environment is set";
      return "";
    }
    append = "/.local/share/";
  }
  std::string folder = base;
  // A base ending in a slash already supplies the separator: "/d/" gives "/d/org/app/", not
  // "/d//org/app/".
  if (!folder.empty() && folder.back() == '/') {
    append.erase(0, 1);
  }
  folder += append + (org.empty() ? "" : org + "/") + app + "/";
  // Makes each level in turn, since mkdir makes only one: "/d/org/app/" tries "/d", "/d/org" and
  // "/d/org/app". The search starts at 1 to pass over the root, and the closing slash is what
  // brings in the last level.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string step = folder.substr(0, slash);
    if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "Couldn't create directory '" + step + "': '" + std::strerror(errno) + "'";
      return "";
    }
  }
  return folder;
}

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// True (with errno set) when a test has this step fail.
bool InjectedFault(FileStorage::WriteStep step) {
  FileStorage::FaultFunction function = nullptr;
  {
    // Only the pointer is read under the lock; a hook that called back into FileStorage would
    // otherwise lock the same mutex twice.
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
  // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Each temporary name is new, so two writers never share one and a stale temporary file left by a
// crash is never mistaken for the real one.
std::string TemporarySibling(const std::string& path) {
  // The name stays in the target's folder because rename cannot cross file systems.
  // RemoveStaleTemporaryFiles parses this pattern, so the two must change together.
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

void FileStorage::SetDataFolder(std::string path) {
  path = WithoutTrailingSeparator(std::move(path));
  if (!path.empty()) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A failure is only logged, and the path is taken all the same.
    if (error) {
      Log::Error("[FileStorage] Could not create the data folder " + path + ": " + error.message());
    }
  }
  std::lock_guard lock(State().mutex);
  State().folder = path;
  // An empty path makes the folder unknown again, so the next DataFolder call looks up the
  // default.
  State().folderKnown = !path.empty();
}

std::string FileStorage::DataFolder() {
  {
    std::lock_guard lock(State().mutex);
    if (State().folderKnown) {
      return State().folder;
    }
  }
  std::string error;
  std::string folder = UserDataFolder("Tovrek", "Tessary", error);
  if (folder.empty()) {
    Log::Error("[FileStorage] No private data folder: " + error);
    folder = ".";
  } else {
    folder = WithoutTrailingSeparator(folder);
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
  return ReadAll(path, std::numeric_limits<std::uintmax_t>::max());
}

FileText FileStorage::ReadAll(const std::string& path, std::uintmax_t maxBytes) {
  FileText result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    result.error = ErrnoText("Could not open", path);
    return result;
  }
  struct stat info {};
  // Refuses a file by its reported size before reading any of it. A size of 0 is let through, as
  // some special files report that whatever they hold; the loop below applies the limit again.
  if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    std::fclose(file);
    result.tooLarge = true;
    result.error = path + " is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                   " it may be";
    return result;
  }
  char buffer[64 * 1024];
  while (true) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    result.text.append(buffer, count);
    if (result.text.size() > maxBytes) {
      // It grew while it was read: the limit holds all the same.
      std::fclose(file);
      result.text.clear();
      result.tooLarge = true;
      result.error = path + " grew past the " + std::to_string(maxBytes) + " bytes it may be";
      return result;
    }
    // fread comes up short only at the end or on an error, which ferror tells apart below: 100000
    // bytes arrive as 65536 and then 34464.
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
  // O_EXCL refuses a name that already exists, links included, and 0600 gives the new file to the
  // owner alone; the rename carries that mode over to the target.
  const int fd =
      InjectedFault(WriteStep::Create) ? -1 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return FileResult::Failure(ErrnoText("Could not create", temporary));
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    // After a successful fdopen, fclose closes the descriptor too; here it failed, so both are
    // undone by hand, after the message has been taken from errno.
    std::string why = ErrnoText("Could not open", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return FileResult::Failure(why);
  }
  // Callers build `why` as the argument, so errno is read before fclose and unlink can change it.
  auto abandon = [&](std::string why) {
    std::fclose(file);
    ::unlink(temporary.c_str());
    return FileResult::Failure(std::move(why));
  };
  if (InjectedFault(WriteStep::Write) || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    return abandon(ErrnoText("Could not write", temporary));
  }
  // fsync covers only what the kernel has, so the stream's own buffer is emptied first.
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
  // rename swaps the file in one step: a reader opens the old text or the new, not a mixture.
  if (InjectedFault(WriteStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string why = ErrnoText("Could not replace", path);
    ::unlink(temporary.c_str());
    return FileResult::Failure(why);
  }
  // Without syncing the folder the rename itself may not survive a power cut.
  const std::string folder = ParentFolder(path);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on the new text is already in place. A failure means that the change may not last
  // through a power cut, not that the old file is back.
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
  // Goes through memory with no size limit, and WriteAll gives the copy mode 0600 whatever the
  // source had.
  FileText source = ReadAll(from);
  if (!source) {
    return FileResult::Failure(source.error);
  }
  return WriteAll(to, source.text);
}

FileResult FileStorage::Move(const std::string& from, const std::string& to) {
  // Replaces an existing file at `to`, and fails between file systems, since nothing is copied.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return FileResult::Failure(ErrnoText("Could not move " + from + " to", to));
  }
  const std::string folder = ParentFolder(to);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    return FileResult::Failure(ErrnoText("Could not open folder", folder));
  }
  const int synced = Sync(folderFd);
  ::close(folderFd);
  return synced == 0 ? FileResult::Success() : FileResult::Failure(ErrnoText("Could not sync folder", folder));
}

FileResult FileStorage::ResolveInside(const std::string& path, const std::string& folder, std::string& resolved) {
  resolved = path;
  struct stat info {};
  // lstat looks at the link itself. A path that is no link, or does not exist yet, is returned
  // unchanged.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return FileResult::Success();
  }
  std::error_code error;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  if (error) {
    return FileResult::Failure(path + " is a link that cannot be followed: " + error.message());
  }
  const std::filesystem::path home = std::filesystem::weakly_canonical(folder, error);
  if (error) {
    return FileResult::Failure("the folder " + folder + " cannot be found: " + error.message());
  }
  const std::filesystem::path inside = target.lexically_relative(home);
  // With home "/d", a target "/d/s/a" gives "s/a" and passes; "/d2/a" gives "../d2/a" and "/d"
  // itself gives ".", and both are refused. Comparing by component is what keeps "/d2" from
  // matching "/d".
  if (inside.empty() || inside == "." || *inside.begin() == "..") {
    return FileResult::Failure(path + " is a link to " + target.string() + ", outside the folder " + home.string());
  }
  // With the real target as the path, a later rename replaces that file and leaves the link in
  // place.
  resolved = target.string();
  return FileResult::Success();
}

int FileStorage::RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string folder = ParentFolder(path);
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    return 0;
  }
  int removed = 0;
  for (const auto& entry : entries) {
    const std::string file = entry.path().filename().string();
    // Temporaries of the file itself and of the copies kept beside it: NAME...tmp-PID-COUNTER.
    const auto marker = file.rfind(".tmp-");
    // For "save", both "save.tmp-412-0" and "save.bak.tmp-412-0" pass; the marker may not start
    // inside the name itself.
    if (file.rfind(name, 0) != 0 || marker == std::string::npos || marker < name.size()) {
      continue;
    }
    const std::string tail = file.substr(marker + 5);
    const auto dash = tail.find('-');
    const auto digits = [](const std::string& text) {
      // At most 11 digits, which a 64-bit long holds, so stol below does not throw there.
      return !text.empty() && text.size() < 12 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) {
      continue;
    }
    const long pid = std::stol(tail.substr(0, dash));
    // This process writes only while the caller waits, so a file with its own number is a dead
    // run's (pids come round again, in containers often the same one); any other live process
    // may be in the middle of its write.
    const bool alive = pid != ::getpid() && pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
                       (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
    // belongs to another user.
    if (alive) {
      continue;
    }
    if (::unlink(entry.path().c_str()) == 0) {
      ++removed;
    } else {
      Log::Warning("[FileStorage] " + ErrnoText("Could not remove the stale temporary file", entry.path().string()));
    }
  }
  return removed;
}

void FileStorage::SetSyncFunctionForTesting(SyncFunction function) {
  std::lock_guard lock(State().mutex);
  State().sync = function;
}

// The function returns the errno a step is to fail with, or 0 to let it run. Only WriteAll asks
// it; Move goes by the sync function alone.
void FileStorage::SetFaultFunctionForTesting(FaultFunction function) {
  std::lock_guard lock(State().mutex);
  State().fault = function;
}

}  // namespace Tovrek::Engine
