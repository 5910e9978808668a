#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/Theme.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "ui/OrientationLayout.h"

namespace Tovrek::Tessary::SceneKit {

// Small pieces the scene builders put every screen together from, so that all of them share
// one look: boxes, paint, labels, buttons with their press sound, and a few drawn icons.

// What a label shows: a text of the string tables (made by Tr, and rewritten when the language
// changes) or, for names and numbers, a text as it is.
struct Caption {
  Caption(const char* literal) : text(literal) {}
  Caption(std::string plain) : text(std::move(plain)) {}
  std::string text;
  std::string key;  // empty: `text` as it is
};
// The table text of `key`, as a label's caption.
Caption Tr(const std::string& key);
// Gives the label the caption's text, and its key where it has one.
void SetCaption(Engine::TextLabel& label, const Caption& caption);

// An object of the size, at the position from an anchor point of its parent.
Engine::SceneObject* Box(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchor,
                         Engine::Vec2 position, Engine::Vec2 size);
// An object that fills its parent less the insets (left, bottom, right, top).
Engine::SceneObject* Fill(const std::string& name, Engine::SceneObject* parent, float left = 0, float bottom = 0,
                          float right = 0, float top = 0);
Engine::Image* Paint(Engine::SceneObject* object, Engine::Color color,
                     Engine::SpriteShape shape = Engine::SpriteShape::Rectangle, float radius = 0);
// A label filling `parent`.
Engine::TextLabel* Label(Engine::SceneObject* parent, const Caption& text, float size, Engine::Color color,
                         Engine::TextAlignment alignment = Engine::TextAlignment::Center);
// A label in a box of its own.
Engine::TextLabel* LabelAt(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchor,
                           Engine::Vec2 position, Engine::Vec2 size, const Caption& text, float fontSize,
                           Engine::Color color, Engine::TextAlignment alignment = Engine::TextAlignment::Center);
// A rounded button with a caption (none when empty), its press sound and the click handler.
Engine::Button* MakeButton(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchor,
                           Engine::Vec2 position, Engine::Vec2 size, const Theme::ButtonStyle& style,
                           const Caption& caption, std::function<void()> onClick);
// The placements a screen takes in wide windows, kept on the screen's own object.
OrientationLayout& Orientation(Engine::SceneObject* screenRoot);
// In wide windows `object` sits at `anchor` + `position` with `size`; it keeps its own placement
// in tall ones.
void InLandscape(Engine::SceneObject* screenRoot, Engine::SceneObject* object, Engine::Vec2 anchor,
                 Engine::Vec2 position, Engine::Vec2 size);
// In wide windows `object` is a centred column `width` wide that keeps its authored top and
// bottom edges (a list that would otherwise stretch across the whole window).
void CentredColumnInLandscape(Engine::SceneObject* screenRoot, Engine::SceneObject* object, float width);
// Gives an existing object the button behaviour and the press sound.
Engine::Button* MakeClickable(Engine::SceneObject* object, std::function<void()> onClick);

// Drawn icons, centred in `parent` (or at `position` from its centre).
void Chevron(Engine::SceneObject* parent, bool pointsLeft, float size, Engine::Color color);
Engine::SceneObject* CoinIcon(Engine::SceneObject* parent, Engine::Vec2 position, float size);
Engine::SceneObject* LockIcon(Engine::SceneObject* parent, Engine::Vec2 position, float size, Engine::Color color);
Engine::SceneObject* CheckIcon(Engine::SceneObject* parent, Engine::Vec2 position, float size);

}  // namespace Tovrek::Tessary::SceneKit
