/*
 * Builds a fixed screen from scene objects: a title block, a row of coloured tiles, a scrolling
 * list and a button, whose taps are only written to the log. Small helpers place a box, paint it
 * and put text in it; Build works from the canvas down, because an object is given its parent when
 * it is created. Offsets count y upwards, so whatever hangs from the top edge has a negative y.
 */
#include "app/HomeScene.h"

#include "app/Theme.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayout.h"

namespace Tovrek::Tessary {

using namespace Engine;

namespace {

// Both anchors are one point, so the box doesn't stretch with its parent and `position` is its
// offset from that point. With anchor {0.5, 1}, the middle of the top edge, the title's {0, -260}
// puts it 260 units below that edge.
SceneObject* Box(const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* object = SceneObject::Create(name, parent);
  UINode& node = object->Node();
  node.anchorMin = node.anchorMax = anchor;
  node.anchoredPosition = position;
  node.sizeDelta = size;
  return object;
}

Image* Paint(SceneObject* object, Color color, SpriteShape shape = SpriteShape::Rectangle, float radius = 0) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite.shape = shape;
  image->sprite.cornerRadius = radius;
  return image;
}

// The text sits on a child stretched over `parent`, so the parent can carry an Image and a Button
// of its own, as PlayButton does.
TextLabel* Label(SceneObject* parent, const std::string& text, float size, Color color,
                 TextAlignment alignment = TextAlignment::Center) {
  SceneObject* object = SceneObject::Create("Label", parent);
  object->Node().Stretch();
  auto* label = object->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  return label;
}

}  // namespace

// Always returns true and leaves the error string untouched.
bool HomeScene::Build(std::string& /*error*/) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->Node().Stretch();

  SceneObject* background = SceneObject::Create("Background", canvas);
  background->Node().Stretch();
  Paint(background, Theme::Background)->raycastTarget = false;

  SceneObject* title = Box("Title", canvas, {0.5f, 1}, {0, -260}, {1000, 200});
  Label(title, "Tessary", Theme::TitleSize, Theme::Text);
  SceneObject* subtitle = Box("Subtitle", canvas, {0.5f, 1}, {0, -390}, {1000, 80});
  Label(subtitle, "Fill every cell", Theme::HeadingSize * 0.75f, Theme::TextMuted);

  // A row of the three cell shapes the game is played on.
  const SpriteShape shapes[] = {SpriteShape::RoundedRectangle, SpriteShape::TriangleUp, SpriteShape::HexagonPointyTop,
                                SpriteShape::TriangleDown, SpriteShape::Circle};
  const Color colours[] = {{0.937f, 0.325f, 0.314f, 1},
                           {0.259f, 0.647f, 0.961f, 1},
                           {0.384f, 0.780f, 0.545f, 1},
                           {0.667f, 0.482f, 0.929f, 1},
                           Theme::Accent};
  // i - 2 centres the row: x is -340, -170, 0, 170 and 340, and tiles 140 wide leave gaps of 30.
  // The bound 5 must match the length of both arrays.
  for (int i = 0; i < 5; ++i) {
    SceneObject* tile = Box("Tile", canvas, {0.5f, 1}, {static_cast<float>(i - 2) * 170.0f, -560}, {140, 140});
    Paint(tile, colours[i], shapes[i], 24)->raycastTarget = false;
  }

  // The list of packs, in a rounded panel that clips it.
  SceneObject* panel = Box("ListPanel", canvas, {0.5f, 0.5f}, {0, -180}, {920, 900});
  Paint(panel, Theme::Panel, SpriteShape::RoundedRectangle, Theme::CornerRadius);
  SceneObject* viewport = Box("Viewport", panel, {0.5f, 0.5f}, {0, 0}, {880, 860});
  viewport->AddComponent<RectMask>();
  Paint(viewport, Color::Clear());
  SceneObject* content = SceneObject::Create("Content", viewport);
  UINode& contentNode = content->Node();
  // Anchored along the viewport's top edge with the pivot at the top, so the list keeps the
  // viewport's width and its height grows downwards from the first row.
  contentNode.anchorMin = {0, 1};
  contentNode.anchorMax = {1, 1};
  contentNode.pivot = {0.5f, 1};
  contentNode.sizeDelta = {0, 0};
  auto* layout = content->AddComponent<VerticalLayout>();
  layout->spacing = 18;
  layout->padding = {0, 0, 10, 10};
  layout->controlChildWidth = true;
  layout->fitContentHeight = true;
  auto* scroll = viewport->AddComponent<ScrollView>();
  scroll->content = &contentNode;
  scroll->viewport = &viewport->Node();

  // 24 rows of 120 with 23 gaps of 18 need 3294 units before padding, against a viewport of 860,
  // so the list has to scroll.
  for (int i = 1; i <= 24; ++i) {
    SceneObject* row = SceneObject::Create("Row", content);
    row->Node().sizeDelta = {0, 120};
    Paint(row, Theme::PanelLight, SpriteShape::RoundedRectangle, 22);
    auto* button = row->AddComponent<Button>();
    const std::string name = "Pack " + std::to_string(i);
    // `name` is captured by value because the handler runs long after this pass of the loop has
    // ended.
    button->onClick.Add([name] { Log::Info("[Home] " + name + " tapped"); });
    SceneObject* text = Box("Name", row, {0, 0.5f}, {330, 0}, {560, 100});
    Label(text, name, Theme::BodySize, Theme::Text, TextAlignment::Left);
    SceneObject* count = Box("Count", row, {1, 0.5f}, {-110, 0}, {180, 100});
    Label(count, std::to_string(i * 3) + " levels", Theme::BodySize * 0.8f, Theme::TextMuted, TextAlignment::Right);
  }

  SceneObject* play = Box("PlayButton", canvas, {0.5f, 0}, {0, 190}, {560, 150});
  // A radius of 75 is half the height of 150, which makes both ends full half circles.
  Paint(play, Theme::Accent, SpriteShape::RoundedRectangle, 75);
  play->AddComponent<Button>()->onClick.Add([] { Log::Info("[Home] Play tapped"); });
  Label(play, "PLAY", Theme::HeadingSize, Theme::AccentText);
  return true;
}

}  // namespace Tovrek::Tessary
