#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/io/Json.h"
#include "services/ISaveable.h"
#include "services/SaveSettings.h"
#include "services/SingletonComponent.h"

namespace Tovrek {

// Keeps all of the player's state in one file, save.txt in the private data folder: one JSON
// object with a section per saveable, scrambled with the save key. The file is read once, on the
// first section request, and written whole when the application pauses and when the save
// manager goes (at quit).
// A write replaces the file atomically, so a crash or a failed write leaves the previous file.
// A file that cannot be read, unscrambled or parsed is treated as missing, after it has been
// copied aside as save.txt.damaged-<time>, so the next save never destroys the only copy of a
// player's progress.
class SaveManager : public Engine::ComponentOf<SaveManager, SingletonComponent<SaveManager>> {
public:
  // The scrambling key; authored, defaulting to the save settings' key.
  int key = SaveSettings::Instance().key;

  static std::string SaveFilePath();

  void Register(ISaveable& saveable);
  std::vector<ISaveable*> Saveables() const;
  // The saveable's section as read from the file, or none (no file, damaged file, no section).
  std::optional<Engine::JsonNode> LoadSave(const ISaveable& saveable);
  std::optional<Engine::JsonNode> LoadSave(const std::string& saveId);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // The layers of the file, shared with the tessary-save tool.
  enum class FileState { Missing, Empty, Unreadable, NotJson, NotObject, Ok };
  struct FileRead {
    FileState state = FileState::Missing;
    std::string text;  // the unscrambled JSON text (when the file could be read)
    Engine::JsonNode root;
    std::string error;
  };
  static FileRead ReadFile(const std::string& path, int key);
  static std::string BuildFileText(const SaveMap& sections, int key);
  // Copies a damaged file aside next to it; returns the copy's path, or empty when that failed.
  static std::string KeepDamagedCopy(const std::string& path);

private:
  struct Registered {
    ISaveable* saveable = nullptr;
    Engine::Handle<Engine::Object> object;  // set when the saveable is a scene component
    bool isObject = false;
  };

  bool TryLoadSave(std::optional<Engine::JsonNode>& out);
  void Save();
  bool IsLive(const Registered& entry) const { return !entry.isObject || entry.object.Get() != nullptr; }

  std::vector<Registered> saveables;
  std::optional<Engine::JsonNode> loadedSave;
  bool isInstance = false;
  std::string lastDamagedText;  // a damaged file is copied aside once, not on every request
};

}  // namespace Tovrek
