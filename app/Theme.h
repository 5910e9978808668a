#pragma once

#include "engine/Math.h"

namespace Tovrek::Tessary {

// The game's colours and sizes, in one place so that every screen looks like the same game.
struct Theme {
  static constexpr Engine::Color Background{0.114f, 0.145f, 0.216f, 1};  // deep slate
  static constexpr Engine::Color Panel{0.165f, 0.204f, 0.290f, 1};
  static constexpr Engine::Color PanelLight{0.227f, 0.275f, 0.373f, 1};
  static constexpr Engine::Color Text{0.965f, 0.957f, 0.925f, 1};  // warm white
  static constexpr Engine::Color TextMuted{0.690f, 0.725f, 0.800f, 1};
  static constexpr Engine::Color Accent{1.000f, 0.725f, 0.259f, 1};  // amber
  static constexpr Engine::Color AccentText{0.161f, 0.110f, 0.039f, 1};
  static constexpr Engine::Color Positive{0.384f, 0.780f, 0.545f, 1};

  static constexpr float CornerRadius = 28;
  static constexpr float TitleSize = 150;
  static constexpr float HeadingSize = 64;
  static constexpr float BodySize = 44;
};

}  // namespace Tovrek::Tessary
