#include "puzzle/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/solver/PiecePlacement.h"
#include "services/GameEventManager.h"
#include "services/SaveManager.h"
#include "services/Utilities.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

namespace {

// Marks come from the save file, which may hold anything; counting must not overflow on them.
int ClampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (value < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

}  // namespace

// ---- Start-up

void GameManager::Awake() {
  SingletonComponent<GameManager>::Awake();
  SaveManager* saveManager = SaveManager::Instance();
  if (saveManager != nullptr) {
    saveManager->Register(*this);
  }
  unlockedPacks.clear();
  packLastCompletedLevel.clear();
  levelSaveDatas.clear();
  guidesShown.clear();
  if (!LoadSave()) {
    numLevelsTillAd = numLevelsBetweenAds;
    lastAdTimestamp = services.now();
  }
}

void GameManager::Update() {
  // The time a level took counts only while its board is on screen with nothing over it: not on
  // the level list, not behind a popup, not after it is done. A paused game runs no updates.
  if (activeLevelSaveData != nullptr && !activeLevelDone && ScreenManager::Exists() &&
      ScreenManager::Instance()->CurrentScreenId() == GameScreenId &&
      (!PopupManager::Exists() || PopupManager::Instance()->ActivePopups().empty())) {
    activeLevelSaveData->playSeconds += static_cast<double>(Engine::Time::DeltaTime());
  }
  // A developer aid: S saves the whole screen next to the save file.
  if (Engine::Device::KeyWentDown("s")) {
    const auto milliseconds = static_cast<long long>(std::trunc(Utilities::SystemTimeInMilliseconds()));
    Engine::Device::RequestScreenshot(Engine::FileStorage::DataFolder() + "/" + std::to_string(milliseconds) + ".png");
  }
}

// ---- Progress, locks and unlocks

int GameManager::LastCompletedLevel(const std::string& packId) const {
  const auto entry = packLastCompletedLevel.find(packId);
  return entry == packLastCompletedLevel.end() ? -1 : entry->second;
}

bool GameManager::IsLevelCompleted(const LevelData& level) const {
  const auto entry = packLastCompletedLevel.find(level.PackId());
  return entry != packLastCompletedLevel.end() && level.LevelIndex() <= entry->second;
}

bool GameManager::IsLevelLocked(const LevelData& level) const {
  if (unlockAllLevels) {
    return false;
  }
  if (level.LevelIndex() < 1) {
    return false;  // the first level of every pack is always open
  }
  const auto entry = packLastCompletedLevel.find(level.PackId());
  if (entry == packLastCompletedLevel.end()) {
    return true;
  }
  return static_cast<std::int64_t>(level.LevelIndex()) > static_cast<std::int64_t>(entry->second) + 1;
}

bool GameManager::IsPackLocked(const PackInfo& pack) const {
  if (unlockAllPacks) {
    return false;
  }
  if (pack.unlockType == PackUnlockType::Coins) {
    return unlockedPacks.count(pack.packId) == 0;
  }
  return false;
}

bool GameManager::TryUnlockPackWithCoins(const PackInfo& pack) {
  if (!services.trySpend(CoinsCurrencyId, pack.unlockCoinsAmount)) {
    return false;
  }
  unlockedPacks.insert(pack.packId);
  SaveManager::RequestSave();
  return true;
}

int GameManager::GetNumCompletedLevels(const PackInfo& pack) const {
  const auto entry = packLastCompletedLevel.find(pack.packId);
  if (entry == packLastCompletedLevel.end()) {
    return 0;
  }
  // A mark from an older build may point past the end of a pack that has since shrunk, or below
  // -1 in a damaged file; the count shown to the player stays within the pack either way.
  const std::int64_t count = static_cast<std::int64_t>(entry->second) + 1;
  const auto levels = static_cast<std::int64_t>(pack.levelFiles.size());
  return ClampToInt(count < 0 ? 0 : (count > levels ? levels : count));
}

int GameManager::NextLevelIndex(const std::string& packId) const {
  return ClampToInt(static_cast<std::int64_t>(LastCompletedLevel(packId)) + 1);
}

float GameManager::GetPackProgress(const PackInfo& pack) const {
  if (pack.levelFiles.empty()) {
    return 0.0f;
  }
  return static_cast<float>(GetNumCompletedLevels(pack)) / static_cast<float>(pack.levelFiles.size());
}

void GameManager::SetLevelComplete(const LevelData& level) {
  const int last = LastCompletedLevel(level.PackId());
  if (level.LevelIndex() <= last) {
    return;
  }
  packLastCompletedLevel[level.PackId()] = level.LevelIndex();
}

// ---- Level play

std::shared_ptr<LevelSaveData> GameManager::GetLevelSaveData(LevelData& level) {
  const auto entry = levelSaveDatas.find(level.Id());
  if (entry != levelSaveDatas.end()) {
    if (entry->second->timestamp == level.Timestamp()) {
      std::shared_ptr<LevelSaveData> state = entry->second;
      MendLevelSaveData(*state, level);
      return state;
    }
    // The level file changed since the state was made: its placements mean nothing any more.
    levelSaveDatas.erase(entry);
  }
  return CreateLevelSaveData(level);
}

std::shared_ptr<LevelSaveData> GameManager::CreateLevelSaveData(LevelData& level) {
  auto state = std::make_shared<LevelSaveData>(level);
  levelSaveDatas[level.Id()] = state;
  return state;
}

// A state that matches its level's timestamp was written by the game for that level, so in a
// healthy file this changes nothing. A damaged file can still hold too few or too many positions,
// cells outside the grid or hints for pieces that do not exist; the board and the level flow index
// by piece and by cell, so every such entry is put right here, once, before anything reads it.
void GameManager::MendLevelSaveData(LevelSaveData& state, LevelData& level) const {
  const std::string tag = "[GameManager] StartLevel | Level " + level.Id() + ": ";
  const std::vector<LevelData::Shape>& shapes = level.Shapes();
  if (state.placedCellPositions.size() != shapes.size()) {
    Engine::Log::Warning(tag + "the saved state has " + std::to_string(state.placedCellPositions.size()) +
                         " positions for " + std::to_string(shapes.size()) +
                         " pieces; missing pieces start in the tray, extra positions are dropped");
    state.placedCellPositions.resize(shapes.size());
  }
  const auto& grid = level.GridCellTypes();
  for (std::size_t i = 0; i < state.placedCellPositions.size(); ++i) {
    std::optional<CellPos>& cell = state.placedCellPositions[i];
    if (!cell) {
      continue;
    }
    const bool onGrid =
        cell->y >= 0 && cell->x >= 0 && static_cast<std::size_t>(cell->y) < grid.size() &&
        static_cast<std::size_t>(cell->x) < grid[static_cast<std::size_t>(cell->y)].size() &&
        grid[static_cast<std::size_t>(cell->y)][static_cast<std::size_t>(cell->x)] == LevelData::CellType::Normal;
    if (!onGrid) {
      Engine::Log::Warning(tag + "piece " + std::to_string(i) + " was saved on " + cell->ToString() +
                           ", which is not an open cell of the grid; it goes back to the tray");
      cell.reset();
    }
  }
  std::vector<int> hints;
  for (const int index : state.hintsPlaced) {
    if (index < 0 || static_cast<std::size_t>(index) >= shapes.size()) {
      Engine::Log::Warning(tag + "a hint for piece " + std::to_string(index) + " is skipped, the level has " +
                           std::to_string(shapes.size()) + " pieces");
    } else if (std::find(hints.begin(), hints.end(), index) != hints.end()) {
      Engine::Log::Warning(tag + "the hint for piece " + std::to_string(index) + " is saved twice, once is kept");
    } else {
      hints.push_back(index);
    }
  }
  state.hintsPlaced = std::move(hints);
  MendUndoSteps(state, shapes.size(), tag);
  state.TakeIntoPlay();
}

void GameManager::StartLevel(PackInfo& pack, LevelData& level) {
  // The board lays out whatever it is given; a level without a grid must never reach it. The
  // level list explains a broken level instead of starting it, so this is the last guard.
  if (!level.TryParse()) {
    Engine::Log::Error("[GameManager] StartLevel | Level " + level.Id() + " cannot be played: " + level.ParseError());
    return;
  }
  activePackInfo = &pack;
  activeLevelData = &level;
  activeLevelSaveData = GetLevelSaveData(level);
  activeTwinGroups = TwinGroups(level);
  activeLevelDone = false;
  SendEvent(GameEventManager::LevelStartedEventId);
  services.showScreen(GameScreenId);
  PaceInterstitialAd();
}

void GameManager::PaceInterstitialAd() {
  if (numLevelsTillAd > std::numeric_limits<int>::min()) {
    --numLevelsTillAd;
  }
  if (numLevelsTillAd > 0) {
    return;
  }
  const double minMilliseconds = static_cast<double>(static_cast<std::int64_t>(minTimeBetweenAds) * 1000);
  if (services.now() - lastAdTimestamp < minMilliseconds) {
    return;
  }
  if (services.showInterstitialAd()) {
    numLevelsTillAd = numLevelsBetweenAds;
    lastAdTimestamp = services.now();
  }
}

void GameManager::NextLevel() {
  if (activeLevelData == nullptr || activePackInfo == nullptr) {
    return;
  }
  const std::int64_t next = static_cast<std::int64_t>(activeLevelData->LevelIndex()) + 1;
  const auto& levels = activePackInfo->LevelDatas();
  if (next < 0 || next >= static_cast<std::int64_t>(levels.size())) {
    return;
  }
  // Keep the list alive through StartLevel: the pack owns it for the run, but the reference must
  // not depend on that.
  std::shared_ptr<LevelData> level = levels[static_cast<std::size_t>(next)];
  if (!level->TryParse()) {
    // Back to the list, where the broken level shows as one and a tap on it says why.
    Engine::Log::Warning("[GameManager] NextLevel | Level " + level->Id() + " is broken, back to the level list");
    services.backScreen();
    return;
  }
  StartLevel(*activePackInfo, *level);
}

void GameManager::SetShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> cell) {
  if (activeLevelData == nullptr || activeLevelSaveData == nullptr) {
    Engine::Log::Error("[GameManager] SetShapePlaced | Level data is null");
    return;
  }
  auto& positions = activeLevelSaveData->placedCellPositions;
  if (shape.index < 0 || static_cast<std::size_t>(shape.index) >= positions.size()) {
    Engine::Log::Warning("[GameManager] SetShapePlaced | Piece " + std::to_string(shape.index) +
                         " is not a piece of level " + activeLevelData->Id() + ", the drop is ignored");
    return;
  }
  SaveManager::RequestSaveSoon();
  const std::optional<CellPos> before = positions[static_cast<std::size_t>(shape.index)];
  // A piece put back where it was picked up is no move at all.
  if (recordingUndoSteps && before != cell) {
    auto& steps = activeLevelSaveData->undoSteps;
    steps.push_back({shape.index, before, cell});
    if (steps.size() > LevelSaveData::MaxUndoSteps) {
      steps.erase(steps.begin());
    }
  }
  if (cell) {
    positions[static_cast<std::size_t>(shape.index)] = cell->Copy();
    if (CheckActiveLevelCompleted()) {
      ActiveLevelComplete();
    }
  } else {
    positions[static_cast<std::size_t>(shape.index)].reset();
  }
}

