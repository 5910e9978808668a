#include "screens/LevelListItem.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelData.h"
#include "puzzle/PlayerSettings.h"

namespace Tovrek::Tessary {

namespace {
// An icon may be drawn by several graphics below its image (a tick on a disc); all of them follow.
void SetIconShown(Engine::Image* icon, bool shown) {
  if (icon == nullptr) {
    return;
  }
  icon->SetEnabled(shown);
  for (Engine::Graphic* part : icon->Owner()->GetComponentsInChildren<Engine::Graphic>(true)) {
    part->SetEnabled(shown);
  }
}
}  // namespace

void LevelListItem::Initialize(LevelData* const&) {}

void LevelListItem::Removed() { SetNext(false); }

std::string LevelListItem::FormatTime(double seconds) {
  const auto whole = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
  std::array<char, 32> text{};
  if (whole >= 3600) {
    std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text.data(), text.size(), "%lld:%02lld", whole / 60, whole % 60);
  }
  return text.data();
}

void LevelListItem::Update() {
  Engine::Image* ring = nextMarker.Get();
  if (!isNext || ring == nullptr) {
    return;
  }
  float scale = 1;
  if (!PlayerSettings::ReducedMotion() && pulsePeriod > 0) {
    const double phase = std::fmod(Engine::Time::GameTime(), static_cast<double>(pulsePeriod)) / pulsePeriod;
    scale += pulseScale * 0.5f * (1 - static_cast<float>(std::cos(phase * 2 * std::numbers::pi)));
  }
  ring->Owner()->Node().localScale = {scale, scale};
}

// The ring and the hint mark stand apart from the tile's layout, so they come and go whole.
void LevelListItem::SetNext(bool next) {
  isNext = next;
  if (Engine::Image* ring = nextMarker.Get()) {
    ring->Owner()->SetActive(next);
    ring->Owner()->Node().localScale = {1, 1};
  }
}

void LevelListItem::ShowResult(const LevelData& levelData) {
  GameManager* game = GameManager::Instance();
  const PlayStatistics::LevelResult* result = nullptr;
  if (game != nullptr && state == DisplayState::Completed) {
    const auto& results = game->Statistics().levelResults;
    const auto found = results.find(levelData.Id());
    result = found != results.end() ? &found->second : nullptr;
  }
  if (Engine::TextLabel* time = timeText.Get()) {
    // Levels completed before times were kept show none rather than a made-up 0:00.
    time->SetEnabled(result != nullptr);
    if (result != nullptr) {
      time->text = FormatTime(result->seconds);
    }
  }
  if (Engine::Image* hint = hintIcon.Get()) {
    hint->Owner()->SetActive(result != nullptr && result->hinted);
  }
}

void LevelListItem::Setup(LevelData* const& levelData) {
  if (levelData == nullptr) {
    return;
  }
  if (Engine::TextLabel* number = levelNumberText.Get()) {
    number->text = std::to_string(levelData->LevelIndex() + 1);
  }
  GameManager* game = GameManager::Instance();
  // A completed level stays playable whatever the lock rules say: completion wins. A broken
  // level (its file did not parse at load) cannot be played whatever the progress says; its
  // number stays, so the player can tell which one it is and tap it to hear why.
  if (levelData->IsBroken()) {
    SetBroken();
  } else if (game != nullptr && game->IsLevelCompleted(*levelData)) {
    SetCompleted();
  } else if (game != nullptr && game->IsLevelLocked(*levelData)) {
    SetLocked();
  } else {
    SetPlayable();
  }
  const bool open = state == DisplayState::Playable;
  SetNext(open && game != nullptr && levelData->LevelIndex() == game->NextLevelIndex(levelData->PackId()));
  ShowResult(*levelData);
}

void LevelListItem::SetCompleted() {
  state = DisplayState::Completed;
  Apply(true, true, false, completedColor);
}

void LevelListItem::SetLocked() {
  state = DisplayState::Locked;
  Apply(false, false, true, lockedColor);
}

void LevelListItem::SetPlayable() {
  state = DisplayState::Playable;
  Apply(true, false, false, playableColor);
}

void LevelListItem::SetBroken() {
  state = DisplayState::Broken;
  Apply(true, false, false, brokenColor);
}

void LevelListItem::Apply(bool number, bool complete, bool locked, Engine::Color tint) {
  if (Engine::TextLabel* text = levelNumberText.Get()) {
    text->SetEnabled(number);
  }
  SetIconShown(completeIcon.Get(), complete);
  SetIconShown(lockedIcon.Get(), locked);
  if (Engine::Image* image = background.Get()) {
    image->color = tint;
  }
}

}  // namespace Tovrek::Tessary
