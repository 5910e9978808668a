#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// The piece colours of a level and the patterns that tell them apart without colour.
//
// Every piece of a level gets a colour of its own while the palette lasts; when the level has
// more pieces than colours, a colour comes back only on pieces that do not touch. Among the
// colours still free, a piece takes the one farthest from its neighbours' colours, so that two
// pieces side by side in the solution never look alike.
class PiecePalette {
public:
  // One stroke of a pattern, in a space of radius 30 around the middle of a tile, y upwards.
  struct Mark {
    enum class Kind { Dot, Bar, Ring, Diamond };
    Kind kind = Kind::Dot;
    Engine::Vec2 centre;
    Engine::Vec2 size;
    float rotation = 0;  // degrees, counter-clockwise
    float outline = 0;   // 0 fills the mark
  };
  static constexpr int MaxMarks = 4;
  static constexpr float PatternRadius = 30;
  using Pattern = std::vector<Mark>;

  // Sixteen colours: the twelve of three lightness bands, and four more before any repeats.
  static const std::vector<Engine::Color>& Colors();
  // One pattern for each colour, all different: dots, bars, stripes, crosses, rings.
  static const std::vector<Pattern>& Patterns();
  // Dark strokes on light colours, light ones on dark colours.
  static Engine::Color MarkColorOn(Engine::Color color);

  // For every piece of the level, by piece index, the index of its colour among `colors`.
  static std::vector<int> Assign(LevelData& level, const std::vector<Engine::Color>& colors);
  // Which pieces touch in the solution, by piece index (each list sorted, no piece itself).
  static std::vector<std::vector<int>> Neighbours(LevelData& level);
  // How far apart two colours look, roughly: 0 for the same colour, about 765 at most.
  static float Distance(Engine::Color a, Engine::Color b);
};

}  // namespace Tovrek::Tessary