bool GameManager::CheckActiveLevelCompleted() const {
  // Coverage, not a count of placed pieces: a state from a damaged save can have every piece
  // "placed" with two of them on one cell and other cells bare.
  LevelData& level = *activeLevelData;
  const auto& grid = level.GridCellTypes();
  std::vector<std::vector<bool>> covered(grid.size());
  for (std::size_t y = 0; y < grid.size(); ++y) {
    covered[y].resize(grid[y].size());
  }
  const auto& positions = activeLevelSaveData->placedCellPositions;
  const auto& shapes = level.Shapes();
  for (std::size_t i = 0; i < positions.size() && i < shapes.size(); ++i) {
    if (!positions[i]) {
      continue;
    }
    const LevelData::Shape& shape = shapes[i];
    if (!PiecePlacement::AnchorMayLandOn(level, shape, *positions[i])) {
      return false;
    }
    const auto cells = PiecePlacement::MapShape(level, shape, shape.Anchor(), *positions[i]);
    if (!cells) {
      return false;
    }
    for (const CellPos& cell : *cells) {
      const auto x = static_cast<std::size_t>(cell.x);
      const auto y = static_cast<std::size_t>(cell.y);
      if (y >= grid.size() || x >= grid[y].size() || grid[y][x] != LevelData::CellType::Normal || covered[y][x]) {
        return false;
      }
      covered[y][x] = true;
    }
  }
  for (std::size_t y = 0; y < grid.size(); ++y) {
    for (std::size_t x = 0; x < grid[y].size(); ++x) {
      if (grid[y][x] == LevelData::CellType::Normal && !covered[y][x]) {
        return false;
      }
    }
  }
  return true;
}

