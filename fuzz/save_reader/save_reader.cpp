// Any save file: the game unscrambles and parses it, every saveable reads its section, and the
// save that follows succeeds and writes a file the game can read again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/io/FileStorage.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/SaveWorld.h"

using namespace Tovrek;
using Tovrek::Fuzz::Check;

namespace {

int NoSync(int) { return 0; }  // the disk's durability is not what is fuzzed here

// Every input is written, copied aside when damaged, saved over and read again; a folder in
// memory spares each of those its trip to the disk.
std::filesystem::path FolderPath() {
  std::error_code error;
  const std::filesystem::path root =
      std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return root / ("tessary-fuzz-save-" + std::to_string(::getpid()));
}

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(FolderPath(), error);
}

const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path path = FolderPath();
    std::filesystem::create_directories(path);
    std::atexit(&RemoveFolder);
    Engine::FileStorage::SetDataFolder(path.string());
    Engine::FileStorage::SetSyncFunctionForTesting(&NoSync);
    Engine::Log::SetEcho(false);
    return path.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  // Damaged copies of earlier inputs would pile up; each run starts from this one file alone.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove(entry.path());
  }
  const std::string path = SaveManager::SaveFilePath();
  Check(Engine::FileStorage::WriteAll(path, std::string_view(reinterpret_cast<const char*>(data), size)).ok);
  {
    Reliability::SaveWorld world;
    (void)world.currency->GetAmount("coins");
    world.Pause();
  }
  const SaveManager::FileRead read = SaveManager::ReadFile(path, SaveSettings::Instance().key);
  Check(read.state == SaveManager::FileState::Ok);
  for (const char* section : {"currency_manager", "sound_manager", "game", "mobile_ads_manager"}) {
    Check(read.root[section].IsObject());
  }
  return 0;
}
