#include "engine/sdl/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek::Engine {

namespace {

// Below this alpha nothing would reach the screen.
constexpr float InvisibleAlpha = 0.5f / 255.0f;

std::array<Vec2, 4> ToScreen(const std::array<Vec2, 4>& world) {
  return {UINode::WorldToScreen(world[0]), UINode::WorldToScreen(world[1]), UINode::WorldToScreen(world[2]),
          UINode::WorldToScreen(world[3])};
}

std::array<Vec2, 4> LocalCorners(const Affine& toWorld, const Rect& r) {
  return ToScreen({toWorld.Apply({r.x, r.y}), toWorld.Apply({r.x, r.y + r.height}),
                   toWorld.Apply({r.x + r.width, r.y + r.height}), toWorld.Apply({r.x + r.width, r.y})});
}

Rect Bounds(const std::array<Vec2, 4>& points) {
  Vec2 min = points[0];
  Vec2 max = points[0];
  for (const Vec2& p : points) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return Rect::FromMinMax(min, max);
}

bool IsAxisAligned(const std::array<Vec2, 4>& corners) {
  return std::fabs(corners[0].x - corners[1].x) < 0.01f && std::fabs(corners[0].y - corners[3].y) < 0.01f &&
         corners[1].y > corners[0].y && corners[3].x > corners[0].x;
}

// The left part of the quad, for horizontal fills.
void ApplyFill(std::array<Vec2, 4>& corners, Rect& uv, float fill) {
  if (fill >= 1) {
    return;
  }
  corners[2] = Vec2::Lerp(corners[1], corners[2], fill);
  corners[3] = Vec2::Lerp(corners[0], corners[3], fill);
  uv.width *= fill;
}

int HorizontalSlot(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }
int VerticalSlot(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }  // 0 top … 2 bottom

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0f)); }

// A text of the size (label units) put in the label's rectangle by its alignment.
Rect AlignText(TextAlignment alignment, const Rect& local, float width, float height) {
  const int column = HorizontalSlot(alignment);
  const int row = VerticalSlot(alignment);
  const float x =
      column == 0 ? local.x : (column == 1 ? local.x + (local.width - width) * 0.5f : local.x + local.width - width);
  const float y =
      row == 0 ? local.y + local.height - height : (row == 1 ? local.y + (local.height - height) * 0.5f : local.y);
  return {x, y, width, height};
}

}  // namespace

UIRenderer::UIRenderer(Renderer& renderer_, std::string assetsDir_)
    : renderer(renderer_), assetsDir(std::move(assetsDir_)), text(assetsDir + "/fonts/Quicksand-Bold.ttf") {}

void UIRenderer::ReleaseTextures() {
  shapes.Clear();
  text.Clear();
  renderer.ReleaseImages();
}

void UIRenderer::Draw(Scene& scene) {
  ++frame;
  renderer.BeginFrame();
  renderer.ResetClip();
  renderer.Clear(clearColor);

  canvases.clear();
  CollectCanvases(scene.Root(), false, canvases);
  // In sorting order, tree order among equals. By insertion: a handful of canvases, and
  // std::stable_sort would take a buffer from the heap every frame.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    const Canvas* moving = canvases[i];
    std::size_t j = i;
    for (; j > 0 && moving->sortingOrder < canvases[j - 1]->sortingOrder; --j) {
      canvases[j] = canvases[j - 1];
    }
    canvases[j] = moving;
  }

  // Nothing of the game reaches the bars, even what slides in from beyond the reference area.
  renderer.PushClip(Canvas::ScreenRect());
  for (const Canvas* canvas : canvases) {
    const SceneObject* parent = canvas->Owner()->Parent();
    if (parent != nullptr) {
      DrawObject(*canvas->Owner(),
                 Placement{parent->Node().GetRect(), parent->Node().LocalToWorld(), FadeGroup::AlphaAt(*parent), true});
    } else {
      DrawObject(*canvas->Owner(),
                 Placement{{0, 0, Canvas::ReferenceSize().x, Canvas::ReferenceSize().y}, {}, 1.0f, false});
    }
  }
  renderer.ResetClip();
  renderer.EndFrame();
  // Only now may the textures this frame stopped using go: until EndFrame the frame's commands
  // still pointed at them.
  shapes.ReleaseRetired();
  text.Sweep(frame);
  // Images gone for a while are forgotten now and then, not every frame.
  if (frame % 256 == 0) {
    std::erase_if(motion, [this](const auto& entry) { return entry.second.frame + 2 < frame; });
  }
}