void GameManager::ActiveLevelComplete() {
  LevelData& level = *activeLevelData;
  activeLevelDone = true;
  if (IsDailyLevelActive()) {
    // Every day's puzzle is "daily_0": a best time across different levels would mean nothing.
    statistics.AddPlayTime(activeLevelSaveData->playSeconds);
    DailyLevelComplete();
    return;
  }
  statistics.RecordLevel(level.Id(), activeLevelSaveData->playSeconds, !activeLevelSaveData->hintsPlaced.empty());
  const int last = LastCompletedLevel(level.PackId());
  const int index = level.LevelIndex();
  const int number = ClampToInt(static_cast<std::int64_t>(index) + 1);
  const bool isFirstCompletion = last < index;
  const bool giftAwarded = isFirstCompletion && numLevelsForGift != 0 && number % numLevelsForGift == 0;
  if (giftAwarded) {
    services.give(CoinsCurrencyId, numCoinsPerGift);
  }
  SetLevelComplete(level);
  levelSaveDatas.erase(level.Id());
  SaveManager::RequestSave();

  const bool isLastLevel =
      activePackInfo != nullptr &&
      static_cast<std::int64_t>(index) == static_cast<std::int64_t>(activePackInfo->LevelDatas().size()) - 1;
  const std::vector<std::any> data{
      isLastLevel, isFirstCompletion, giftAwarded,     ClampToInt(static_cast<std::int64_t>(last) + 1),
      number,      numLevelsForGift,  numCoinsPerGift,
  };
  services.playSound(LevelCompletedSoundId);
  if (levelCompletePopupDelay > 0) {
    // The board celebrates first; the popup follows once the pause is over.
    levelCompletePopupPending = true;
    pendingPopupData = data;
    StartRoutine(ShowLevelCompletePopupLater(levelCompletePopupDelay, data));
  } else {
    ShowLevelCompletePopup(data);
  }
  SendEvent(GameEventManager::ActiveLevelCompletedEventId);
}

