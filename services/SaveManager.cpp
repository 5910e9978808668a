#include "services/SaveManager.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "services/SaveWriter.h"
#include "services/Utilities.h"

namespace Tovrek {
namespace {

std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

const char* Describe(SaveManager::FileState state) {
  switch (state) {
    case SaveManager::FileState::Unreadable:
      return "it could not be read";
    case SaveManager::FileState::NotJson:
      return "it is not a save file written with this key";
    case SaveManager::FileState::NotObject:
      return "its sections are not an object";
    case SaveManager::FileState::Empty:
      return "it is empty";
    default:
      return "it is damaged";
  }
}

}  // namespace

std::string SaveManager::SaveFilePath() { return Engine::FileStorage::DataFolder() + "/save.txt"; }

void SaveManager::RequestSave() {
  if (Exists()) {
    Instance()->saveDue = true;
  }
}

void SaveManager::RequestSaveSoon() {
  if (Exists()) {
    Instance()->soonSaveDue = true;
  }
}

void SaveManager::Register(ISaveable& saveable) {
  Registered entry;
  entry.saveable = &saveable;
  if (auto* object = dynamic_cast<Engine::Object*>(&saveable)) {
    entry.object = object;
    entry.isObject = true;
  }
  saveables.push_back(entry);
}

std::vector<ISaveable*> SaveManager::Saveables() const {
  std::vector<ISaveable*> live;
  for (const auto& entry : saveables) {
    if (IsLive(entry)) {
      live.push_back(entry.saveable);
    }
  }
  return live;
}

std::optional<Engine::JsonNode> SaveManager::LoadSave(const ISaveable& saveable) { return LoadSave(saveable.SaveId()); }

std::optional<Engine::JsonNode> SaveManager::LoadSave(const std::string& saveId) {
  if (!loadedSave && !TryLoadSave(loadedSave)) {
    return std::nullopt;
  }
  if (!loadedSave->Has(saveId)) {
    return std::nullopt;
  }
  Engine::JsonNode section = (*loadedSave)[saveId];
  if (!section.IsObject()) {
    // Every section is written as an object; anything else is damage, and its owner is better off
    // with its defaults than with a value it cannot read.
    if (lastDamagedText != "section:" + saveId) {
      lastDamagedText = "section:" + saveId;
      // Every bad section is reported, but the file they share is copied aside once.
      const std::string copy = damagedCopyKept ? std::string() : KeepDamagedCopy(filePath);
      damagedCopyKept = damagedCopyKept || !copy.empty();
      Engine::Log::Error("[SaveManager] LoadSave | The section " + saveId +
                         " of the save file is not an object; it starts from its defaults" +
                         (copy.empty() ? std::string() : ", the file was kept as " + copy));
    }
    return std::nullopt;
  }
  return section;
}

SaveManager::FileRead SaveManager::ReadFile(const std::string& path, int key) {
  FileRead read;
  if (!Engine::FileStorage::Exists(path)) {
    read.state = FileState::Missing;
    return read;
  }
  const Engine::FileText raw = Engine::FileStorage::ReadAll(path, MaxFileBytes);
  if (!raw.ok) {
    read.state = FileState::Unreadable;
    read.error = raw.error;
    read.tooLarge = raw.tooLarge;
    return read;
  }
  if (raw.text.empty()) {
    read.state = FileState::Empty;
    return read;
  }
  read.text = Utilities::EncryptDecrypt(raw.text, key);
  Engine::JsonParseResult parsed = Engine::JsonNode::Parse(read.text);
  if (!parsed.ok) {
    read.state = FileState::NotJson;
    read.error = parsed.error;
    return read;
  }
  if (!parsed.root.IsObject()) {
    read.state = FileState::NotObject;
    read.error = "the root is not an object";
    return read;
  }
  read.state = FileState::Ok;
  read.root = parsed.root;
  return read;
}

std::string SaveManager::BuildFileText(const SaveMap& sections, int key) {
  std::string json;
  std::string text;
  BuildFileText(sections, key, json, text);
  return text;
}

void SaveManager::BuildFileText(const SaveMap& sections, int key, std::string& json, std::string& text) {
  // The buffers are the last save's: a file grows little from one save to the next, so room for
  // the last one and a bit more keeps the text from being copied as it grows.
  const std::size_t expected = json.size() + json.size() / 8 + 4096;
  json.clear();
  json.reserve(expected);
  SaveWriter(json).Write(sections);
  Utilities::EncryptDecrypt(json, key, text);
}

namespace {

std::string DamagedCopyPath(const std::string& path) {
  const std::string base = path + ".damaged-" + Timestamp();
  std::string copy = base;
  for (int n = 1; Engine::FileStorage::Exists(copy) && n < 1000; ++n) {
    copy = base + "-" + std::to_string(n);
  }
  return copy;
}

std::string MoveDamagedFileAside(const std::string& path) {
  const std::string copy = DamagedCopyPath(path);
  const Engine::FileResult result = Engine::FileStorage::Move(path, copy);
  if (!result.ok) {
    Engine::Log::Error("[SaveManager] Could not move the damaged save file aside: " + result.error);
    return {};
  }
  return copy;
}

}  // namespace

std::string SaveManager::KeepDamagedCopy(const std::string& path) {
  const std::string copy = DamagedCopyPath(path);
  const Engine::FileResult result = Engine::FileStorage::Copy(path, copy);
  if (!result.ok) {
    Engine::Log::Error("[SaveManager] Could not keep a copy of the damaged save file: " + result.error);
    return {};
  }
  return copy;
}

bool SaveManager::TryLoadSave(std::optional<Engine::JsonNode>& out) {
  out.reset();
  PrepareFolder();
  if (filePath.empty()) {
    return false;  // save.txt leads out of the data folder: nothing there is the game's to read
  }
  const std::string path = filePath;
  FileRead read = ReadFile(path, key);
  switch (read.state) {
    case FileState::Missing:
      return false;
    case FileState::Empty:  // like no file, but kept aside: an empty file is what a lost write leaves
      break;
    case FileState::Ok:
      out = read.root;
      return true;
    case FileState::Unreadable:
    case FileState::NotJson:
    case FileState::NotObject:
      break;
  }
  // Every saveable asks in turn; the same damaged file is reported and copied only once.
  const std::string fingerprint = read.state == FileState::Unreadable ? "unreadable"
                                  : read.state == FileState::Empty    ? "empty"
                                                                      : read.text;
  if (fingerprint != lastDamagedText) {
    lastDamagedText = fingerprint;
    damagedCopyKept = true;
    // A file too big to read is too big to copy as well: it is moved aside whole instead.
    const std::string copy = read.tooLarge ? MoveDamagedFileAside(path) : KeepDamagedCopy(path);
    Engine::Log::Error("[SaveManager] LoadSave | The save file is treated as missing because " +
                       std::string(Describe(read.state)) + (read.error.empty() ? "" : " (" + read.error + ")") +
                       (copy.empty() ? std::string() : "; the damaged file was kept as " + copy));
  }
  return false;
}

void SaveManager::PrepareFolder() {
  if (folderPrepared) {
    return;
  }
  folderPrepared = true;
  const std::string folder = Engine::FileStorage::DataFolder();
  const std::string nominal = SaveFilePath();
  const Engine::FileResult resolved = Engine::FileStorage::ResolveInside(nominal, folder, filePath);
  if (!resolved.ok) {
    filePath.clear();
    savingRefused = true;
    Engine::Log::Error("[SaveManager] The save file is neither read nor written: " + resolved.error);
    ReportProblem(resolved.error);
    return;
  }
  std::string why;
  switch (folderLock.TryAcquire(folder, why)) {
    case Engine::FileLock::Outcome::Acquired:
      if (const int removed = Engine::FileStorage::RemoveStaleTemporaryFiles(filePath); removed > 0) {
        Engine::Log::Info("[SaveManager] Removed " + std::to_string(removed) +
                          " temporary files that a run which ended without finishing its save left behind");
      }
      break;
    case Engine::FileLock::Outcome::HeldElsewhere:
      // Two runs writing one file in turn would each drop what the other earned.
      savingRefused = true;
      Engine::Log::Error("[SaveManager] Another copy of the game is using the data folder " + folder +
                         "; this one will not save");
      ReportProblem("another copy of the game is using its data folder");
      break;
    case Engine::FileLock::Outcome::Failed:
      // Most likely a folder that cannot be written; the saves themselves will say so.
      Engine::Log::Warning("[SaveManager] " + why);
      break;
  }
}

void SaveManager::ReportProblem(const std::string& reason) {
  if (saveProblem.empty()) {
    saveProblem = reason;
  }
}

Engine::FrameRoutine SaveManager::WriteWhenDue() {
  while (true) {
    co_await Engine::EndOfFrame{};
    const bool soonDue = soonSaveDue && Engine::Time::RealTime() - lastSaveTime >= SoonSeconds;
    if (saveDue || soonDue) {
      Save();
    }
  }
}

void SaveManager::Save() {
  if (!isInstance) {
    return;  // a second save manager has no saveables and must not overwrite the player's file
  }
  saveDue = false;
  soonSaveDue = false;
  lastSaveTime = Engine::Time::RealTime();
  PrepareFolder();
  if (savingRefused) {
    return;
  }
  SaveMap sections;
  for (const auto& entry : saveables) {
    if (!IsLive(entry)) {
      continue;
    }
    const std::string id = entry.saveable->SaveId();
    if (sections.Contains(id)) {
      Engine::Log::Error("[SaveManager] Save | Two saveables have the save id " + id + "; only the first is saved");
      continue;
    }
    try {
      sections.Add(id, entry.saveable->Save());
    } catch (const std::exception& exception) {
      // A file without this section would lose it for good; the previous file is the better copy.
      Engine::Log::Error("[SaveManager] Save | The section " + id + " could not be saved (" + exception.what() +
                         "), the save file was not written");
      return;
    }
  }
  try {
    BuildFileText(sections, key, jsonText, fileText);
  } catch (const std::exception& exception) {
    // A list written as it is produced fails here, not above.
    Engine::Log::Error(std::string("[SaveManager] Save | The save text could not be built (") + exception.what() +
                       "), the save file was not written");
    return;
  }
  const Engine::FileResult result = Engine::FileStorage::WriteAll(filePath, fileText);
  if (!result.ok) {
    Engine::Log::Error("[SaveManager] Save | Could not write the save file, the previous one is kept: " + result.error);
    ReportProblem(result.error);
  }
}

void SaveManager::Awake() { isInstance = SetInstance(); }

void SaveManager::Start() {
  Engine::Log::Info("Save file path: " + SaveFilePath());
  if (isInstance) {
    StartRoutine(WriteWhenDue());
  }
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) {
    Save();
  }
}

void SaveManager::OnDestroy() {
  Save();
  folderLock.Release();
}

}  // namespace Tovrek
