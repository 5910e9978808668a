#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"

namespace Tovrek::Tessary {

class GameArea;

// A hand that shows a new player what to do: it presses on one piece, drags a see-through copy of
// it to the piece's spot and lets go, over and over, until it is hidden. It follows the board as it
// is (wherever the piece lies now), steps aside while the player's own finger is down, and never
// takes a press.
//
// It lives on the board's object and draws over the grid and the tray.
class GuideHand : public Engine::ComponentOf<GuideHand> {
public:
  // One showing, from fading in at the piece to a short rest after fading out.
  static constexpr float CycleDuration = 2.4f;
  static constexpr float FadeInEnd = 0.3f;
  static constexpr float PressEnd = 0.45f;
  static constexpr float MoveEnd = 1.45f;
  static constexpr float ReleaseEnd = 1.6f;
  static constexpr float FadeOutEnd = 1.9f;
  static constexpr float PressedScale = 0.88f;
  static constexpr float GhostAlpha = 0.7f;

  void Show(const GameArea& board, int piece);
  void Hide();
  bool IsShowing() const { return piece >= 0; }
  // The piece it drags; -1 while hidden.
  int Piece() const { return piece; }
  // Seconds into the present showing.
  float CycleTime() const { return time; }
  // Where the fingertip points, in world space; what it shows as it is now.
  Engine::Vec2 FingertipWorld() const;
  float Alpha() const;

  void Update() override;

private:
  void EnsureHand();
  // The copy of the piece the hand carries: one image per cell, in the piece's colours.
  void BuildGhost(const GameArea& area);
  // Where the piece's anchor tile is now and the cell it belongs on; false when either is gone.
  bool TryGetPath(Engine::Vec2& from, Engine::Vec2& to) const;
  void Apply();

  Engine::Handle<GameArea> board;
  int piece = -1;
  float time = 0;
  Engine::Handle<Engine::SceneObject> hand;
  Engine::Handle<Engine::FadeGroup> fade;
  Engine::Handle<Engine::SceneObject> ghost;
  Engine::Handle<Engine::FadeGroup> ghostFade;
};

}  // namespace Tovrek::Tessary