void GameManager::ShowLevelCompletePopup(const std::vector<std::any>& data) {
  levelCompletePopupPending = false;
  pendingPopupData.clear();
  services.showPopup(LevelCompletePopupId, data, [this](bool cancelled, const std::vector<std::any>& outData) {
    OnLevelCompletePopupClosed(cancelled, outData);
  });
}

Engine::FrameRoutine GameManager::ShowLevelCompletePopupLater(float seconds, std::vector<std::any> data) {
  co_await Engine::WaitForSeconds{seconds};
  ShowLevelCompletePopup(data);
}

void GameManager::DailyLevelComplete() {
  LevelData& level = *activeLevelData;
  const bool firstToday = statistics.RecordDailySolved(dailyPackDay);
  if (firstToday) {
    services.give(CoinsCurrencyId, dailyCoinReward);
  }
  levelSaveDatas.erase(level.Id());
  SaveManager::RequestSave();
  // The popup's gift box pays the day's coins: one level, a gift every level, on the first solve.
  const std::vector<std::any> data{true, firstToday, firstToday, 0, 1, 1, dailyCoinReward};
  services.playSound(LevelCompletedSoundId);
  services.showPopup(LevelCompletePopupId, data, [this](bool cancelled, const std::vector<std::any>& outData) {
    OnLevelCompletePopupClosed(cancelled, outData);
  });
  SendEvent(GameEventManager::ActiveLevelCompletedEventId);
}

