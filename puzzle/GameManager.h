#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "puzzle/BundleInfo.h"
#include "puzzle/CellPos.h"
#include "puzzle/GameServices.h"
#include "puzzle/GameSettings.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle/PackInfo.h"
#include "puzzle/PlayStatistics.h"
#include "services/ISaveable.h"
#include "services/SingletonComponent.h"

namespace Tovrek::Tessary {

// Keeps the player's progress through the catalogue and runs the level being played.
//
// Progress is one number per pack, the highest level index ever completed (a high-water mark):
// every level up to the mark and the one after it are open. Packs sold for coins stay open once
// bought. The active level's unfinished state lives in levelSaveDatas until it is completed, so
// an unfinished level comes back exactly as it was left, also after a restart. Everything the
// manager keeps is the "game" section of the save file.
class GameManager : public Engine::ComponentOf<GameManager, SingletonComponent<GameManager>>, public ISaveable {
public:
  static constexpr const char* CoinsCurrencyId = "coins";
  static constexpr const char* LevelCompletePopupId = "level_complete";
  static constexpr const char* GameScreenId = "game";
  static constexpr const char* BundlesScreenId = "bundles";
  static constexpr const char* LevelCompletedSoundId = "level-completed";

  // The catalogue, authored; it lives as long as the game manager and is never resized, because
  // events and screens hold pointers to its packs.
  std::vector<BundleInfo> bundleInfos;

  // Authored tuning; see GameSettings.
  int numLevelsForGift = GameSettings::Instance().numLevelsForGift;
  int numCoinsPerGift = GameSettings::Instance().numCoinsPerGift;
  int hintCoinCost = GameSettings::Instance().hintCoinCost;
  int numLevelsBetweenAds = GameSettings::Instance().numLevelsBetweenAds;
  int minTimeBetweenAds = GameSettings::Instance().minTimeBetweenAds;
  bool freeHints = GameSettings::Instance().freeHints;
  bool unlockAllPacks = GameSettings::Instance().unlockAllPacks;
  bool unlockAllLevels = GameSettings::Instance().unlockAllLevels;

  // How the level flow reaches coins, sound, popups, screens, ads and the clock; the app wires in
  // the game's managers before the manager wakes.
  GameServices services = GameServices::WithoutManagers();

  const std::vector<BundleInfo>& BundleInfos() const { return bundleInfos; }

  // ---- Progress, locks and unlocks
  bool IsLevelCompleted(const LevelData& level) const;
  bool IsLevelLocked(const LevelData& level) const;
  bool IsPackLocked(const PackInfo& pack) const;
  // Spends the pack's price; the pack stays open for good once bought. Checks neither the unlock
  // type nor whether the pack is already open: the bundle screen asks only for locked coin packs.
  bool TryUnlockPackWithCoins(const PackInfo& pack);
  int GetNumCompletedLevels(const PackInfo& pack) const;
  float GetPackProgress(const PackInfo& pack) const;
  // The index of the level the player would play next in the pack: the one after its mark.
  int NextLevelIndex(const std::string& packId) const;

  // ---- Statistics and the daily puzzle
  // Coins for the first solve of each day's puzzle.
  int dailyCoinReward = 30;
  const PlayStatistics& Statistics() const { return statistics; }
  // Makes today's puzzle (see DailyPuzzle) and plays it like any level; false, with a logged
  // reason, when it could not be made.
  bool TryStartDailyLevel();
  bool IsDailyLevelActive() const { return activePackInfo != nullptr && activePackInfo == dailyPack.get(); }
  // The level of the day last made; none before the first TryStartDailyLevel or DailyLevelFor.
  LevelData* DailyLevel() const;
  // The one-level pack of the day, made (or remade) for that day.
  PackInfo* DailyLevelFor(int day);

  // ---- Level play
  PackInfo* ActivePackInfo() const { return activePackInfo; }
  LevelData* ActiveLevelData() const { return activeLevelData; }
  LevelSaveData* ActiveLevelSaveData() const { return activeLevelSaveData.get(); }
  bool IsLevelDataAvailable() const { return activeLevelData != nullptr && activeLevelSaveData != nullptr; }
  int NumLevelsTillAd() const { return numLevelsTillAd; }
  double LastAdTimestamp() const { return lastAdTimestamp; }

  // Makes the level active with its unfinished state and shows the game screen. Checks no locks:
  // the level list refuses locked levels before it gets here.
  void StartLevel(PackInfo& pack, LevelData& level);
  // The level after the active one in the active pack, if there is one.
  void NextLevel();
  // The board reports every drop: the cell under the piece's anchor, or none for the tray. The
  // drop of the last piece completes the level before this returns.
  void SetShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> cell);
  // Every piece back to the tray; the hints already bought stay, the undo steps go.
  void ResetActiveLevel();
  // Takes back the player's last move in the active level (a placement, a lift or a move on the
  // grid): the piece goes back where it was, and the board is to be set up again from the state.
  // False when there is nothing to take back.
  bool TryUndo();
  bool HasUndoStep() const { return IsActiveLevelUnfinished() && !activeLevelSaveData->undoSteps.empty(); }
  // While the board lays out a saved state it reports the pieces it sent back to the tray; those
  // are mends, not the player's moves, and must not become steps to take back.
  void SetRecordingUndoSteps(bool recording) { recordingUndoSteps = recording; }
  // Seconds between the last piece landing and the level complete popup, while the board
  // celebrates; 0 opens it at once. The level counts as completed (and is saved) at once.
  void SetLevelCompletePopupDelay(float seconds) { levelCompletePopupDelay = seconds; }
  float LevelCompletePopupDelay() const { return levelCompletePopupDelay; }
  // True from the completion of a level until its popup opens.
  bool IsLevelCompletePopupPending() const { return levelCompletePopupPending; }
  // The values the pending popup will open with (see LevelCompletePopup); empty when none waits.
  const std::vector<std::any>& PendingLevelCompleteValues() const { return pendingPopupData; }
  // Sells a hint for a solution spot that no piece of its kind covers and that was not hinted
  // yet. On true, shapeIndex names the piece whose solution spot to show (hints are saved as
  // these piece indices); on false it is -1 and no coins were spent, also when the level cannot
  // be drawn at all.
  bool TryUseHint(int& shapeIndex);
  // Whether TryUseHint would have a spot to sell now (coins aside): the HINT button shows as
  // spent once it has none.
  bool HasHintLeft() const;

