/*
 * Runs whole-file reads and writes against a real scratch folder, then reads packaged assets from
 * the same folder. The failure tests share one pattern: store old text, make one condition fail
 * (the sync, the file size or the folder's permissions), write again, then check that the write
 * reports failure and the old text is still readable. The sync function, log echo, data folder and
 * packaged folder are static settings that outlive a test, so they are reset afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"

using namespace Tovrek::Engine;
namespace fs = std::filesystem;

namespace {

class FileStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    folder = scratch.String();
    target = folder + "/save.txt";
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT has left a test early, so the sync function and
    // folder permissions are restored here as well as in the tests that change them.
    FileStorage::SetSyncFunctionForTesting(nullptr);
    fs::permissions(folder, fs::perms::owner_all);
    Log::SetEcho(true);
  }
  // Only the target (and whatever the test made) may be left: never a temporary file.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  TempFolder scratch{"storage"};
  std::string folder;
  std::string target;
};

// Fails the POSIX way, returning -1 with the reason in errno.
int FailingSync(int) {
  errno = EIO;
  return -1;
}

}  // namespace

TEST_F(FileStorageTest, WriteThenReadGivesTheSameBytesAndReplacesTheOldFile) {
  // The length is explicit because building from the literal alone would stop at the zero byte: 5
  // + 1 + 16 = 22.
  const std::string first("first\0with a zero byte", 22);
  ASSERT_TRUE(FileStorage::WriteAll(target, first).ok);
  EXPECT_TRUE(FileStorage::Exists(target));
  EXPECT_EQ(FileStorage::ReadAll(target).text, first);

  ASSERT_TRUE(FileStorage::WriteAll(target, "second").ok);
  const FileText read = FileStorage::ReadAll(target);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.text, "second");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.txt"});
}

TEST_F(FileStorageTest, MissingFileIsAnErrorNamingThePath) {
  const FileText read = FileStorage::ReadAll(folder + "/nothing.txt");
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.error.find("nothing.txt"), std::string::npos) << read.error;
  EXPECT_FALSE(FileStorage::Exists(folder + "/nothing.txt"));
  EXPECT_FALSE(FileStorage::Exists(folder)) << "a folder is not a file";
}

TEST_F(FileStorageTest, FailedSyncIsAFailedWriteAndKeepsTheOldFile) {
  ASSERT_TRUE(FileStorage::WriteAll(target, "old progress").ok);
  // Installed only after the first write, which needs a working sync to leave an old file behind.
  FileStorage::SetSyncFunctionForTesting(&FailingSync);
  const FileResult result = FileStorage::WriteAll(target, "new progress");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("sync"), std::string::npos) << result.error;
  FileStorage::SetSyncFunctionForTesting(nullptr);
  EXPECT_EQ(FileStorage::ReadAll(target).text, "old progress");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.txt"});
}

TEST_F(FileStorageTest, FullDiskKeepsTheOldFile) {
  ASSERT_TRUE(FileStorage::WriteAll(target, "old").ok);
  // A file size limit fails the write the way a full disk does, even for root.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the limit raises SIGXFSZ, which by default kills the process; when ignored, the write
  // call returns an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops. The hard limit stays, so an unprivileged process may raise the soft
  // one again.
  rlimit tiny = saved;
  tiny.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  // 100000 bytes cannot fit under 16. The limit applies to the whole process, so it and the
  // handler are put back before any check runs.
  const FileResult result = FileStorage::WriteAll(target, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(FileStorage::ReadAll(target).text, "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.txt"});
}

TEST_F(FileStorageTest, ReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders; the full-disk and sync cases cover the failure";
  }
  ASSERT_TRUE(FileStorage::WriteAll(target, "old").ok);
  // Without the write bit, entries can be neither created nor renamed in the folder, while
  // existing files can still be looked up.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(FileStorage::WriteAll(target, "new").ok);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(FileStorage::ReadAll(target).text, "old");
}

TEST_F(FileStorageTest, WriteIntoAMissingFolderFails) {
  // WriteAll does not create parent folders, unlike SetDataFolder below.
  EXPECT_FALSE(FileStorage::WriteAll(folder + "/no/such/save.txt", "x").ok);
}

TEST_F(FileStorageTest, DataFolderIsTheOneTheLauncherSetWithoutTrailingSlash) {
  FileStorage::SetDataFolder(folder + "/data/");
  EXPECT_EQ(FileStorage::DataFolder(), folder + "/data");
  EXPECT_TRUE(fs::is_directory(folder + "/data")) << "the launcher's folder is created when missing";
  FileStorage::SetDataFolder("");
}

TEST_F(FileStorageTest, PackagedDataReadsListsAndNamesMissingAssets) {
  fs::create_directories(folder + "/settings");
  ASSERT_TRUE(FileStorage::WriteAll(folder + "/settings/b.json", "{}").ok);
  // Written after b.json, so the sorted list expected below cannot come from creation order.
  ASSERT_TRUE(FileStorage::WriteAll(folder + "/settings/a.json", "[1]").ok);
  // A subfolder must not show up in List.
  fs::create_directories(folder + "/settings/sub");
  PackagedData::SetFolder(folder);

  EXPECT_TRUE(PackagedData::Exists("settings/a.json"));
  EXPECT_EQ(PackagedData::ReadText("settings/a.json").text, "[1]");
  EXPECT_EQ(PackagedData::List("settings"), (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_TRUE(PackagedData::List("nowhere").empty());

  const FileText missing = PackagedData::ReadText("settings/c.json");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find(folder + "/settings/c.json"), std::string::npos) << missing.error;
  PackagedData::SetFolder("");
}
