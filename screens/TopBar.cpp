/*
 * Keeps the back button and the header text in step with the current screen and level. Start
 * subscribes to screen switches and to two game events. The bundle event only stores the bundle,
 * and a later switch to "pack_levels" reads it for the header, so the selection has to come before
 * the switch. A level's header is written by the level-started event rather than by the switch to
 * the board.
 */
#include "screens/TopBar.h"

#include "puzzle/BundleInfo.h"
#include "puzzle/GameManager.h"
#include "screens/CatalogueText.h"
#include "screens/DailyPuzzleScreen.h"
#include "screens/StatisticsScreen.h"
#include "services/GameEventManager.h"
#include "ui/ScreenManager.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

namespace {
}  // namespace

void TopBar::Start() {
  if (Engine::FadeGroup* group = backButton.Get()) {
    // The button starts invisible and first fades in on a switch away from the home screen.
    group->alpha = 0;
  }
  if (ScreenManager* screens = ScreenManager::Instance()) {
    Engine::Handle<TopBar> self(this);
    switchingToken = screens->OnSwitchingScreens().Add([self](const std::string& from, const std::string& to) {
      if (TopBar* bar = self.Get()) {
        bar->OnSwitchingScreens(from, to);
      }
    });
  }
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->RegisterEventHandler(GameEventManager::BundleSelectedEventId,
                                 GameEventManager::EventHandler::Bind(this, &TopBar::OnBundleSelected));
    events->RegisterEventHandler(GameEventManager::LevelStartedEventId,
                                 GameEventManager::EventHandler::Bind(this, &TopBar::OnLevelStarted));
  }
}

void TopBar::OnDestroy() {
  // Exists is asked first because the screen manager may already be gone when the bar is
  // destroyed.
  if (switchingToken != 0 && ScreenManager::Exists()) {
    ScreenManager::Instance()->OnSwitchingScreens().Remove(switchingToken);
  }
  switchingToken = 0;
}

void TopBar::OnBundleSelected(const std::string&, const std::vector<std::any>& data) {
  BundleInfo* const* bundle = data.empty() ? nullptr : std::any_cast<BundleInfo*>(&data[0]);
  // A missing or wrongly typed value clears the selection, so the header turns empty rather than
  // naming an earlier bundle.
  selectedBundleInfo = bundle != nullptr ? *bundle : nullptr;
}

void TopBar::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
  ScreenManager* screens = ScreenManager::Instance();
  const std::string home = screens != nullptr ? screens->HomeScreenId() : std::string("main");
  Engine::FadeGroup* group = backButton.Get();
  // Only switches that touch the home screen fade the button: leaving it fades to 1 and returning
  // to it fades to 0. A switch between two other screens leaves the button as it is.
  if (group != nullptr && (fromScreenId == home || toScreenId == home)) {
    UIAnimation* fade = UIAnimation::Alpha(*group, fromScreenId == home ? 1.0f : 0.0f, BackButtonFadeDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->Play();
  }
  UpdateHeaderText(toScreenId);
}

// A screen id without a branch here, such as "game", leaves the header unchanged.
void TopBar::UpdateHeaderText(const std::string& toScreenId) {
  Engine::TextLabel* header = headerText.Get();
  if (header == nullptr) {
    return;
  }
  // The daily puzzle's and the statistics' screens carry their own titles.
  if (toScreenId == "main" || toScreenId == DailyPuzzleScreen::ScreenId || toScreenId == StatisticsScreen::ScreenId) {
    UIAnimation::SwapText(*header, "", HeaderSwapDuration);
  } else if (toScreenId == "bundles") {
    UIAnimation::SwapText(*header, LocalizedText::Bind(*header, "header.bundles"), HeaderSwapDuration);
  } else if (toScreenId == "pack_levels") {
    // With no bundle selected the header is swapped to an empty text.
    const std::string name = selectedBundleInfo != nullptr
                                 ? LocalizedText::BindOr(*header, CatalogueText::BundleKey(*selectedBundleInfo),
                                                         selectedBundleInfo->bundleName)
                                 : std::string();
    UIAnimation::SwapText(*header, name, HeaderSwapDuration);
  }
}

void TopBar::OnLevelStarted(const std::string&, const std::vector<std::any>&) {
  GameManager* game = GameManager::Instance();
  Engine::TextLabel* header = headerText.Get();
  // The level data is read for the number below, so without an active level the header keeps its
  // text.
  if (game == nullptr || game->ActiveLevelData() == nullptr || header == nullptr) {
    return;
  }
  // The index is raised by one for display, so index 4 reads as level 5. The daily puzzle gets a
  // fixed header with no number.
  const std::string text =
      game->IsDailyLevelActive()
          ? LocalizedText::Bind(*header, "header.daily", {})
          : LocalizedText::Bind(*header, "header.level",
                                {{"number", std::to_string(game->ActiveLevelData()->LevelIndex() + 1)}});
  ScreenManager* screens = ScreenManager::Instance();
  if (screens != nullptr && screens->CurrentScreenId() == "game") {
    // Already on the board (next level, or a restart): the number changes with the board.
    UIAnimation::DestroyAllAnimations(header->Owner());
    // The swap that was just destroyed may have stopped partway through its fade, so full opacity
    // is put back by hand; otherwise the new text could stay faint.
    header->color.a = 1;
    header->text = text;
  } else {
    UIAnimation::SwapText(*header, text, HeaderSwapDuration);
  }
}

}  // namespace Tovrek::Tessary