  // ---- Guides
  // The first levels teach by showing (a hand dragging the first piece, a line under the board);
  // each guide shows until it has done its work, once. Ids are the guides' own names.
  static constexpr std::size_t MaxGuideIds = 32;
  bool IsGuideShown(const std::string& guideId) const { return guidesShown.count(guideId) != 0; }
  void MarkGuideShown(const std::string& guideId);
  // Every guide shows again (from the settings).
  void ResetGuides();
  const std::set<std::string>& GuidesShown() const { return guidesShown; }

  // ---- Twins
  // Pieces of one level with the same cells (the same shape; in a triangle level the same
  // orientation of their anchor; in a hexagon level the same cells once moved onto each other)
  // are interchangeable: a piece lying on the solution spot of any of its twins lies right.
  //
  // The group of every piece, by piece index: the lowest index in its group.
  static std::vector<int> TwinGroups(LevelData& level);
  // By piece index: whether that piece's solution spot is covered by a piece of its group.
  static std::vector<bool> CoveredSpots(LevelData& level, const std::vector<int>& groups,
                                        const std::vector<std::optional<CellPos>>& positions);
  // The piece a hint on the solution spot of `spotIndex` stands for: a twin that does not lie on
  // a spot of the group yet, so the hint shows the piece still to be placed; the spot's own piece
  // when it is one of those, or when none is left.
  static int HintPieceForSpot(LevelData& level, const std::vector<int>& groups,
                              const std::vector<std::optional<CellPos>>& positions, int spotIndex);
  // Whether the board can draw the level's cells and pieces at all.
  static bool IsDrawable(LevelData& level);

  // ---- The "game" save section
  std::string SaveId() const override { return "game"; }
  SaveMap Save() override;

  // Read-only views for the screens' diagnostics and for tests.
  const std::set<std::string>& UnlockedPacks() const { return unlockedPacks; }
  const std::map<std::string, int>& PackLastCompletedLevel() const { return packLastCompletedLevel; }
  const std::map<std::string, std::shared_ptr<LevelSaveData>>& LevelSaveDatas() const { return levelSaveDatas; }

  void Awake() override;
  void Update() override;

private:
  bool LoadSave();
  std::shared_ptr<LevelSaveData> GetLevelSaveData(LevelData& level);
  std::shared_ptr<LevelSaveData> CreateLevelSaveData(LevelData& level);
  void MendLevelSaveData(LevelSaveData& state, LevelData& level) const;
  // Whether the pieces on the grid cover every open cell, each once and nothing else.
  bool CheckActiveLevelCompleted() const;
  // Whether the active level is still being played: not completed since it started.
  bool IsActiveLevelUnfinished() const;
  std::vector<int> HintSpotsLeft() const;
  void ActiveLevelComplete();
  void DailyLevelComplete();
  void SetLevelComplete(const LevelData& level);
  void OnLevelCompletePopupClosed(bool cancelled, const std::vector<std::any>& data);
  void ShowLevelCompletePopup(const std::vector<std::any>& data);
  Engine::FrameRoutine ShowLevelCompletePopupLater(float seconds, std::vector<std::any> data);
  // Drops a saved history that does not lead to the saved positions step by step.
  static void MendUndoSteps(LevelSaveData& state, std::size_t pieceCount, const std::string& tag);
  void PaceInterstitialAd();
  // The mark of a pack, or -1 when nothing of it was completed.
  int LastCompletedLevel(const std::string& packId) const;

  void SendEvent(const std::string& eventId);

  std::set<std::string> unlockedPacks;
  std::map<std::string, int> packLastCompletedLevel;
  std::map<std::string, std::shared_ptr<LevelSaveData>> levelSaveDatas;
  PackInfo* activePackInfo = nullptr;
  LevelData* activeLevelData = nullptr;
  std::shared_ptr<LevelSaveData> activeLevelSaveData;
  std::vector<int> activeTwinGroups;  // TwinGroups of the active level
  int numLevelsTillAd = 0;
  double lastAdTimestamp = 0;
  PlayStatistics statistics;
  // Owned here rather than in the catalogue: the day's pack is made at run time and replaced
  // when the day changes; the active level may point into it, so it is replaced only when no
  // daily level is being played.
  std::shared_ptr<PackInfo> dailyPack;
  int dailyPackDay = 0;
  // The active level was completed; its time stops counting.
  bool activeLevelDone = false;
  std::set<std::string> guidesShown;
  bool recordingUndoSteps = true;
  float levelCompletePopupDelay = 0;
  bool levelCompletePopupPending = false;
  std::vector<std::any> pendingPopupData;
};

}  // namespace Tovrek::Tessary