void UIRenderer::CollectCanvases(const SceneObject& object, bool underCanvas, std::vector<const Canvas*>& found) {
  // Canvases of active objects in tree order; a canvas inside another one is drawn with its
  // parent's tree.
  if (!object.ActiveSelf()) {
    return;
  }
  bool hasCanvas = false;
  for (const auto& component : object.Components()) {
    if (!component->IsDestroyed() && KindOf(*component) == ComponentKind::Canvas) {
      hasCanvas = true;
      const auto* canvas = static_cast<const Canvas*>(component.get());
      if (canvas->Enabled() && !underCanvas) {
        found.push_back(canvas);
      }
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    CollectCanvases(*object.Child(i), underCanvas || hasCanvas, found);
  }
}

UIRenderer::ComponentKind UIRenderer::KindOf(const Component& component) {
  // A component's class never changes and type_info objects live as long as the program: the
  // class is looked at once, instead of a dynamic_cast per class per component per frame.
  const std::type_info& type = typeid(component);
  KindSlot& slot = recentKinds[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % recentKinds.size()];
  if (slot.type == &type) {
    return slot.kind;
  }
  if (auto found = kinds.find(&type); found != kinds.end()) {
    slot = {&type, found->second};
    return found->second;
  }
  ComponentKind kind = ComponentKind::Other;
  if (dynamic_cast<const Image*>(&component) != nullptr) {
    kind = ComponentKind::Image;
  } else if (dynamic_cast<const TextLabel*>(&component) != nullptr) {
    kind = ComponentKind::Label;
  } else if (dynamic_cast<const RectMask*>(&component) != nullptr) {
    kind = ComponentKind::Mask;
  } else if (dynamic_cast<const FadeGroup*>(&component) != nullptr) {
    kind = ComponentKind::Fade;
  } else if (dynamic_cast<const Canvas*>(&component) != nullptr) {
    kind = ComponentKind::Canvas;
  }
  kinds.emplace(&type, kind);
  slot = {&type, kind};
  return kind;
}

UIRenderer::Placement UIRenderer::Place(const UINode& node, const Placement& parent) {
  // UINode::GetRect and UINode::LocalToWorld, worked out from the parent's down instead of from
  // the root up for every node; the same operations in the same order, so the same numbers.
  const Rect& parentRect = parent.rect;
  const Vec2 size = parentRect.Size() * (node.anchorMax - node.anchorMin) + node.sizeDelta;
  const Rect rect{-node.pivot.x * size.x, -node.pivot.y * size.y, size.x, size.y};
  const Vec2 anchorPoint =
      parentRect.Min() + parentRect.Size() * (node.anchorMin + (node.anchorMax - node.anchorMin) * node.pivot);
  const Affine local = Affine::TRS(anchorPoint + node.anchoredPosition, node.rotationZ, node.localScale);
  return {rect, parent.hasTransform ? parent.toWorld * local : local, parent.alpha, true};
}

void UIRenderer::DrawObject(const SceneObject& object, const Placement& parent) {
  if (!object.ActiveSelf() || object.IsDestroyed()) {
    return;
  }
  Placement placement = Place(object.Node(), parent);
  // The first mask and the first fade group of the object act on its subtree (the same ones
  // GetComponent would find); the fade multiplies the alpha of the groups above, down the tree.
  const RectMask* mask = nullptr;
  const FadeGroup* group = nullptr;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) {
      continue;
    }
    const ComponentKind kind = KindOf(*component);
    if (kind == ComponentKind::Mask && mask == nullptr) {
      mask = static_cast<const RectMask*>(component.get());
    } else if (kind == ComponentKind::Fade && group == nullptr) {
      group = static_cast<const FadeGroup*>(component.get());
    }
  }
  if (group != nullptr && group->Enabled()) {
    placement.alpha = group->ignoreParentGroups ? group->alpha : parent.alpha * group->alpha;
  }
  bool masked = false;
  if (mask != nullptr && mask->Enabled()) {
    renderer.PushClip(Bounds(LocalCorners(placement.toWorld, placement.rect)));
    masked = true;
  }
  if (!renderer.ClipIsEmpty()) {
    for (const auto& component : object.Components()) {
      if (component->IsDestroyed() || !component->Enabled()) {
        continue;
      }
      const ComponentKind kind = KindOf(*component);
      if (kind == ComponentKind::Image) {
        DrawImage(static_cast<const Image&>(*component), placement);
      } else if (kind == ComponentKind::Label) {
        DrawLabel(static_cast<const TextLabel&>(*component), placement);
      }
    }
    // Drawing may not change the tree, but index by count so a destroyed child is simply skipped.
    for (int i = 0; i < object.ChildCount(); ++i) {
      DrawObject(*object.Child(i), placement);
    }
  }
  if (masked) {
    renderer.PopClip();
  }
}

