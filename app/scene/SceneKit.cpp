/*
 * Assembles UI objects from a few primitives: Box and Fill create and place an object, Paint gives
 * it a sprite, and the button and icon functions build on these. An object is placed first and
 * gets its components afterwards. A Caption may carry a string-table key beside its text, and
 * SetCaption decides which of the two reaches the label. Placements for wide windows are gathered
 * in one OrientationLayout per screen root, which Orientation adds on first use. The icons are
 * drawn from rounded bars and circles measured as fractions of the requested size, so they scale
 * as a whole.
 */
#include "app/scene/SceneKit.h"

#include "services/ButtonSound.h"
#include "services/StringTable.h"
#include "ui/LocalizedText.h"

namespace Tovrek::Tessary::SceneKit {

using namespace Engine;

SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* object = SceneObject::Create(name, parent);
  UINode& node = object->Node();
  // Both anchors on one point make sizeDelta the object's full size rather than a difference from
  // the parent's.
  node.anchorMin = node.anchorMax = anchor;
  node.anchoredPosition = position;
  node.sizeDelta = size;
  return object;
}

SceneObject* Fill(const std::string& name, SceneObject* parent, float left, float bottom, float right, float top) {
  SceneObject* object = SceneObject::Create(name, parent);
  UINode& node = object->Node();
  node.Stretch();
  node.SetOffsetMin({left, bottom});
  // Insets count inward while node offsets count to the right and up, so right and top change
  // sign: insets of 10 all round become {10, 10} and {-10, -10}.
  node.SetOffsetMax({-right, -top});
  return object;
}

Image* Paint(SceneObject* object, Color color, SpriteShape shape, float radius) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite.shape = shape;
  image->sprite.cornerRadius = radius;
  return image;
}

Caption Tr(const std::string& key) {
  Caption caption(Strings::Text(key));
  // SetCaption goes by the key alone once there is one; the looked-up text still matters to
  // MakeButton, which tests it to decide whether to add a label.
  caption.key = key;
  return caption;
}

void SetCaption(TextLabel& label, const Caption& caption) {
  // A keyed caption passes on only its key, so that LocalizedText can renew the label when the
  // language changes. Plain text is written once and stays.
  if (caption.key.empty()) {
    label.text = caption.text;
  } else {
    LocalizedText::Set(label, caption.key);
  }
}

TextLabel* Label(SceneObject* parent, const Caption& text, float size, Color color, TextAlignment alignment) {
  SceneObject* object = SceneObject::Create("Label", parent);
  object->Node().Stretch();
  auto* label = object->AddComponent<TextLabel>();
  SetCaption(*label, text);
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  return label;
}

TextLabel* LabelAt(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const Caption& text, float fontSize, Color color, TextAlignment alignment) {
  SceneObject* object = Box(name, parent, anchor, position, size);
  auto* label = object->AddComponent<TextLabel>();
  SetCaption(*label, text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  return label;
}

OrientationLayout& Orientation(SceneObject* screenRoot) {
  auto* layout = screenRoot->GetComponent<OrientationLayout>();
  // Looking for the component first lets repeated calls for one screen add to the same layout.
  return layout != nullptr ? *layout : *screenRoot->AddComponent<OrientationLayout>();
}

void InLandscape(SceneObject* screenRoot, SceneObject* object, Vec2 anchor, Vec2 position, Vec2 size) {
  Orientation(screenRoot).Add(object->Node(), OrientationLayout::Placement::At(anchor, position, size));
}

void CentredColumnInLandscape(SceneObject* screenRoot, SceneObject* object, float width) {
  // Only the horizontal part changes, so the top and bottom edges stay where they were authored.
  OrientationLayout::Placement column = OrientationLayout::Placement::Of(object->Node());
  // With both horizontal anchors in the parent's middle, sizeDelta.x is the whole width. Together
  // with the centred pivot and x = 0, a width of 900 reaches 450 to either side.
  column.anchorMin.x = column.anchorMax.x = 0.5f;
  column.pivot.x = 0.5f;
  column.anchoredPosition.x = 0;
  column.sizeDelta.x = width;
  Orientation(screenRoot).Add(object->Node(), column, true);
}

Button* MakeClickable(SceneObject* object, std::function<void()> onClick) {
  auto* button = object->AddComponent<Button>();
  button->pressedTint = {0.82f, 0.82f, 0.82f, 1};
  button->disabledTint = {0.6f, 0.6f, 0.6f, 0.45f};
  button->pressedScale = 0.95f;
  // Calling an empty std::function throws, so an empty handler is not registered; the button still
  // gets its tints and its sound.
  if (onClick) {
    button->onClick.Add(std::move(onClick));
  }
  object->AddComponent<ButtonSound>()->soundId = Theme::ButtonSoundId;
  return button;
}

Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const Theme::ButtonStyle& style, const Caption& caption, std::function<void()> onClick) {
  SceneObject* object = Box(name, parent, anchor, position, size);
  // A darker rim under the face gives the button some depth without artwork.
  SceneObject* shadow = Box("Shadow", object, {0.5f, 0.5f}, {0, -8}, size);
  // Stretching ties the rim to the button's current size instead of the fixed one. The drop of 8
  // is written again afterwards, so it holds whatever Stretch does to the position.
  shadow->Node().Stretch();
  shadow->Node().anchoredPosition = {0, -8};
  // The factor darkens red, green and blue, for example 0.5 to 0.31, while the alpha stays that of
  // the fill.
  Paint(shadow, (style.fill * Color{0.62f, 0.62f, 0.62f, 1}).WithAlpha(style.fill.a), SpriteShape::RoundedRectangle,
        style.radius)
      ->raycastTarget = false;
  SceneObject* face = Fill("Face", object);
  Image* faceImage = Paint(face, style.fill, SpriteShape::RoundedRectangle, style.radius);
  faceImage->raycastTarget = false;
  // Presses land on this transparent rectangle, on the same object as the Button: rim and face
  // have their raycast targets switched off.
  Paint(object, Color::Clear());
  Button* button = MakeClickable(object, std::move(onClick));
  // The object's own image is transparent, so the press and disabled tints have to go to the face
  // to be seen.
  button->targetGraphic = faceImage;
  // An empty caption leaves the face bare. Callers then find the child by its name "Face" and put
  // their own label or icon on it, so that name must stay.
  if (!caption.text.empty()) {
    Label(face, caption, style.fontSize, style.text);
  }
  return button;
}

