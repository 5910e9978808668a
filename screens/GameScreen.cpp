#include "screens/GameScreen.h"

#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "puzzle/GameManager.h"
#include "screens/LevelCompletePopup.h"
#include "services/CurrencyText.h"
#include "services/GameEventManager.h"
#include "services/SoundManager.h"
#include "ui/LocalizedText.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

namespace {

// The string-table key of the line under the board, by guide.
struct GuideText {
  const char* guideId;
  const char* key;
};
constexpr GuideText GuideLines[] = {
    {GameScreen::TrianglesGuideId, "guide.triangles"},
    {GameScreen::HexagonsGuideId, "guide.hexagons"},
};

const char* GuideLineKey(const std::string& guideId) {
  for (const GuideText& line : GuideLines) {
    if (guideId == line.guideId) {
      return line.key;
    }
  }
  return nullptr;
}

// Whether the level opens its pack and no pack before it in the catalogue opens with a level of
// the same kind: the player meets that kind of grid here for the first time.
bool IsFirstOfItsKind(GameManager& game, LevelData& level) {
  if (level.LevelIndex() != 0) {
    return false;
  }
  for (BundleInfo& bundle : game.bundleInfos) {
    for (PackInfo& pack : bundle.packInfos) {
      const auto& levels = pack.LevelDatas();
      if (levels.empty()) {
        continue;
      }
      LevelData& first = *levels.front();
      if (&first == &level) {
        return true;
      }
      if (first.TryParse() && first.Type() == level.Type()) {
        return false;
      }
    }
  }
  return false;
}

}  // namespace

void GameScreen::Initialize() {
  Screen::Initialize();
  if (const Engine::SceneObject* caption = hintCaption.Get()) {
    hintCaptionX = caption->Node().anchoredPosition.x;
  }
  if (GameArea* area = gameArea.Get()) {
    area->Initialize();
  }
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->RegisterEventHandler(GameEventManager::LevelStartedEventId,
                                 GameEventManager::EventHandler::Bind(this, &GameScreen::OnLevelStarted));
    events->RegisterEventHandler(GameEventManager::ActiveLevelCompletedEventId,
                                 GameEventManager::EventHandler::Bind(this, &GameScreen::OnActiveLevelCompleted));
  }
  SetReducedMotion(celebration && celebration->IsReducedMotion());
}

void GameScreen::OnLevelStarted(const std::string&, const std::vector<std::any>&) {
  SetupGameArea();
  StartGuides();
}

void GameScreen::StartGuides() {
  GuideHand* hand = guideHand.Get();
  if (hand != nullptr) {
    hand->Hide();
  }
  HideGuideLine();
  GameManager* game = GameManager::Instance();
  GameArea* area = gameArea.Get();
  LevelData* level = game != nullptr ? game->ActiveLevelData() : nullptr;
  if (level == nullptr || area == nullptr || !level->TryParse() || level->Shapes().empty()) {
    return;
  }
  auto& bundles = game->bundleInfos;
  const bool isVeryFirst = !bundles.empty() && !bundles.front().packInfos.empty() &&
                           !bundles.front().packInfos.front().LevelDatas().empty() &&
                           bundles.front().packInfos.front().LevelDatas().front().get() == level;
  if (isVeryFirst && hand != nullptr && !game->IsGuideShown(FirstDragGuideId)) {
    hand->Show(*area, 0);
  }
  const char* lineId = level->Type() == LevelData::LevelType::Triangle  ? TrianglesGuideId
                       : level->Type() == LevelData::LevelType::Hexagon ? HexagonsGuideId
                                                                        : nullptr;
  Engine::TextLabel* line = guideLine.Get();
  if (lineId != nullptr && line != nullptr && !game->IsGuideShown(lineId) && IsFirstOfItsKind(*game, *level)) {
    guideLineId = lineId;
    if (const char* key = GuideLineKey(guideLineId)) {
      LocalizedText::Set(*line, key);
    }
    line->Owner()->SetActive(true);
  }
}

void GameScreen::HideGuideLine() {
  guideLineId.clear();
  if (Engine::TextLabel* line = guideLine.Get()) {
    line->Owner()->SetActive(false);
  }
}

void GameScreen::UpdateGuides() {
  GuideHand* hand = guideHand.Get();
  const GameArea* area = gameArea.Get();
  if (hand == nullptr || !hand->IsShowing() || area == nullptr) {
    return;
  }
  // Done once the player has put the piece where the hand takes it.
  const int piece = hand->Piece();
  const auto& pieces = area->ShapeObjects();
  if (piece < 0 || static_cast<std::size_t>(piece) >= pieces.size() ||
      pieces[static_cast<std::size_t>(piece)]->shape == nullptr) {
    hand->Hide();
    return;
  }
  if (area->Occupancy().PlaceOf(piece) == pieces[static_cast<std::size_t>(piece)]->shape->Anchor()) {
    hand->Hide();
    if (GameManager* game = GameManager::Instance()) {
      game->MarkGuideShown(FirstDragGuideId);
    }
  }
}

