#pragma once

#include <any>
#include <string>
#include <vector>

#include "board/BoardCelebration.h"
#include "board/GameArea.h"
#include "board/GuideHand.h"
#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

// The screen ("game") that holds the board and the hint, undo and reset buttons. The board is
// built once and set up again for every level that starts, every reset and every undo.
class GameScreen : public Engine::ComponentOf<GameScreen, Screen> {
public:
  static constexpr const char* HintRefusedSoundId = "hint-refused";
  static constexpr const char* UndoKey = "ctrl+z";

  Engine::Handle<GameArea> gameArea;
  // On the board's object; plays when the last piece lands, before the level complete popup.
  Engine::Handle<BoardCelebration> celebration;
  // The first level's guide, on the board's object, and the line under the board that the first
  // level of a new kind of grid explains itself with.
  Engine::Handle<GuideHand> guideHand;
  Engine::Handle<Engine::TextLabel> guideLine;

  // The guides' ids, as the save keeps them.
  static constexpr const char* FirstDragGuideId = "first_drag";
  static constexpr const char* TrianglesGuideId = "triangles";
  static constexpr const char* HexagonsGuideId = "hexagons";
  // The HINT button, its caption and its price. Once there is nothing left to hint, the button
  // shows as spent: dimmed to spentHintAlpha, the price hidden and the caption centred.
  Engine::Handle<Engine::SceneObject> hintButton;
  Engine::Handle<Engine::SceneObject> hintCaption;
  Engine::Handle<Engine::SceneObject> hintPrice;
  float spentHintAlpha = 0.45f;
  // The UNDO button, dimmed the same way while there is nothing to take back.
  Engine::Handle<Engine::SceneObject> undoButton;

  void Initialize() override;
  void Update() override;
  // Whether every piece of the active level is hinted or lies right, so a hint has nothing to show.
  bool IsHintSpent() const;
  // Bound to the hint, undo and reset buttons.
  void OnHintClicked();
  void OnUndoClicked();
  void OnResetClicked();
  void OnLevelStarted(const std::string& eventId, const std::vector<std::any>& data);
  void OnActiveLevelCompleted(const std::string& eventId, const std::vector<std::any>& data);
  // Less movement for players who ask for it: no wave or confetti, and a shorter pause before
  // the level complete popup.
  void SetReducedMotion(bool reduced);

private:
  void SetupGameArea();
  // Shows what the level starting now has to teach, unless it was shown before.
  void StartGuides();
  void UpdateGuides();
  void HideGuideLine();
  void ShowHintSpent(bool spent);
  void ShowUndoAvailable(bool available);
  // Whether the board is what the player is looking at: on screen, no popup over it.
  bool IsInFront() const;

  std::string guideLineId;  // the guide the line shows; empty while it shows none
  bool hintShownSpent = false;
  bool undoShownAvailable = true;
  float hintCaptionX = 0;
};

}  // namespace Tovrek::Tessary
