#include "screens/StatisticsScreen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "puzzle/GameManager.h"

namespace Tovrek::Tessary {

namespace {
// Player-visible formats of this screen.
constexpr const char* MinutesFormat = "%lld MIN";
constexpr const char* HoursFormat = "%lld H %02lld MIN";
constexpr const char* CountFormat = "%d / %d";

template <class... Args>
std::string Format(const char* format, Args... args) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, args...);
  return text.data();
}
}  // namespace

std::string StatisticsScreen::PlayTimeText(double seconds) {
  const auto minutes = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds / 60) : 0);
  return minutes >= 60 ? Format(HoursFormat, minutes / 60, minutes % 60) : Format(MinutesFormat, minutes);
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
    if (rowIndex >= bundleRows.size()) {
      continue;
    }
    const BundleRow& row = bundleRows[rowIndex++];
    if (Engine::SceneObject* object = row.row.Get()) {
      object->SetActive(true);
    }
    if (Engine::TextLabel* name = row.nameText.Get()) {
      name->text = bundle.bundleName;
    }
    if (ProgressBar* bar = row.bar.Get()) {
      bar->SetProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    }
    if (Engine::TextLabel* count = row.countText.Get()) {
      count->text = Format(CountFormat, done, total);
    }
  }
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
