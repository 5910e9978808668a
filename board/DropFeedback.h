#pragma once

#include "engine/Math.h"
#include "engine/UINode.h"

namespace Tovrek::Tessary {

// How a released piece answers the player: a piece that cannot land shakes its head before it
// goes back, a piece that lands gives a small squash as it settles. Both are tweens on the
// piece's container, so picking the piece up again (which ends its tweens) ends them too.
class DropFeedback {
public:
  static constexpr float ShakeDuration = 0.3f;
  static constexpr float ShakeDegrees = 9;
  static constexpr float SquashDuration = 0.22f;
  // How much wider (and flatter) the piece starts its squash than it ends.
  static constexpr float SquashAmount = 0.12f;
  // The drop preview's colour over a spot where the piece does not fit.
  static constexpr Engine::Color RefusedTint{0.93f, 0.27f, 0.27f, 1};

  // A damped side-to-side wobble about the node's pivot, ending straight.
  static void Shake(Engine::UINode& node);
  // From a little wide and flat back to the node's present scale.
  static void Squash(Engine::UINode& node);
};

}  // namespace Tovrek::Tessary
