#include "board/BoardTemplates.h"

#include <string>

#include "board/PiecePalette.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

using Engine::Color;
using Engine::SceneObject;
using Engine::SpriteShape;
using Engine::Vec2;

namespace {

constexpr float HalfSqrt3 = 0.8660254f;

// Colours of the empty board, chosen to sit quietly behind every piece colour.
const Color EmptyCell = Color::FromHex("#E6EAF0");
const Color BlockCell = Color::FromHex("#4A5362");
const Color Border = Color::FromHex("#2B313B");
const Color Outline = Color{0, 0, 0, 0.28f};
const Color Highlight = Color{1, 1, 1, 0.22f};

struct Look {
  SpriteShape shape;
  Vec2 size;
  float cornerRadius;
  // The circle inside the shape the colour-blind pattern keeps to: its centre from the tile's
  // centre, and its radius.
  Vec2 innerCentre;
  float innerRadius;
};

SceneObject* Node(const std::string& name, SceneObject* parent, Vec2 size) {
  SceneObject* object = SceneObject::Create(name, parent);
  object->Node().sizeDelta = size;
  return object;
}

Engine::Image* AddImage(SceneObject* parent, const std::string& name, const Look& look, float inset, Color color,
                        float outlineWidth = 0) {
  // The shape inside a rectangle shrunk by `inset` on each side, keeping the shape's proportions.
  const float scale = 1 - 2 * inset / look.size.x;
  SceneObject* object = Node(name, parent, look.size * scale);
  auto* image = object->AddComponent<Engine::Image>();
  image->sprite.shape = look.shape;
  image->sprite.cornerRadius = look.cornerRadius * scale;
  image->sprite.outlineWidth = outlineWidth;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

SceneObject* Template(SceneObject* holder, const std::string& name, Vec2 size) {
  SceneObject* object = Node(name, holder, size);
  object->SetActive(false);  // a prototype never runs; its clones are switched on by the pools
  return object;
}

void BuildSet(GameArea::TilePrefabs& prefabs, SceneObject* holder, const std::string& name, const Look& look) {
  // A piece tile: tinted face, a light rim on top for depth, and a dark outline for definition.
  SceneObject* tile = Template(holder, name + "_tile", look.size);
  auto* tileComponent = tile->AddComponent<Tile>();
  tileComponent->tileBkg = AddImage(tile, "bkg", look, 3, Color::White());
  AddImage(tile, "highlight", look, 9, Highlight, 4);
  AddImage(tile, "outline", look, 3, Outline, 3);
  // The pattern's strokes are laid out in a circle of PiecePalette::PatternRadius, scaled to the
  // shape's own inner circle; the board shapes them by the piece's colour.
  SceneObject* pattern = Node("pattern", tile, {0, 0});
  pattern->Node().anchoredPosition = look.innerCentre;
  const float scale = look.innerRadius / PiecePalette::PatternRadius;
  pattern->Node().localScale = {scale, scale};
  for (std::size_t i = 0; i < tileComponent->marks.size(); ++i) {
    SceneObject* mark = Node("mark", pattern, {10, 10});
    auto* image = mark->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    tileComponent->marks[i] = image;
  }
  pattern->SetActive(false);
  tileComponent->pattern = pattern;
  prefabs.tilePrefab = tile;

  SceneObject* empty = Template(holder, name + "_empty", look.size);
  AddImage(empty, "bkg", look, 4, EmptyCell);
  prefabs.emptyGridTilePrefab = empty;

  SceneObject* block = Template(holder, name + "_block", look.size);
  AddImage(block, "bkg", look, 4, BlockCell);
  AddImage(block, "rim", look, 10, Color{1, 1, 1, 0.12f}, 3);
  prefabs.blockGridTilePrefab = block;

  // Drawn behind each cell and a little larger, so the cells sit in a dark frame with thin seams.
  SceneObject* border = Template(holder, name + "_border", look.size);
  AddImage(border, "bkg", look, -5, Border);
  prefabs.borderGridTilePrefab = border;
}

}  // namespace

void BoardTemplates::Build(GameArea& gameArea, SceneObject* holder) {
  const float s = TileSize;
  // A triangle's inner circle sits a third of the way up from its flat side.
  const float triangleHeight = s * HalfSqrt3;
  const float triangleInner = s / (2 * 1.7320508f);
  BuildSet(gameArea.Authored().squareTilePrefabs, holder, "square",
           {SpriteShape::RoundedRectangle, {s, s}, s * 0.16f, {0, 0}, s * 0.36f});
  BuildSet(gameArea.Authored().triangleTilePrefabs, holder, "triangle",
           {SpriteShape::TriangleUp, {s, triangleHeight}, 0, {0, -triangleHeight / 6}, triangleInner * 0.82f});
  BuildSet(gameArea.Authored().triangleFlippedTilePrefabs, holder, "triangle_flipped",
           {SpriteShape::TriangleDown, {s, triangleHeight}, 0, {0, triangleHeight / 6}, triangleInner * 0.82f});
  BuildSet(gameArea.Authored().hexagonVerticalTilePrefabs, holder, "hexagon_vertical",
           {SpriteShape::HexagonPointyTop, {s * HalfSqrt3, s}, 0, {0, 0}, s * HalfSqrt3 * 0.38f});
  BuildSet(gameArea.Authored().hexagonHorizontalTilePrefabs, holder, "hexagon_horizontal",
           {SpriteShape::HexagonFlatTop, {s, s * HalfSqrt3}, 0, {0, 0}, s * HalfSqrt3 * 0.38f});
  gameArea.Authored().shapeColors = PieceColors();
}

std::vector<Color> BoardTemplates::PieceColors() { return PiecePalette::Colors(); }

GameArea* BoardTemplates::MakeStandaloneBoard(SceneObject* parent) {
  SceneObject* board = SceneObject::Create("board", parent);
  board->Node().sizeDelta = {1000, 1760};
  SceneObject* grid = SceneObject::Create("grid", board);
  SceneObject* tray = SceneObject::Create("tray", board);
  auto* layout = tray->AddComponent<Engine::GridLayout>();
  SceneObject* templates = SceneObject::Create("templates");
  templates->SetActive(false);
  auto* area = board->AddComponent<GameArea>();
  area->Authored().gridContainer = grid;
  area->Authored().shapesContainer = layout;
  area->Authored().maxCellSize = 220;
  Build(*area, templates);
  area->Initialize();
  return area;
}

}  // namespace Tovrek::Tessary
