/*
 * Supplies the fixed colour and pattern tables and shares the colours out among a level's pieces.
 * Assign asks Neighbours which pieces touch in the solution, then walks the pieces once in index
 * order and picks a colour for each, ranking equally used candidates with Distance; a choice is
 * not revisited once made. The only state kept between calls is the two tables, each built on
 * first use. Pieces, colours and patterns are tied together by index alone, so the order of both
 * tables matters.
 */
#include "board/PiecePalette.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "puzzle/LevelGeometry.h"

namespace Tovrek::Tessary {

using Engine::Color;
using Engine::Vec2;

namespace {

using Kind = PiecePalette::Mark::Kind;

// The one size serves both axes, and the trailing zeros mean no rotation and a filled mark.
PiecePalette::Mark Dot(Vec2 centre, float size) { return {Kind::Dot, centre, {size, size}, 0, 0}; }
PiecePalette::Mark Bar(Vec2 centre, Vec2 size, float rotation = 0) { return {Kind::Bar, centre, size, rotation, 0}; }

}  // namespace

const std::vector<Color>& PiecePalette::Colors() {
  // Hues from a palette that stays distinct under the common colour-vision deficiencies, each in
  // turn light, middle and dark, so consecutive pieces differ in lightness too; the last four
  // only come into play on levels with more than twelve pieces.
  static const std::vector<Color> colors = [] {
    static const char* const hex[] = {"#0072B2", "#F0C44C", "#B5487E", "#56B4E9", "#8C5A12", "#7FD6A4",
                                      "#D55E00", "#3B2F8F", "#F5A3C7", "#009E73", "#E69F00", "#B8E186",
                                      "#C8303F", "#A58FE0", "#2A6F2A", "#E8E2D0"};
    std::vector<Color> list;
    for (const char* value : hex) {
      list.push_back(Color::FromHex(value));
    }
    return list;
  }();
  return colors;
}

const std::vector<PiecePalette::Pattern>& PiecePalette::Patterns() {
  // Entry i goes with colour i, so this list must stay as long as the one in Colors(), and no
  // entry may hold more than MaxMarks strokes.
  static const std::vector<Pattern> patterns = {
      {Dot({0, 0}, 26)},
      {Dot({-11, 0}, 16), Dot({11, 0}, 16)},
      {Dot({0, 11}, 14), Dot({-10, -7}, 14), Dot({10, -7}, 14)},
      {Dot({-9, 9}, 13), Dot({9, 9}, 13), Dot({-9, -9}, 13), Dot({9, -9}, 13)},
      {Bar({0, 0}, {50, 10})},
      {Bar({0, 0}, {10, 50})},
      {Bar({0, 0}, {50, 10}, 45)},
      {Bar({0, 0}, {50, 10}, -45)},
      {Bar({0, 0}, {46, 9}), Bar({0, 0}, {9, 46})},
      {Bar({0, 0}, {46, 9}, 45), Bar({0, 0}, {46, 9}, -45)},
      {{Kind::Ring, {0, 0}, {42, 42}, 0, 6}},
      {{Kind::Ring, {0, 0}, {48, 48}, 0, 5}, Dot({0, 0}, 14)},
      {Bar({0, 9}, {46, 8}), Bar({0, -9}, {46, 8})},
      {Bar({-9, 0}, {8, 46}), Bar({9, 0}, {8, 46})},
      {{Kind::Diamond, {0, 0}, {30, 30}, 45, 5}},
      {Bar({0, 13}, {40, 6}), Bar({0, 0}, {46, 6}), Bar({0, -13}, {40, 6})},
  };
  return patterns;
}

Color PiecePalette::MarkColorOn(Color color) {
  // Green weighs most and blue least, as the eye sees them. #F0C44C comes to about 0.77 and gets
  // dark strokes; #0072B2 comes to about 0.37 and gets light ones.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  return luminance > 0.45f ? Color{0.08f, 0.09f, 0.12f, 0.62f} : Color{1, 1, 1, 0.78f};
}

float PiecePalette::Distance(Color a, Color b) {
  // The "red mean" weighting: cheap, and close enough to how far apart colours look.
  const float r = (a.r - b.r) * 255;
  const float g = (a.g - b.g) * 255;
  const float bl = (a.b - b.b) * 255;
  // The mean red, 0 to 255, shifts weight between the other two terms: at 0 red counts 2 and blue
  // almost 3, at 255 the reverse. Green stays at 4, and alpha plays no part.
  const float mean = (a.r + b.r) * 255 / 2;
  return std::sqrt((2 + mean / 256) * r * r + 4 * g * g + (2 + (255 - mean) / 256) * bl * bl) / 3;
}

std::vector<std::vector<int>> PiecePalette::Neighbours(LevelData& level) {
  const std::vector<LevelData::Shape>& shapes = level.Shapes();
  // Maps each solution cell to the piece covering it, so the search below needs one lookup per
  // adjacent cell instead of a scan of all shapes.
  std::map<std::pair<int, int>, int> owner;
  for (const LevelData::Shape& shape : shapes) {
    for (const CellPos& cell : shape.cellPositions) {
      owner[{cell.x, cell.y}] = shape.index;
    }
  }
  std::vector<std::vector<int>> neighbours(shapes.size());
  const LevelData::LevelType type = level.Type();
  const bool vertical = level.IsVertHexagons();
  for (const LevelData::Shape& shape : shapes) {
    if (shape.index < 0 || static_cast<std::size_t>(shape.index) >= shapes.size()) {
      continue;
    }
    auto& list = neighbours[static_cast<std::size_t>(shape.index)];
    for (const CellPos& cell : shape.cellPositions) {
      for (const CellPos& next : LevelGeometry::Neighbours(type, vertical, cell)) {
        const auto found = owner.find({next.x, next.y});
        // A cell with no owner belongs to no piece, and a piece's own cells don't make it its own
        // neighbour.
        if (found != owner.end() && found->second != shape.index) {
          list.push_back(found->second);
        }
      }
    }
    // A neighbour is added once for each pair of touching cells, so a border three pairs long
    // lists it three times. unique drops only adjacent repeats, hence the sort first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return neighbours;
}

std::vector<int> PiecePalette::Assign(LevelData& level, const std::vector<Color>& colors) {
  const std::size_t pieces = level.Shapes().size();
  std::vector<int> assigned(pieces, 0);
  if (colors.empty()) {
    return assigned;
  }
  const std::vector<std::vector<int>> neighbours = Neighbours(level);
  std::vector<int> uses(colors.size(), 0);
  std::vector<bool> done(pieces, false);
  // In piece order, so that the first pieces of every level keep the palette's first colours.
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    std::vector<bool> besideIt(colors.size(), false);
    for (int other : neighbours[piece]) {
      // Pieces later in the order have no colour yet; their entry in `assigned` is still 0 and
      // would pass for the palette's first colour.
      if (done[static_cast<std::size_t>(other)]) {
        besideIt[static_cast<std::size_t>(assigned[static_cast<std::size_t>(other)])] = true;
      }
    }
    int best = -1;
    float bestApart = -1;
    for (std::size_t c = 0; c < colors.size(); ++c) {
      // Least used first (a colour of its own while any is left), never a neighbour's when
      // another will do, and then as far from the neighbours' colours as the palette allows.
      float apart = FLT_MAX;
      for (int other : neighbours[piece]) {
        if (done[static_cast<std::size_t>(other)]) {
          apart = std::min(
              apart, Distance(colors[c], colors[static_cast<std::size_t>(assigned[static_cast<std::size_t>(other)])]));
        }
      }
      // The first colour is taken unconditionally, so `best` is a valid index from here on. With
      // no coloured neighbour, `apart` stays FLT_MAX for each colour and the lowest index among
      // the least used wins.
      if (best < 0) {
        best = static_cast<int>(c);
        bestApart = apart;
        continue;
      }
      const auto b = static_cast<std::size_t>(best);
      // Pairs compare left to right, so avoiding a neighbour's colour outranks even use: a colour
      // used twice elsewhere, (0, 2), beats one used once but next door, (1, 1). Distance decides
      // only between equal pairs.
      const auto key = [&](std::size_t i) { return std::pair{besideIt[i] ? 1 : 0, uses[i]}; };
      if (key(c) < key(b) || (key(c) == key(b) && apart > bestApart)) {
        best = static_cast<int>(c);
        bestApart = apart;
      }
    }
    assigned[piece] = best;
    uses[static_cast<std::size_t>(best)] += 1;
    done[piece] = true;
  }
  return assigned;
}

}  // namespace Tovrek::Tessary
