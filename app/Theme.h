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

  static constexpr Engine::Color Coin{1.000f, 0.800f, 0.298f, 1};
  static constexpr Engine::Color CoinRim{0.851f, 0.573f, 0.141f, 1};
  static constexpr Engine::Color Locked{0.431f, 0.471f, 0.561f, 1};
  static constexpr Engine::Color Track{0.102f, 0.125f, 0.184f, 1};    // empty part of bars and switches
  static constexpr Engine::Color Broken{0.549f, 0.251f, 0.259f, 1};   // a level that cannot be played
  static constexpr Engine::Color Dim{0.027f, 0.035f, 0.059f, 0.72f};  // behind popups
  // One accent per geometry, the colours of the home screen's shape row.
  static constexpr Engine::Color SquaresAccent{0.937f, 0.325f, 0.314f, 1};
  static constexpr Engine::Color TrianglesAccent{0.259f, 0.647f, 0.961f, 1};
  static constexpr Engine::Color HexagonsAccent{0.384f, 0.780f, 0.545f, 1};
  static constexpr Engine::Color GiftBody{0.937f, 0.325f, 0.314f, 1};
  static constexpr Engine::Color GiftRibbon{1.000f, 0.851f, 0.400f, 1};

  static constexpr float CornerRadius = 28;
  static constexpr float TitleSize = 150;
  static constexpr float HeadingSize = 64;
  static constexpr float BodySize = 44;
  static constexpr float CaptionSize = 36;
  static constexpr float ButtonTextSize = 52;

  // Spacing, in reference units (1080 × 1920).
  static constexpr float Margin = 60;
  static constexpr float Gap = 24;
  static constexpr float TopBarHeight = 190;
  static constexpr float ButtonHeight = 150;
  static constexpr float SmallButtonSize = 120;
  static constexpr float PopupWidth = 900;

  // How the game's buttons look: a fill, its text and how round the corners are.
  struct ButtonStyle {
    Engine::Color fill;
    Engine::Color text;
    float radius = 75;
    float fontSize = ButtonTextSize;
  };
  static constexpr ButtonStyle PrimaryButton{Accent, AccentText, 75, ButtonTextSize};
  static constexpr ButtonStyle SecondaryButton{PanelLight, Text, 75, ButtonTextSize};
  static constexpr ButtonStyle PositiveButton{Positive, AccentText, 75, ButtonTextSize};
  static constexpr ButtonStyle RoundButton{PanelLight, Text, 60, HeadingSize};
  static constexpr const char* ButtonSoundId = "button-click";
};

}  // namespace Tovrek::Tessary
