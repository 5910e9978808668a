/*
 * Builds the pack's level list on first request and keeps it, so a later change to levelFiles
 * shows only once CreateLevelDatas runs again.
 */
#include "puzzle/PackInfo.h"

namespace Tovrek::Tessary {

const std::vector<std::shared_ptr<LevelData>>& PackInfo::LevelDatas() {
  if (!levelDatas) {
    CreateLevelDatas();
  }
  return *levelDatas;
}

void PackInfo::CreateLevelDatas() {
  std::vector<std::shared_ptr<LevelData>> datas;
  datas.reserve(levelFiles.size());
  for (std::size_t k = 0; k < levelFiles.size(); ++k) {
    datas.push_back(std::make_shared<LevelData>(levelFiles[k], packId, static_cast<int>(k)));
  }
  levelDatas = std::move(datas);
}

}  // namespace Tovrek::Tessary
