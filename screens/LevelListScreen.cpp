/*
 * Fills one reusable list with the levels of the selected pack and passes a tap on to the game.
 * OnPackSelected hands a new pack to UpdateList, which swaps the data and sets
 * scrollToNextPending; Update then retries the scroll until the view has a height. Show refreshes
 * the items, so progress made since is drawn even when the pack is unchanged. The list holds plain
 * pointers taken from the pack's own smart pointers.
 */
#include "screens/LevelListScreen.h"

#include <algorithm>

#include "engine/ui/LayoutGroup.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelData.h"
#include "puzzle/PackInfo.h"
#include "screens/BrokenLevelPopup.h"
#include "screens/CatalogueText.h"
#include "services/GameEventManager.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

void LevelListScreen::Initialize() {
  Screen::Initialize();
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->RegisterEventHandler(GameEventManager::PackSelectedEventId,
                                 GameEventManager::EventHandler::Bind(this, &LevelListScreen::OnPackSelected));
  }
}

void LevelListScreen::OnDestroy() {
  // The handler refers to the list's scene objects; it goes before they do.
  levelListHandler.reset();
  Screen::OnDestroy();
}

void LevelListScreen::OnPackSelected(const std::string&, const std::vector<std::any>& data) {
  // any_cast needs exactly a PackInfo*; a missing, mistyped or null value leaves the current list
  // as it is.
  PackInfo* const* packPointer = data.empty() ? nullptr : std::any_cast<PackInfo*>(&data[0]);
  PackInfo* pack = packPointer != nullptr ? *packPointer : nullptr;
  if (pack == nullptr || pack == currentPackInfo) {
    return;  // the same pack keeps its scroll position; Show refreshes the items
  }
  UpdateList(*pack);
}

void LevelListScreen::UpdateList(PackInfo& packInfo) {
  currentPackInfo = &packInfo;
  if (Engine::TextLabel* name = packNameText.Get()) {
    CatalogueText::ShowPackName(*name, packInfo);
  }
  std::vector<LevelData*> levels;
  for (const auto& level : packInfo.LevelDatas()) {
    levels.push_back(level.get());
  }
  scrollToNextPending = true;
  // Later packs only replace the data, so the click handler set below for the first pack serves
  // them too.
  if (levelListHandler) {
    levelListHandler->UpdateDataObjects(std::move(levels));
    return;
  }
  levelListHandler = std::make_shared<RecyclableListHandler<LevelData*>>(
      std::move(levels), levelListItemPrefab.Get(), levelListContainer.Get(), levelListScrollRect.Get());
  Engine::Handle<LevelListScreen> self(this);
  levelListHandler->OnListItemClicked() = [self](LevelData* const& level) {
    if (LevelListScreen* screen = self.Get()) {
      screen->OnLevelListItemClicked(level);
    }
  };
  levelListHandler->Setup();
}

void LevelListScreen::Show(bool back, bool immediate) {
  Screen::Show(back, immediate);
  // There is no handler until the first pack arrives.
  if (levelListHandler) {
    levelListHandler->Refresh();
  }
}

void LevelListScreen::Update() {
  Screen::Update();
  if (scrollToNextPending && TryScrollToRow(NextLevelRow())) {
    scrollToNextPending = false;
  }
}

int LevelListScreen::NextLevelRow() const {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || currentPackInfo == nullptr || !levelListHandler) {
    return -1;
  }
  const int next = game->NextLevelIndex(currentPackInfo->packId);
  // The level index doubles as the row number, so it has to fall within the list's data.
  return next >= 0 && next < static_cast<int>(levelListHandler->DataObjects().size()) ? next : -1;
}

// True ends the retries, whether it scrolled or had nothing to do; false means try again in the
// next update.
bool LevelListScreen::TryScrollToRow(int row) {
  Engine::ScrollView* scroll = levelListScrollRect.Get();
  Engine::UINode* container = levelListContainer.Get();
  if (row < 0) {
    return true;  // nothing to show: the list stays at its top
  }
  if (scroll == nullptr || container == nullptr || scroll->ViewportHeight() <= 0) {
    return false;
  }
  const Engine::LayoutGroup* layout = container->Owner()->GetComponent<Engine::LayoutGroup>();
  if (layout == nullptr) {
    return true;
  }
  const Engine::Rect place = layout->SlotRect(row);
  // With a view 600 high, a row at y 900 and 100 high gives 900 + 50 - 300 = 650, which puts its
  // middle in the middle of the view. A row at y 0 gives -250, which the clamp raises to 0.
  const float centred = place.y + place.height / 2 - scroll->ViewportHeight() / 2;
  scroll->StopMovement();
  scroll->SetScrollOffset(std::clamp(centred, 0.0f, scroll->ScrollRange()));
  return true;
}

void LevelListScreen::OnLevelListItemClicked(LevelData* levelData) {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || levelData == nullptr || currentPackInfo == nullptr) {
    return;
  }
  // Before the lock: a broken level shows as broken whether or not it is open yet, and a tap on
  // it says why it will never play.
  if (levelData->IsBroken()) {
    if (PopupManager* popups = PopupManager::Instance()) {
      popups->Show(BrokenLevelPopup::PopupId, {std::any(levelData)});
    }
    return;
  }
  // A tap on a locked level ends here, without a message.
  if (game->IsLevelLocked(*levelData)) {
    return;
  }
  game->StartLevel(*currentPackInfo, *levelData);
}

}  // namespace Tovrek::Tessary
