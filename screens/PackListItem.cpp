#include "screens/PackListItem.h"

#include "puzzle/GameManager.h"
#include "puzzle/PackInfo.h"
#include "screens/CatalogueText.h"

namespace Tovrek::Tessary {

void PackListItem::Setup(PackInfo& packInfo) {
  if (auto* name = nameText.Get()) {
    CatalogueText::ShowPackName(*name, packInfo);
  }
  if (auto* description = descriptionText.Get()) {
    CatalogueText::ShowPackDescription(*description, packInfo);
  }
  GameManager* game = GameManager::Instance();
  const bool locked = game != nullptr && game->IsPackLocked(packInfo);
  const bool coinsLocked = locked && packInfo.unlockType == PackUnlockType::Coins;
  if (auto* lockedObject = lockedContainer.Get()) {
    lockedObject->SetActive(locked);
  }
  if (auto* bar = progressBarContainer.Get()) {
    bar->Owner()->SetActive(!locked);
  }
  if (auto* progress = progressText.Get()) {
    progress->Owner()->SetActive(!locked);
  }
  if (auto* coinsObject = coinsLockedContainer.Get()) {
    coinsObject->SetActive(coinsLocked);
  }
  if (coinsLocked) {
    if (auto* amount = coinsAmountText.Get()) {
      amount->text = std::to_string(packInfo.unlockCoinsAmount);
    }
  }
  if (!locked) {
    const int total = static_cast<int>(packInfo.levelFiles.size());
    const int done = game != nullptr ? game->GetNumCompletedLevels(packInfo) : 0;
    // An empty pack is refused by the catalogue; the guard keeps the bar finite regardless.
    const float fraction = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    if (auto* bar = progressBarContainer.Get()) {
      bar->SetProgress(fraction);
    }
    if (auto* progress = progressText.Get()) {
      LocalizedText::Set(*progress, "common.progress",
                         {{"done", std::to_string(done)}, {"total", std::to_string(total)}});
    }
  }
}

}  // namespace Tovrek::Tessary