PackInfo* GameManager::DailyLevelFor(int day) {
  if (dailyPack != nullptr && dailyPackDay == day) {
    return dailyPack.get();
  }
  if (IsDailyLevelActive()) {
    // The day turned while its puzzle is on the board: that one is finished first.
    return dailyPack.get();
  }
  const PuzzleGenerator::Result made = DailyPuzzle::Generate(day);
  if (!made.ok) {
    Engine::Log::Error("[GameManager] DailyLevelFor | The puzzle of " + DailyPuzzle::DateText(day) +
                       " could not be made: " + made.error);
    return nullptr;
  }
  auto pack = std::make_shared<PackInfo>();
  pack->packId = DailyPuzzle::PackId;
  pack->packName = DailyPuzzle::DateText(day);
  pack->levelFiles.push_back(TextAsset::FromText("daily/" + DailyPuzzle::DateText(day), made.text));
  dailyPack = std::move(pack);
  dailyPackDay = day;
  return dailyPack.get();
}

LevelData* GameManager::DailyLevel() const {
  if (dailyPack == nullptr || dailyPack->LevelDatas().empty()) {
    return nullptr;
  }
  return dailyPack->LevelDatas().front().get();
}

bool GameManager::TryStartDailyLevel() {
  PackInfo* pack = DailyLevelFor(DailyPuzzle::Today());
  LevelData* level = DailyLevel();
  if (pack == nullptr || level == nullptr || !level->TryParse()) {
    return false;
  }
  StartLevel(*pack, *level);
  return ActiveLevelData() == level;
}

void GameManager::OnLevelCompletePopupClosed(bool /*cancelled*/, const std::vector<std::any>& data) {
  const std::string* action = data.empty() ? nullptr : std::any_cast<std::string>(&data[0]);
  if (action == nullptr) {
    return;
  }
  if (IsDailyLevelActive()) {
    services.backScreen();  // to the daily puzzle's own screen, wherever the popup points
  } else if (*action == "next_level") {
    NextLevel();
  } else if (*action == "back_to_level_list") {
    services.backScreen();
  } else if (*action == "back_to_bundle_list") {
    services.backToScreen(BundlesScreenId);
  }
}

void GameManager::ResetActiveLevel() {
  if (activeLevelData == nullptr || activeLevelSaveData == nullptr) {
    Engine::Log::Error("[GameManager] ResetActiveLevel | Level data is null");
    return;
  }
  for (auto& cell : activeLevelSaveData->placedCellPositions) {
    cell.reset();
  }
  activeLevelSaveData->undoSteps.clear();
  SaveManager::RequestSaveSoon();
}

void GameManager::MarkGuideShown(const std::string& guideId) {
  if (guidesShown.size() < MaxGuideIds && guidesShown.insert(guideId).second) {
    SaveManager::RequestSave();
  }
}

void GameManager::ResetGuides() {
  if (!guidesShown.empty()) {
    guidesShown.clear();
    SaveManager::RequestSave();
  }
}

bool GameManager::IsActiveLevelUnfinished() const {
  if (activeLevelData == nullptr || activeLevelSaveData == nullptr) {
    return false;
  }
  // A completed level's state leaves the saved states; the finished board stays on show.
  const auto entry = levelSaveDatas.find(activeLevelData->Id());
  return entry != levelSaveDatas.end() && entry->second == activeLevelSaveData;
}

