/*
 * Fills one pack's row from the pack itself, the game manager and the player's coins. Setup first
 * settles whether the pack is locked and whether coins are what locks it, then switches the row's
 * parts on or off from those two answers in both directions, so a row that is set up again does
 * not keep its former state. Parts whose handles are empty are skipped.
 */
#include "screens/PackListItem.h"

#include "puzzle/GameManager.h"
#include "puzzle/PackDifficulty.h"
#include "puzzle/PackInfo.h"
#include "screens/CatalogueText.h"
#include "services/CurrencyManager.h"

namespace Tovrek::Tessary {

void PackListItem::Setup(PackInfo& packInfo) {
  if (auto* name = nameText.Get()) {
    CatalogueText::ShowPackName(*name, packInfo);
  }
  if (auto* description = descriptionText.Get()) {
    CatalogueText::ShowPackDescription(*description, packInfo);
  }
  GameManager* game = GameManager::Instance();
  // Without a game manager the pack counts as unlocked and its progress below reads 0 done.
  const bool locked = game != nullptr && game->IsPackLocked(packInfo);
  // A pack locked in another way shows the lock but neither a price nor the afford text.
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
  if (auto* difficulty = difficultyText.Get()) {
    // A null key means there is no range to name, and the label is then emptied so it cannot keep
    // an earlier text.
    if (const char* key = PackDifficulty::RangeKey(PackDifficulty::Of(packInfo))) {
      LocalizedText::Set(*difficulty, key);
    } else {
      difficulty->text.clear();
    }
  }
  if (auto* afford = affordText.Get()) {
    afford->Owner()->SetActive(coinsLocked);
    if (coinsLocked) {
      const int coins =
          CurrencyManager::Exists() ? CurrencyManager::Instance()->GetAmount(GameManager::CoinsCurrencyId) : 0;
      // Widened before subtracting, so the difference is taken in 64 bits. A price of 100 with 70
      // coins is short by 30; with exactly 100 coins it is 0, which counts as affordable.
      const long long shortBy = static_cast<long long>(packInfo.unlockCoinsAmount) - coins;
      if (shortBy <= 0) {
        LocalizedText::Set(*afford, "pack_card.affordable");
        afford->color = affordableColor;
      } else {
        LocalizedText::SetCount(*afford, "pack_card.short_by", shortBy);
        afford->color = unaffordableColor;
      }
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