void Chevron(SceneObject* parent, bool pointsLeft, float size, Color color) {
  // Two rounded bars meeting at a point.
  const float length = size * 0.62f;
  const float thickness = size * 0.16f;
  const float sign = pointsLeft ? 1.0f : -1.0f;
  for (int i = 0; i < 2; ++i) {
    const float up = i == 0 ? 1.0f : -1.0f;
    // For size 100 pointing left, the bars are 62 long and centred at (11, 19) and (11, -19).
    // Turned by 45 and -45 degrees, their left ends cross near x = -11 and form the tip. A sign of
    // -1 mirrors both position and rotation.
    SceneObject* bar =
        Box("Chevron", parent, {0.5f, 0.5f}, {sign * length * 0.18f, up * length * 0.3f}, {length, thickness});
    bar->Node().rotationZ = up * sign * 45.0f;
    Paint(bar, color, SpriteShape::RoundedRectangle, thickness * 0.5f)->raycastTarget = false;
  }
}

SceneObject* CoinIcon(SceneObject* parent, Vec2 position, float size) {
  SceneObject* coin = Box("Coin", parent, {0.5f, 0.5f}, position, {size, size});
  Paint(coin, Theme::CoinRim, SpriteShape::Circle)->raycastTarget = false;
  // At 78 percent of the coin, the face leaves a rim of 11 percent of the size all round.
  SceneObject* face = Box("Face", coin, {0.5f, 0.5f}, {0, 0}, {size * 0.78f, size * 0.78f});
  Paint(face, Theme::Coin, SpriteShape::Circle)->raycastTarget = false;
  SceneObject* shine = Box("Mark", face, {0.5f, 0.5f}, {0, 0}, {size * 0.16f, size * 0.44f});
  Paint(shine, Theme::CoinRim, SpriteShape::RoundedRectangle, size * 0.08f)->raycastTarget = false;
  return coin;
}

SceneObject* LockIcon(SceneObject* parent, Vec2 position, float size, Color color) {
  SceneObject* lock = Box("Lock", parent, {0.5f, 0.5f}, position, {size, size});
  // For size 100 the shackle spans y from -11 to 51 and the body from -45 to 13. The body, created
  // after it, takes in the ring's lower end, so only the arch stands out.
  SceneObject* shackle = Box("Shackle", lock, {0.5f, 0.5f}, {0, size * 0.2f}, {size * 0.56f, size * 0.62f});
  Image* ring = Paint(shackle, color, SpriteShape::RoundedRectangle, size * 0.28f);
  // The outline width is what turns the filled shape into a ring.
  ring->sprite.outlineWidth = size * 0.11f;
  ring->raycastTarget = false;
  SceneObject* body = Box("Body", lock, {0.5f, 0.5f}, {0, -size * 0.16f}, {size * 0.8f, size * 0.58f});
  Paint(body, color, SpriteShape::RoundedRectangle, size * 0.1f)->raycastTarget = false;
  SceneObject* hole = Box("Keyhole", body, {0.5f, 0.5f}, {0, 0}, {size * 0.12f, size * 0.22f});
  // The keyhole is a bar in the panel colour, not a gap, so it looks like a hole only where the
  // lock lies on that colour.
  Paint(hole, Theme::Panel, SpriteShape::RoundedRectangle, size * 0.06f)->raycastTarget = false;
  return lock;
}

SceneObject* CheckIcon(SceneObject* parent, Vec2 position, float size) {
  SceneObject* check = Box("Check", parent, {0.5f, 0.5f}, position, {size, size});
  Paint(check, Theme::Positive, SpriteShape::Circle)->raycastTarget = false;
  const float thickness = size * 0.14f;
  // For size 100 the short bar's lower end comes to about (-3, -17) and the long bar's to about
  // (-8, -15). With a thickness of 14 they overlap into one corner; moving or turning either bar
  // alone opens it.
  SceneObject* shortBar = Box("Short", check, {0.5f, 0.5f}, {-size * 0.14f, -size * 0.06f}, {size * 0.3f, thickness});
  shortBar->Node().rotationZ = -45;
  Paint(shortBar, Theme::AccentText, SpriteShape::RoundedRectangle, thickness * 0.5f)->raycastTarget = false;
  SceneObject* longBar = Box("Long", check, {0.5f, 0.5f}, {size * 0.08f, size * 0.04f}, {size * 0.5f, thickness});
  longBar->Node().rotationZ = 50;
  Paint(longBar, Theme::AccentText, SpriteShape::RoundedRectangle, thickness * 0.5f)->raycastTarget = false;
  return check;
}

}  // namespace Tovrek::Tessary::SceneKit
