#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tovrek::Engine {

// The outcome of a file operation: ok, or the reason it failed (for the log).
struct FileResult {
  bool ok = false;
  std::string error;

  explicit operator bool() const { return ok; }
  static FileResult Success() { return {true, {}}; }
  static FileResult Failure(std::string why) { return {false, std::move(why)}; }
};

// A whole file read into memory, or the reason it could not be read.
struct FileText {
  bool ok = false;
  std::string text;
  std::string error;
  bool tooLarge = false;  // the file is bigger than the reader's limit; nothing was read

  explicit operator bool() const { return ok; }
};

// The application's private data folder, where the player's state lives. The launcher sets the
// folder (--data-dir); otherwise it is the platform's preference folder for the game.
// Writes replace a file durably: the new text goes to a sibling temporary file that is flushed to
// the disk before it is renamed over the target, so a crash, a full disk or a failed write leaves
// either the old file or the new one, never half of either.
class FileStorage {
public:
  // Sets the folder (created when missing). An empty path goes back to the platform default.
  static void SetDataFolder(std::string path);
  // The folder without a trailing separator.
  static std::string DataFolder();

  static bool Exists(const std::string& path);
  static FileText ReadAll(const std::string& path);
  // Reads nothing from a file larger than maxBytes (tooLarge is set): a file that size cannot be
  // what it claims to be, and reading it whole could take all the memory there is.
  static FileText ReadAll(const std::string& path, std::uintmax_t maxBytes);
  static FileResult WriteAll(const std::string& path, std::string_view text);
  // A plain copy, itself written durably; the source is left alone.
  static FileResult Copy(const std::string& from, const std::string& to);
  // Renames a file within its folder and makes the rename durable.
  static FileResult Move(const std::string& from, const std::string& to);

  // A link at `path` is followed when it ends inside `folder`: `resolved` receives the file that
  // writes go to (the path itself when it is no link). A link that leads anywhere else fails,
  // so that nothing outside the folder is ever read or replaced through it.
  static FileResult ResolveInside(const std::string& path, const std::string& folder, std::string& resolved);

  // Removes the temporary files that writes of `path` left behind when their process died (a
  // kill or a power cut between creating one and renaming it). Files of a process that is still
  // alive are left alone, since it may be writing one at this very moment. Returns how many went.
  static int RemoveStaleTemporaryFiles(const std::string& path);

  // Lets tests make the flush to disk fail, as a full or failing disk would. Null restores fsync.
  using SyncFunction = int (*)(int fileDescriptor);
  static void SetSyncFunctionForTesting(SyncFunction function);
  // Lets tests fail any one step of a write, as a full disk or a read-only folder would: the
  // function is asked before each step and returns 0 to let it run, or the errno it fails with.
  enum class WriteStep { Create, Write, Flush, Sync, Close, Rename, SyncFolder };
  using FaultFunction = int (*)(WriteStep step);
  static void SetFaultFunctionForTesting(FaultFunction function);
};

}  // namespace Tovrek::Engine
