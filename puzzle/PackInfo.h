#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"

namespace Tovrek::Tessary {

// How a pack becomes playable. Stored as a plain number; any value but Coins leaves the pack open.
enum class PackUnlockType : std::int32_t { None = 0, Coins = 1 };

// One pack of levels, as authored in the catalogue. Its levels are numbered in the order of
// levelFiles; the LevelData objects are made the first time the pack's levels are needed.
class PackInfo {
public:
  std::string packId;
  std::string packName;
  std::string packDescription;
  PackUnlockType unlockType = PackUnlockType::None;
  int unlockCoinsAmount = 0;
  std::vector<std::shared_ptr<TextAsset>> levelFiles;

  // Made on first use; every later call returns the same list.
  const std::vector<std::shared_ptr<LevelData>>& LevelDatas();
  bool HasLevelDats() const { return levelDatas.has_value(); }
  // Builds the list afresh, one unparsed LevelData per level file. Reads no level file.
  void CreateLevelDatas();

  // Whether the player has to buy this pack (only a Coins pack does).
  bool IsCoinsLocked() const { return unlockType == PackUnlockType::Coins; }

private:
  std::optional<std::vector<std::shared_ptr<LevelData>>> levelDatas;
};

}  // namespace Tovrek::Tessary
