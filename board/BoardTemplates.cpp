#include "board/BoardTemplates.h"

#include <string>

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
  BuildSet(gameArea.Authored().squareTilePrefabs, holder, "square", {SpriteShape::RoundedRectangle, {s, s}, s * 0.16f});
  BuildSet(gameArea.Authored().triangleTilePrefabs, holder, "triangle",
           {SpriteShape::TriangleUp, {s, s * HalfSqrt3}, 0});
  BuildSet(gameArea.Authored().triangleFlippedTilePrefabs, holder, "triangle_flipped",
           {SpriteShape::TriangleDown, {s, s * HalfSqrt3}, 0});
  BuildSet(gameArea.Authored().hexagonVerticalTilePrefabs, holder, "hexagon_vertical",
           {SpriteShape::HexagonPointyTop, {s * HalfSqrt3, s}, 0});
  BuildSet(gameArea.Authored().hexagonHorizontalTilePrefabs, holder, "hexagon_horizontal",
           {SpriteShape::HexagonFlatTop, {s, s * HalfSqrt3}, 0});
  gameArea.Authored().shapeColors = PieceColors();
}

std::vector<Color> BoardTemplates::PieceColors() {
  // Hues from a palette that stays distinct under the common colour-vision deficiencies, each in
  // turn light, middle and dark, so consecutive pieces always differ in lightness too.
  static const char* const hex[] = {"#0072B2", "#F0C44C", "#B5487E", "#56B4E9", "#8C5A12", "#7FD6A4",
                                    "#D55E00", "#3B2F8F", "#F5A3C7", "#009E73", "#E69F00", "#B8E186"};
  std::vector<Color> colors;
  for (const char* value : hex) {
    colors.push_back(Color::FromHex(value));
  }
  return colors;
}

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