void UIRenderer::DrawImage(const Image& image, const Placement& placement) {
  const float fade = placement.alpha;
  const Color own = image.DrawColor();
  Color colour = own;
  colour.a *= fade;
  const float fill = Clamp01(image.fillAmount);
  if (colour.a < InvisibleAlpha || fill <= 0) {
    return;
  }
  Rect local = placement.rect;
  if (local.width <= 0 || local.height <= 0) {
    return;
  }
  const Affine& toWorld = placement.toWorld;
  Rect uv{0, 0, 1, 1};

  if (!image.sprite.imagePath.empty()) {
    Texture* texture = renderer.LoadImage(assetsDir + "/" + image.sprite.imagePath);
    if (texture == nullptr) {
      return;
    }
    if (image.preserveAspect && texture->Height() > 0) {
      const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
      if (local.width / local.height > aspect) {
        const float width = local.height * aspect;
        local.x += (local.width - width) * 0.5f;
        local.width = width;
      } else {
        const float height = local.width / aspect;
        local.y += (local.height - height) * 0.5f;
        local.height = height;
      }
    }
    std::array<Vec2, 4> corners = LocalCorners(toWorld, local);
    ApplyFill(corners, uv, fill);
    renderer.DrawQuad(texture, corners, uv, colour);
    return;
  }

  std::array<Vec2, 4> corners = LocalCorners(toWorld, local);
  const float widthPx = Vec2::Distance(corners[0], corners[3]);
  const float heightPx = Vec2::Distance(corners[0], corners[1]);
  if (widthPx < 0.01f || heightPx < 0.01f) {
    return;
  }
  // Screens that have slid away and rows scrolled out of their list are still in the tree: a
  // shape that cannot show is not looked up, nor coloured in, at all. (A shape larger than its
  // texture can be is stretched, and its soft edge with it: such rare giants are always drawn.)
  const float maxSide = static_cast<float>(ShapeRasterizer::MaxSide);
  if (widthPx <= maxSide && heightPx <= maxSide && !renderer.MayShow(Bounds(corners))) {
    return;
  }
  const Sprite& sprite = image.sprite;
  if (sprite.shape == SpriteShape::Rectangle && sprite.outlineWidth <= 0 && IsAxisAligned(corners)) {
    // A plain upright rectangle needs no texture: its edges lie on the pixel grid as well as SDL puts them.
    ApplyFill(corners, uv, fill);
    renderer.DrawQuad(nullptr, corners, uv, colour);
    return;
  }
  const float pixelsPerUnit = std::min(widthPx / local.width, heightPx / local.height);
  ShapeKey key;
  key.shape = sprite.shape;
  key.width = std::max(1, static_cast<int>(std::lround(widthPx)));
  key.height = std::max(1, static_cast<int>(std::lround(heightPx)));
  key.cornerRadius = static_cast<int>(std::lround(sprite.cornerRadius * pixelsPerUnit));
  // A thin outline stays visible rather than vanishing when it rounds below a pixel.
  key.outlineWidth =
      sprite.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(sprite.outlineWidth * pixelsPerUnit))) : 0;
  // At rest, the colour, faded, is in the texture: the software renderer blends an untinted copy
  // several times faster than a tinted one. A shape that grows, shrinks or fades is drawn from a
  // texture of a nearby size in its opaque colour, stretched and tinted by its alpha, so that its
  // few frames of motion pass through a few cached textures instead of making one a frame.
  const std::uint8_t alphaByte = ToByte(colour.a);
  const bool moving = Moving(image, key.width, key.height, alphaByte);
  key.rgba = {ToByte(own.r), ToByte(own.g), ToByte(own.b), moving ? std::uint8_t{255} : alphaByte};
  const Color tint{1, 1, 1, moving ? colour.a : 1.0f};
  const bool upright = fill >= 1 && IsAxisAligned(corners);
  if (upright && sliceRectangles && DrawSliced(key, corners, tint, Color{own.r, own.g, own.b, colour.a})) {
    return;
  }
  if (moving) {
    QuantizeSize(key);
  }
  Texture* texture = shapes.Get(renderer, key);
  if (texture == nullptr) {
    return;
  }
  const int texW = texture->Width();
  const int texH = texture->Height();
  if (upright && static_cast<int>(std::lround(widthPx)) == key.width &&
      static_cast<int>(std::lround(heightPx)) == key.height && texW == key.width + 2 * ShapeRasterizer::Padding &&
      texH == key.height + 2 * ShapeRasterizer::Padding) {
    // Upright and whole: the texture was rasterised for this size rounded to whole pixels, so it
    // is drawn one texel per pixel, centred on the rectangle. Stretching it by the fraction of a
    // pixel that rounding took would cost a filtered, scaled copy in the software renderer.
    const Vec2 origin = PixelOrigin(corners, key.width, key.height);
    const Vec2 size{static_cast<float>(texW), static_cast<float>(texH)};
    corners = {origin, origin + Vec2{0, size.y}, origin + size, origin + Vec2{size.x, 0}};
    renderer.DrawQuad(texture, corners, {0, 0, 1, 1}, tint);
    return;
  }
  // The quad grows by the texture's padding along its own axes, so the shape lands exactly on the
  // rectangle; a partial fill cuts the quad and the texture at the same place.
  const Vec2 origin = corners[0];
  const Vec2 across = (corners[3] - corners[0]) / widthPx;
  const Vec2 up = (corners[1] - corners[0]) / heightPx;
  const float texelsX = static_cast<float>(texture->Width() - 2 * ShapeRasterizer::Padding) / widthPx;
  const float texelsY = static_cast<float>(texture->Height() - 2 * ShapeRasterizer::Padding) / heightPx;
  const float pad = static_cast<float>(ShapeRasterizer::Padding);
  const float s0 = -pad / texelsX;
  const float s1 = fill >= 1 ? widthPx + pad / texelsX : widthPx * fill;
  const float t0 = -pad / texelsY;
  const float t1 = heightPx + pad / texelsY;
  auto at = [&](float s, float t) { return origin + across * s + up * t; };
  corners = {at(s0, t0), at(s0, t1), at(s1, t1), at(s1, t0)};
  const float u1 = (s1 * texelsX + pad) / static_cast<float>(texture->Width());
  renderer.DrawQuad(texture, corners, {0, 0, u1, 1}, tint);
}

