#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameRoutine.h"
#include "engine/Handle.h"
#include "engine/io/FileLock.h"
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
// Besides the pause and the quit, the file is written at the end of every frame in which a
// saveable said that something the player owns or has done changed (RequestSave), and at most
// once a second for piece moves (RequestSaveSoon), so a crash or a power cut loses no more than
// the last second of dragging. The write stays on the main thread at the end of the frame: the
// text is small, the frame has already been drawn, and what is on disk when the next frame
// starts is exactly what the player has seen.
// One run at a time saves into a data folder: the first takes an advisory lock on the folder
// and a second copy of the game plays without saving, telling the player why.
class SaveManager : public Engine::ComponentOf<SaveManager, SingletonComponent<SaveManager>> {
public:
  // The scrambling key; authored, defaulting to the save settings' key.
  int key = SaveSettings::Instance().key;

  // Piece moves are written at most this often (game seconds, unscaled).
  static constexpr double SoonSeconds = 1.0;
  // No save comes near this size: 10 000 unfinished levels (the game has 420) of 18 placed and
  // hinted pieces each take 8.2 MB on disk. A bigger file is damage, or not the game's, and is
  // moved aside unread: reading it whole could take all the memory there is.
  static constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

  static std::string SaveFilePath();

  // What a saveable says when something the player owns or has done changed: the file is
  // written at the end of this frame.
  static void RequestSave();
  // The same for piece moves: written at the end of a frame, at most once every SoonSeconds.
  static void RequestSaveSoon();

  // Why this run cannot save the player's progress, or empty while it can. Set at the first
  // failure (an unwritable folder, another copy of the game, a link out of the data folder);
  // the game tells the player once.
  const std::string& SaveProblem() const { return saveProblem; }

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
    bool tooLarge = false;  // Unreadable because it is bigger than MaxFileBytes; nothing was read
  };
  static FileRead ReadFile(const std::string& path, int key);
  static std::string BuildFileText(const SaveMap& sections, int key);
  // The same into the caller's buffers (the unscrambled JSON and the file's text), reused from one
  // save to the next.
  static void BuildFileText(const SaveMap& sections, int key, std::string& json, std::string& text);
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
  // Once per run, before the first read or write: the lock, where the file really is, and the
  // temporary files a dead run left behind.
  void PrepareFolder();
  void ReportProblem(const std::string& reason);
  Engine::FrameRoutine WriteWhenDue();
  bool IsLive(const Registered& entry) const { return !entry.isObject || entry.object.Get() != nullptr; }

  std::vector<Registered> saveables;
  std::optional<Engine::JsonNode> loadedSave;
  bool isInstance = false;
  std::string lastDamagedText;   // a damaged file is copied aside once, not on every request
  bool damagedCopyKept = false;  // of the file as it was read: one copy, however many sections are bad

  bool folderPrepared = false;
  bool savingRefused = false;  // another copy saves here, or save.txt leads out of the folder
  std::string filePath;        // where the file is read and written (a link's target)
  std::string saveProblem;
  Engine::FileLock folderLock;
  std::string jsonText;  // the last save's text, unscrambled and as written: their room is reused
  std::string fileText;

  bool saveDue = false;
  bool soonSaveDue = false;
  double lastSaveTime = -1e9;
};

}  // namespace Tovrek