bool GameManager::TryUndo() {
  if (!IsActiveLevelUnfinished()) {
    return false;
  }
  auto& steps = activeLevelSaveData->undoSteps;
  auto& positions = activeLevelSaveData->placedCellPositions;
  if (steps.empty()) {
    return false;
  }
  const LevelSaveData::UndoStep step = steps.back();
  steps.pop_back();
  if (step.piece < 0 || static_cast<std::size_t>(step.piece) >= positions.size() ||
      positions[static_cast<std::size_t>(step.piece)] != step.to) {
    // Only a history that no longer matches the board gets here; what is left of it would not either.
    Engine::Log::Warning("[GameManager] TryUndo | The last step does not match the board of level " +
                         activeLevelData->Id() + ", the steps are dropped");
    steps.clear();
    return false;
  }
  positions[static_cast<std::size_t>(step.piece)] = step.from;
  SaveManager::RequestSaveSoon();
  return true;
}

void GameManager::MendUndoSteps(LevelSaveData& state, std::size_t pieceCount, const std::string& tag) {
  // Walked back from the saved board, every step must start where the piece lies at that point.
  std::vector<std::optional<CellPos>> positions = state.placedCellPositions;
  for (auto step = state.undoSteps.rbegin(); step != state.undoSteps.rend(); ++step) {
    const bool known = step->piece >= 0 && static_cast<std::size_t>(step->piece) < pieceCount &&
                       static_cast<std::size_t>(step->piece) < positions.size();
    if (!known || positions[static_cast<std::size_t>(step->piece)] != step->to || step->from == step->to) {
      Engine::Log::Warning(tag + "the saved undo steps do not lead to the saved board; they are dropped");
      state.undoSteps.clear();
      return;
    }
    positions[static_cast<std::size_t>(step->piece)] = step->from;
  }
}

// ---- The "game" save section

SaveMap GameManager::Save() {
  SaveMap section;
  SaveList packs;
  for (const std::string& packId : unlockedPacks) {
    packs.items.emplace_back(packId);
  }
  section.Add("unlocked_packs", std::move(packs));

  SaveList lastCompleted;
  for (const auto& [packId, index] : packLastCompletedLevel) {
    SaveMap entry;
    entry.Add("pack_id", packId);
    entry.Add("last_completed_level", index);
    lastCompleted.items.emplace_back(std::move(entry));
  }
  section.Add("last_completed", std::move(lastCompleted));

  // A player may have touched thousands of levels: their entries go into the file text one by one
  // as it is written, each a small tree built and dropped at once, not one tree of them all.
  section.Add("level_save_datas", SaveListStream([this](SaveListStream::Items& items) {
                for (const auto& [levelId, state] : levelSaveDatas) {
                  SaveMap entry;
                  entry.Add("id", levelId);
                  entry.Add("data", state->Save());
                  items.Add(std::move(entry));
                }
              }));

  section.Add("num_levels_till_ad", numLevelsTillAd);
  section.Add("last_ad_timestamp", lastAdTimestamp);
  // Written once there is something in them, so a save from before they existed, loaded and
  // saved again without play, comes out as it went in.
  if (!statistics.levelResults.empty()) {
    section.Add("level_results", statistics.SaveLevelResults());
  }
  if (!statistics.IsEmpty()) {
    section.Add("statistics", statistics.SaveTotals());
  }
  // Written once a guide has been shown, so a save from before guides reads back unchanged.
  if (!guidesShown.empty()) {
    SaveList guides;
    for (const std::string& guideId : guidesShown) {
      guides.items.emplace_back(guideId);
    }
    section.Add("guides_shown", std::move(guides));
  }
  return section;
}