bool UIRenderer::Moving(const Image& image, int width, int height, std::uint8_t alpha) {
  // Keyed by address: an image made where a freed one lived only inherits a guess about motion.
  auto [slot, made] = motion.try_emplace(&image, Motion{width, height, alpha, frame});
  Motion& last = slot->second;
  const bool moving =
      !made && last.frame + 1 == frame && (last.width != width || last.height != height || last.alpha != alpha);
  last = {width, height, alpha, frame};
  return moving;
}

void UIRenderer::QuantizeSize(ShapeKey& key) {
  // Coarser steps for larger shapes: a few per cent of the side at most, which the stretch of a
  // frame in motion does not show.
  auto quantize = [](int side) {
    const int step = side <= 24 ? 1 : (side <= 64 ? 2 : (side <= 160 ? 4 : 8));
    return std::max(1, (side + step / 2) / step * step);
  };
  const int width = quantize(key.width);
  const int height = quantize(key.height);
  const float scale = std::min(static_cast<float>(width) / static_cast<float>(key.width),
                               static_cast<float>(height) / static_cast<float>(key.height));
  key.cornerRadius = static_cast<int>(std::lround(static_cast<float>(key.cornerRadius) * scale));
  key.width = width;
  key.height = height;
}

Vec2 UIRenderer::PixelOrigin(const std::array<Vec2, 4>& corners, int width, int height) {
  const float centreX = (corners[0].x + corners[3].x) * 0.5f;
  const float centreY = (corners[0].y + corners[1].y) * 0.5f;
  return {std::round(centreX - static_cast<float>(width) * 0.5f) - ShapeRasterizer::Padding,
          std::round(centreY - static_cast<float>(height) * 0.5f) - ShapeRasterizer::Padding};
}

