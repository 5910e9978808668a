#include "screens/DailyPuzzleScreen.h"

#include <array>
#include <string>

#include "puzzle/DailyPuzzle.h"
#include "puzzle/GameManager.h"

namespace Tovrek::Tessary {

namespace {

// Player-visible texts of this screen; "{0}" is filled with a number.
constexpr std::array<const char*, 4> GeometryNames{"SQUARES", "TRIANGLES", "HEXAGONS IN ROWS", "HEXAGONS IN COLUMNS"};
constexpr const char* StreakFormat = "{0}";
constexpr const char* BestStreakFormat = "BEST STREAK {0}";
constexpr const char* RewardFormat = "SOLVE IT FOR {0} COINS";
constexpr const char* SolvedText = "SOLVED TODAY - COME BACK TOMORROW";
constexpr const char* PlayText = "PLAY";
constexpr const char* ReplayText = "PLAY AGAIN";

std::string Filled(const char* format, int value) {
  std::string text = format;
  const std::size_t at = text.find("{0}");
  return at == std::string::npos ? text : text.replace(at, 3, std::to_string(value));
}

std::size_t GeometryOf(const PuzzleGenerator::Options& options) {
  switch (options.type) {
    case LevelData::LevelType::Square:
      return 0;
    case LevelData::LevelType::Triangle:
      return 1;
    case LevelData::LevelType::Hexagon:
      return options.isVertHexagons ? 2 : 3;
  }
  return 0;
}

}  // namespace

void DailyPuzzleScreen::Show(bool back, bool immediate) {
  Refresh();
  Screen::Show(back, immediate);
}

void DailyPuzzleScreen::Refresh() {
  const int today = DailyPuzzle::Today();
  GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
  const PlayStatistics empty;
  const PlayStatistics& record = game != nullptr ? game->Statistics() : empty;
  const bool solved = record.IsDailySolved(today);
  if (Engine::TextLabel* date = dateText.Get()) {
    date->text = DailyPuzzle::DateText(today);
  }
  if (Engine::TextLabel* geometry = geometryText.Get()) {
    geometry->text = GeometryNames[GeometryOf(DailyPuzzle::OptionsFor(today))];
  }
  if (Engine::TextLabel* streak = streakText.Get()) {
    streak->text = Filled(StreakFormat, record.StreakOn(today));
  }
  if (Engine::TextLabel* best = bestStreakText.Get()) {
    best->text = Filled(BestStreakFormat, record.dailyBestStreak);
  }
  if (Engine::TextLabel* status = statusText.Get()) {
    status->text = solved ? std::string(SolvedText) : Filled(RewardFormat, game != nullptr ? game->dailyCoinReward : 0);
  }
  if (Engine::TextLabel* caption = playCaption.Get()) {
    caption->text = solved ? ReplayText : PlayText;
  }
}

void DailyPuzzleScreen::OnPlayClicked() {
  if (GameManager::Exists()) {
    GameManager::Instance()->TryStartDailyLevel();
  }
}

}  // namespace Tovrek::Tessary