bool GameManager::LoadSave() {
  SaveManager* saveManager = SaveManager::Instance();
  if (saveManager == nullptr) {
    return false;
  }
  const std::optional<Engine::JsonNode> loaded = saveManager->LoadSave(*this);
  if (!loaded) {
    return false;
  }
  const Engine::JsonNode& section = *loaded;
  if (!section.IsObject()) {
    Engine::Log::Warning("[GameManager] LoadSave | The game section is not an object, the game starts afresh");
    return false;
  }

  // Only what the catalogue can hold is read: a damaged or tampered save once carried millions
  // of junk pack ids, which were kept, written back at every save and made every later start
  // slow. Dropping them here shrinks the file at the next write; every entry that names a pack,
  // a level or a mark the catalogue has is kept exactly as it was.
  std::map<std::string, std::size_t> packLevelCounts;
  std::set<std::string> levelIds;
  for (const BundleInfo& bundle : bundleInfos) {
    for (const PackInfo& pack : bundle.packInfos) {
      packLevelCounts.emplace(pack.packId, pack.levelFiles.size());
      for (std::size_t index = 0; index < pack.levelFiles.size(); ++index) {
        levelIds.insert(pack.packId + "_" + std::to_string(index));
      }
    }
  }
  // The day's puzzle keeps its unfinished state under its own one-level pack; its timestamp
  // (the level's digest) drops the state once the day, and so the level, has changed.
  levelIds.insert(std::string(DailyPuzzle::PackId) + "_0");

  std::size_t droppedPacks = 0;
  for (const Engine::JsonNode& element : section["unlocked_packs"].Elements()) {
    const std::optional<std::string> packId = element.String();
    if (packId && packLevelCounts.count(*packId) != 0) {
      unlockedPacks.insert(*packId);
    } else {
      ++droppedPacks;
    }
  }
  std::size_t droppedMarks = 0;
  for (const Engine::JsonNode& element : section["last_completed"].Elements()) {
    const std::optional<std::string> packId = element["pack_id"].String();
    const auto pack = packId ? packLevelCounts.find(*packId) : packLevelCounts.end();
    const int mark = element["last_completed_level"].AsInt();
    // A mark is the index of a completed level of its pack.
    if (pack == packLevelCounts.end() || mark < 0 || static_cast<std::size_t>(mark) >= pack->second) {
      ++droppedMarks;
      continue;
    }
    if (!packLastCompletedLevel.emplace(*packId, mark).second) {
      Engine::Log::Warning("[GameManager] LoadSave | Pack " + *packId + " has a second mark, the first one is kept");
    }
  }
  std::size_t droppedStates = 0;
  for (const Engine::JsonNode& element : section["level_save_datas"].Elements()) {
    const std::optional<std::string> levelId = element["id"].String();
    if (!levelId || levelIds.count(*levelId) == 0 || !element["data"].IsObject()) {
      ++droppedStates;
      continue;
    }
    auto state = std::make_shared<LevelSaveData>(element["data"]);
    if (!levelSaveDatas.emplace(*levelId, std::move(state)).second) {
      Engine::Log::Warning("[GameManager] LoadSave | Level " + *levelId +
                           " has a second saved state, the first one is kept");
    }
  }
  // One line each, however many: a bloated save must not flood the log as well.
  if (droppedPacks != 0) {
    Engine::Log::Warning("[GameManager] LoadSave | " + std::to_string(droppedPacks) +
                         " unlocked pack ids that the catalogue does not have are dropped");
  }
  if (droppedMarks != 0) {
    Engine::Log::Warning("[GameManager] LoadSave | " + std::to_string(droppedMarks) +
                         " progress marks of unknown packs or outside their pack's levels are dropped");
  }
  if (droppedStates != 0) {
    Engine::Log::Warning("[GameManager] LoadSave | " + std::to_string(droppedStates) +
                         " saved states of levels that do not exist are dropped");
  }
  for (const Engine::JsonNode& element : section["guides_shown"].Elements()) {
    if (const std::optional<std::string> guideId = element.String(); guideId && guidesShown.size() < MaxGuideIds) {
      guidesShown.insert(*guideId);
    }
  }
  numLevelsTillAd = section["num_levels_till_ad"].AsInt();
  lastAdTimestamp = section["last_ad_timestamp"].AsDouble();
  statistics.Load(section["level_results"], section["statistics"], levelIds);
  return true;
}

// ---- The rest of the game

void GameManager::SendEvent(const std::string& eventId) {
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->SendEvent(eventId, {});
  }
}

}  // namespace Tovrek::Tessary
