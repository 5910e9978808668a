/*
 * Turns today's puzzle and the player's record into the screen's texts, and passes a press on play
 * to the game manager. Show refreshes first, so the texts are current each time the screen opens.
 * Each label is optional and skipped when its handle is empty.
 */
#include "screens/DailyPuzzleScreen.h"

#include <array>
#include <string>

#include "puzzle/DailyPuzzle.h"
#include "puzzle/GameManager.h"
#include "ui/LocalizedText.h"

namespace Tovrek::Tessary {

namespace {

// The string-table keys of the day's kinds of grid, in the order GeometryOf counts them.
constexpr std::array<const char*, 4> GeometryKeys{"daily.geometry.squares", "daily.geometry.triangles",
                                                  "daily.geometry.hexagon_rows", "daily.geometry.hexagon_columns"};

// The result indexes GeometryKeys, so these numbers and the order of that array have to change
// together.
std::size_t GeometryOf(const PuzzleGenerator::Options& options) {
  switch (options.type) {
    case LevelData::LevelType::Square:
      return 0;
    case LevelData::LevelType::Triangle:
      return 1;
    case LevelData::LevelType::Hexagon:
      return options.isVertHexagons ? 2 : 3;
  }
  // A type outside the three cases reads as squares, which keeps the index in range.
  return 0;
}

}  // namespace

void DailyPuzzleScreen::Show(bool back, bool immediate) {
  Refresh();
  Screen::Show(back, immediate);
}

void DailyPuzzleScreen::Refresh() {
  // Read once, so that the texts agree on the day even if it changes during the refresh.
  const int today = DailyPuzzle::Today();
  GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
  const PlayStatistics empty;
  // Without a game manager a default record stands in, and the lines below need no null checks for
  // it.
  const PlayStatistics& record = game != nullptr ? game->Statistics() : empty;
  const bool solved = record.IsDailySolved(today);
  if (Engine::TextLabel* date = dateText.Get()) {
    // The day as the language writes dates, from its year, month and day.
    const std::string day = DailyPuzzle::DateText(today);
    // Takes characters 0 to 3, 5 to 6 and 8 to 9, skipping the separators at 4 and 7. DateText
    // must keep this layout, as substr throws when its start lies past the end.
    LocalizedText::Set(*date, "daily.date",
                       {{"year", day.substr(0, 4)}, {"month", day.substr(5, 2)}, {"day", day.substr(8, 2)}});
  }
  if (Engine::TextLabel* geometry = geometryText.Get()) {
    LocalizedText::Set(*geometry, GeometryKeys[GeometryOf(DailyPuzzle::OptionsFor(today))]);
  }
  const int streakDays = record.StreakOn(today);
  if (Engine::TextLabel* streak = streakText.Get()) {
    streak->text = std::to_string(streakDays);
  }
  if (Engine::TextLabel* caption = streakCaption.Get()) {
    LocalizedText::SetCount(*caption, "daily.streak_caption", streakDays);
  }
  if (Engine::TextLabel* best = bestStreakText.Get()) {
    LocalizedText::Set(*best, "daily.best_streak", {{"streak", std::to_string(record.dailyBestStreak)}});
  }
  if (Engine::TextLabel* status = statusText.Get()) {
    if (solved) {
      LocalizedText::Set(*status, "daily.solved");
    } else {
      LocalizedText::SetCount(*status, "daily.reward", game != nullptr ? game->dailyCoinReward : 0);
    }
  }
  if (Engine::TextLabel* caption = playCaption.Get()) {
    if (solved) {
      LocalizedText::Set(*caption, "daily.replay");
    } else {
      LocalizedText::Set(*caption, "daily.play");
    }
  }
}

void DailyPuzzleScreen::OnPlayClicked() {
  if (GameManager::Exists()) {
    GameManager::Instance()->TryStartDailyLevel();
  }
}

}  // namespace Tovrek::Tessary