void GameScreen::OnActiveLevelCompleted(const std::string&, const std::vector<std::any>&) {
  // A level played to the end has taught what its guides showed.
  GameManager* game = GameManager::Instance();
  // A gift's coins are already credited; the counters keep the old balance through the
  // celebration, until the popup's box lets them out.
  LevelCompletePopup::Values values;
  if (game != nullptr && game->IsLevelCompletePopupPending() &&
      LevelCompletePopup::ReadValues(game->PendingLevelCompleteValues(), values) && values.gift) {
    if (Engine::Scene* scene = Engine::Scene::Current()) {
      for (CurrencyText* text : scene->FindAll<CurrencyText>()) {
        if (text->currencyId == GameManager::CoinsCurrencyId) {
          text->HoldBack(values.coins);
        }
      }
    }
  }
  if (!guideLineId.empty() && game != nullptr) {
    game->MarkGuideShown(guideLineId);
  }
  HideGuideLine();
  if (GuideHand* hand = guideHand.Get(); hand != nullptr && hand->IsShowing()) {
    hand->Hide();
    if (game != nullptr) {
      game->MarkGuideShown(FirstDragGuideId);
    }
  }
  BoardCelebration* party = celebration.Get();
  if (const GameArea* area = gameArea.Get(); party != nullptr && area != nullptr) {
    party->Play(*area);
  }
}

void GameScreen::SetReducedMotion(bool reduced) {
  BoardCelebration* party = celebration.Get();
  if (party != nullptr) {
    party->SetReducedMotion(reduced);
  }
  // The popup waits for the celebration; a board without one opens it at once.
  if (GameManager* game = GameManager::Instance()) {
    game->SetLevelCompletePopupDelay(party != nullptr ? party->PauseSeconds() : 0.0f);
  }
}

void GameScreen::SetupGameArea() {
  GameManager* game = GameManager::Instance();
  GameArea* area = gameArea.Get();
  if (game == nullptr || area == nullptr) {
    return;
  }
  // The celebration's tiles go back to the pools as the board is set up again: as they were.
  if (BoardCelebration* party = celebration.Get()) {
    party->Stop();
  }
  LevelData* level = game->ActiveLevelData();
  LevelSaveData* save = game->ActiveLevelSaveData();
  if (level != nullptr && save != nullptr) {
    // Pieces the board sends back from a saved state that does not fit are mends, not moves.
    game->SetRecordingUndoSteps(false);
    area->SetupLevel(*level, *save);
    game->SetRecordingUndoSteps(true);
  }
}

bool GameScreen::IsHintSpent() const {
  const GameManager* game = GameManager::Instance();
  return game != nullptr && game->IsLevelDataAvailable() && !game->HasHintLeft();
}

void GameScreen::Update() {
  // Every drop can change what is left to hint, and drops reach the level play, not this screen.
  const bool spent = IsHintSpent();
  if (spent != hintShownSpent) {
    ShowHintSpent(spent);
  }
  UpdateGuides();
  const GameManager* game = GameManager::Instance();
  const bool canUndo = game != nullptr && game->HasUndoStep();
  if (canUndo != undoShownAvailable) {
    ShowUndoAvailable(canUndo);
  }
  if (Engine::Device::KeyWentDown(UndoKey) && IsInFront()) {
    OnUndoClicked();
  }
}

bool GameScreen::IsInFront() const {
  const ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
  const PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
  return screens != nullptr && screens->CurrentScreenId() == Id() &&
         (popups == nullptr || popups->ActivePopups().empty());
}

void GameScreen::ShowUndoAvailable(bool available) {
  undoShownAvailable = available;
  if (Engine::SceneObject* button = undoButton.Get()) {
    // Dimmed, not disabled, like the spent hint: a press on it is still answered.
    auto* fade = button->GetComponent<Engine::FadeGroup>();
    if (fade == nullptr) {
      fade = button->AddComponent<Engine::FadeGroup>();
    }
    fade->alpha = available ? 1.0f : spentHintAlpha;
  }
}

void GameScreen::ShowHintSpent(bool spent) {
  hintShownSpent = spent;
  if (Engine::SceneObject* button = hintButton.Get()) {
    // Dimmed but still pressable, so that a press is answered.
    auto* fade = button->GetComponent<Engine::FadeGroup>();
    if (fade == nullptr) {
      fade = button->AddComponent<Engine::FadeGroup>();
    }
    fade->alpha = spent ? spentHintAlpha : 1.0f;
  }
  if (Engine::SceneObject* price = hintPrice.Get()) {
    price->SetActive(!spent);
  }
  if (Engine::SceneObject* caption = hintCaption.Get()) {
    caption->Node().anchoredPosition.x = spent ? 0.0f : hintCaptionX;
  }
}

void GameScreen::OnHintClicked() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    return;
  }
  if (IsHintSpent()) {
    if (SoundManager* sounds = SoundManager::Instance()) {
      sounds->Play(HintRefusedSoundId);
    }
    return;
  }
  int shapeIndex = -1;
  // On false the game manager has already dealt with the missing coins.
  if (game->TryUseHint(shapeIndex)) {
    if (GameArea* area = gameArea.Get()) {
      area->DisplayHint(shapeIndex);
    }
  }
}

void GameScreen::OnUndoClicked() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || !game->TryUndo()) {
    if (SoundManager* sounds = SoundManager::Instance()) {
      sounds->Play(HintRefusedSoundId);
    }
    return;
  }
  // Rebuilt from the state, like a reset: the board never holds a position the state does not.
  SetupGameArea();
}

void GameScreen::OnResetClicked() {
  if (GameManager* game = GameManager::Instance()) {
    game->ResetActiveLevel();
  }
  // The board is rebuilt from the reset state rather than patched piece by piece.
  SetupGameArea();
}

}  // namespace Tovrek::Tessary