bool UIRenderer::DrawSliced(const ShapeKey& key, const std::array<Vec2, 4>& corners, const Color& tint,
                            const Color& colour) {
  // A rectangle, rounded or outlined, drawn one texel per pixel differs from pixel to pixel only
  // at its corners: along its straight sides every pixel is wholly in or out of it. Its corners
  // come from the texture of a small shape with the same radius and outline, its sides and middle
  // are plain fills, so a panel of any size costs a corner texture of a few kilobytes.
  const bool rectangular =
      key.shape == SpriteShape::RoundedRectangle || (key.shape == SpriteShape::Rectangle && key.outlineWidth > 0);
  if (!rectangular) {
    return false;
  }
  const int w = key.width;
  const int h = key.height;
  const int radius =
      key.shape == SpriteShape::RoundedRectangle ? std::clamp(key.cornerRadius, 0, std::min(w, h) / 2) : 0;
  const int outline = std::max(key.outlineWidth, 0);
  const int c = std::max(radius, outline) + 1;  // the inner pixels of a corner, each way
  if (w < 2 * c + 1 || h < 2 * c + 1 || 2 * c + 1 > ShapeRasterizer::MaxSide) {
    return false;
  }
  ShapeKey cornerKey = key;
  cornerKey.width = 2 * c + 1;
  cornerKey.height = 2 * c + 1;
  cornerKey.cornerRadius = radius;
  Texture* texture = shapes.Get(renderer, cornerKey);
  if (texture == nullptr) {
    return false;
  }
  constexpr int Pad = ShapeRasterizer::Padding;
  const Vec2 origin = PixelOrigin(corners, w, h);
  const int fullWidth = w + 2 * Pad;
  const int fullHeight = h + 2 * Pad;
  const float textureSide = static_cast<float>(texture->Width());
  // A box of the whole shape's texture (columns x0..x1, rows y0..y1, top row first) on the screen.
  auto place = [&](int x0, int y0, int x1, int y1) {
    const Vec2 low{origin.x + static_cast<float>(x0), origin.y + static_cast<float>(fullHeight - y1)};
    const Vec2 high{origin.x + static_cast<float>(x1), origin.y + static_cast<float>(fullHeight - y0)};
    return std::array<Vec2, 4>{low, Vec2{low.x, high.y}, high, Vec2{high.x, low.y}};
  };
  auto fill = [&](int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0) {
      renderer.DrawQuad(nullptr, place(x0, y0, x1, y1), {0, 0, 1, 1}, colour);
    }
  };
  const int part = c + Pad;  // a corner's side, padding included
  const int farX = fullWidth - part;
  const int farY = fullHeight - part;
  const int cornerFar = part + 1;  // where the far corners start in the corner texture
  for (const auto& [x, y, u, v] :
       {std::array<int, 4>{0, 0, 0, 0}, std::array<int, 4>{farX, 0, cornerFar, 0},
        std::array<int, 4>{0, farY, 0, cornerFar}, std::array<int, 4>{farX, farY, cornerFar, cornerFar}}) {
    const Rect uv{static_cast<float>(u) / textureSide, static_cast<float>(v) / textureSide,
                  static_cast<float>(part) / textureSide, static_cast<float>(part) / textureSide};
    renderer.DrawQuad(texture, place(x, y, x + part, y + part), uv, tint);
  }
  if (outline <= 0) {
    fill(part, Pad, farX, fullHeight - Pad);
    fill(Pad, part, part, farY);
    fill(farX, part, fullWidth - Pad, farY);
  } else {
    fill(part, Pad, farX, Pad + outline);
    fill(part, fullHeight - Pad - outline, farX, fullHeight - Pad);
    fill(Pad, part, Pad + outline, farY);
    fill(fullWidth - Pad - outline, part, fullWidth - Pad, farY);
  }
  return true;
}

