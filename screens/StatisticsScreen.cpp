/*
 * Turns the game's records into texts and bars. Show refreshes before it hands over to the base
 * class, so the screen comes up with current figures. Refresh walks the bundles and the authored
 * rows side by side, summing each bundle's packs for its row and adding the completed levels to an
 * overall count that joins the other totals at the end. Without a game manager the screen keeps
 * what it showed before.
 */
#include "screens/StatisticsScreen.h"

#include <cmath>
#include <string>

#include "puzzle/GameManager.h"
#include "screens/CatalogueText.h"
#include "services/StringTable.h"
#include "ui/LocalizedText.h"

namespace Tovrek::Tessary {

std::string StatisticsScreen::PlayTimeText(double seconds) {
  // Converting NaN or infinity to an integer is undefined, so those count as 0, as do negative
  // times. Part minutes are dropped: 3599 seconds give 59 minutes, and 3600 give 60, the first
  // value shown in hours.
  const auto minutes = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds / 60) : 0);
  if (minutes < 60) {
    return Strings::Text("statistics.minutes", {{"minutes", std::to_string(minutes)}});
  }
  // Minutes past the hour keep two digits ("1 H 05 MIN"), so the line does not jitter.
  const long long past = minutes % 60;
  // For 11100 seconds there are 185 minutes: 185 / 60 gives 3 hours and the 5 left over is padded
  // to "05".
  return Strings::Text("statistics.hours", {{"hours", std::to_string(minutes / 60)},
                                            {"minutes", (past < 10 ? "0" : "") + std::to_string(past)}});
}

void StatisticsScreen::Show(bool back, bool immediate) {
  Refresh();
  Screen::Show(back, immediate);
}

void StatisticsScreen::Refresh() {
  GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
  if (game == nullptr) {
    return;
  }
  int allDone = 0;
  std::size_t rowIndex = 0;
  for (const BundleInfo& bundle : game->BundleInfos()) {
    int done = 0;
    int total = 0;
    for (const PackInfo& pack : bundle.packInfos) {
      done += game->GetNumCompletedLevels(pack);
      total += static_cast<int>(pack.levelFiles.size());
    }
    allDone += done;
    // Bundles beyond the last row still count towards the overall total, which is why the loop
    // goes on instead of stopping here.
    if (rowIndex >= bundleRows.size()) {
      continue;
    }
    const BundleRow& row = bundleRows[rowIndex++];
    // Switched on again because an earlier refresh may have hidden this row.
    if (Engine::SceneObject* object = row.row.Get()) {
      object->SetActive(true);
    }
    if (Engine::TextLabel* name = row.nameText.Get()) {
      CatalogueText::ShowBundleName(*name, bundle);
    }
    if (ProgressBar* bar = row.bar.Get()) {
      bar->SetProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    }
    if (Engine::TextLabel* count = row.countText.Get()) {
      LocalizedText::Set(*count, "common.progress", {{"done", std::to_string(done)}, {"total", std::to_string(total)}});
    }
  }
  // Goes on from where the bundles ended: with 3 bundles and 5 rows, the rows at index 3 and 4 are
  // hidden.
  for (; rowIndex < bundleRows.size(); ++rowIndex) {
    if (Engine::SceneObject* object = bundleRows[rowIndex].row.Get()) {
      object->SetActive(false);
    }
  }
  const PlayStatistics& record = game->Statistics();
  if (Engine::TextLabel* levels = levelsValue.Get()) {
    levels->text = std::to_string(allDone);
  }
  if (Engine::TextLabel* time = playTimeValue.Get()) {
    time->text = PlayTimeText(record.totalPlaySeconds);
  }
  if (Engine::TextLabel* hints = hintsValue.Get()) {
    hints->text = std::to_string(record.hintsUsed);
  }
  if (Engine::TextLabel* best = bestStreakValue.Get()) {
    best->text = std::to_string(record.dailyBestStreak);
  }
  if (Engine::TextLabel* solved = dailySolvedValue.Get()) {
    solved->text = std::to_string(record.dailySolved);
  }
}

}  // namespace Tovrek::Tessary