void UIRenderer::DrawLabel(const TextLabel& label, const Placement& placement) {
  const float fade = placement.alpha;
  if (label.text.empty()) {
    return;
  }
  const Color colour = label.DrawColor();
  const float alpha = colour.a * fade;
  if (alpha < InvisibleAlpha) {
    return;
  }
  const Rect& local = placement.rect;
  const float scale = Canvas::ScaleFactor();
  if (scale <= 0) {
    return;
  }
  // Filled in place: the key's text keeps its storage from label to label, so that a frame
  // allocates nothing for texts it already has.
  TextKey& key = labelKey;
  FillLabelKey(key, label, local, scale);
  key.rgb = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b)};
  Texture* texture = text.Get(renderer, label, key, frame);
  if (texture == nullptr) {
    return;
  }
  // The texture's size in the label's own units.
  const Rect drawn = AlignText(label.alignment, local, static_cast<float>(texture->Width()) / scale,
                               static_cast<float>(texture->Height()) / scale);
  std::array<Vec2, 4> corners = LocalCorners(placement.toWorld, drawn);
  const float texW = static_cast<float>(texture->Width());
  const float texH = static_cast<float>(texture->Height());
  if (IsAxisAligned(corners) && std::fabs(corners[3].x - corners[0].x - texW) < 0.5f &&
      std::fabs(corners[1].y - corners[0].y - texH) < 0.5f) {
    // Drawn one texel per pixel on whole pixels, so the glyphs stay exactly as the font drew them.
    const Vec2 origin{std::round(corners[0].x), std::round(corners[0].y)};
    corners = {origin, origin + Vec2{0, texH}, origin + Vec2{texW, texH}, origin + Vec2{texW, 0}};
  }
  renderer.DrawQuad(texture, corners, {0, 0, 1, 1}, Color{1, 1, 1, alpha});
}

TextKey UIRenderer::LabelKey(const TextLabel& label, const Rect& local, float scale) {
  TextKey key;
  FillLabelKey(key, label, local, scale);
  return key;
}

void UIRenderer::FillLabelKey(TextKey& key, const TextLabel& label, const Rect& local, float scale) {
  key.text = label.text;
  key.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
  key.wrapWidth = label.wrap ? std::max(1, static_cast<int>(std::lround(local.width * scale))) : 0;
  // Text keeps to its box, so that it never runs into what lies beside it.
  key.boxWidth = std::max(0, static_cast<int>(std::lround(local.width * scale)));
  key.boxHeight = std::max(0, static_cast<int>(std::lround(local.height * scale)));
  key.alignment = label.alignment;
  key.richText = label.richText;
  key.rgb = {255, 255, 255};
}

Rect UIRenderer::TextRect(const TextLabel& label, const Rect& local) {
  const float scale = Canvas::ScaleFactor();
  if (label.text.empty() || scale <= 0) {
    return {local.x, local.y, 0, 0};
  }
  const TextRenderer::Extent extent = text.Measure(LabelKey(label, local, scale));
  return AlignText(label.alignment, local, static_cast<float>(extent.width) / scale,
                   static_cast<float>(extent.height) / scale);
}

}  // namespace Tovrek::Engine
