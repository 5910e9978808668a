#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/ShapeRasterizer.h"
#include "engine/sdl/TextRenderer.h"

namespace Tovrek::Engine {

class Renderer;
class Scene;
class SceneObject;
class Component;
class Canvas;
class UINode;
class Image;
class TextLabel;

// Draws the UI of a scene: every active canvas in sorting order (then tree order), and below each
// the images and labels of active, enabled components, parents before children, faded by their
// fade groups and clipped by their masks. The screen outside the canvas area keeps the clear
// colour: those are the letterbox bars.
class UIRenderer {
public:
  // Sprite images and the font are looked up under the assets folder.
  UIRenderer(Renderer& renderer, std::string assetsDir);

  void Draw(Scene& scene);

  Color clearColor = Color::Black();
  // Upright rounded and outlined rectangles are drawn as corners and fills; off, each is one
  // texture of its whole size (a reference for tests).
  bool sliceRectangles = true;

  ShapeRasterizer& Shapes() { return shapes; }
  TextRenderer& Text() { return text; }
  // Drops every cached texture (the renderer lost them, or memory is needed).
  void ReleaseTextures();
  // Where the label's text lands on the screen's current size, in the label's own units: its
  // texture's rectangle, placed in `local` (the label's rectangle) by the alignment. Empty for
  // empty text.
  Rect TextRect(const TextLabel& label, const Rect& local);

private:
  enum class ComponentKind { Other, Image, Label, Mask, Fade, Canvas };
  // Where a node is drawn: its rectangle, its local-to-world transform and the alpha of the fade
  // groups that act on it.
  struct Placement {
    Rect rect;
    Affine toWorld;
    float alpha = 1;
    bool hasTransform = false;  // false above the top of the scene
  };
  ComponentKind KindOf(const Component& component);
  void CollectCanvases(const SceneObject& object, bool underCanvas, std::vector<const Canvas*>& found);
  static Placement Place(const UINode& node, const Placement& parent);
  void DrawObject(const SceneObject& object, const Placement& parent);
  void DrawImage(const Image& image, const Placement& placement);
  void DrawLabel(const TextLabel& label, const Placement& placement);
  // Whether the image's shape changed size or alpha since the frame before.
  bool Moving(const Image& image, int width, int height, std::uint8_t alpha);
  static void QuantizeSize(ShapeKey& key);
  // The lower-left corner, on whole pixels, of a padded texture of the size centred on the quad.
  static Vec2 PixelOrigin(const std::array<Vec2, 4>& corners, int width, int height);
  // Draws an upright rectangular shape one texel per pixel from its corners and fills; false
  // when it is not one (or too small to be cut), and nothing was drawn.
  bool DrawSliced(const ShapeKey& key, const std::array<Vec2, 4>& corners, const Color& tint, const Color& colour);
  static TextKey LabelKey(const TextLabel& label, const Rect& local, float scale);
  static void FillLabelKey(TextKey& key, const TextLabel& label, const Rect& local, float scale);

  Renderer& renderer;
  std::string assetsDir;
  ShapeRasterizer shapes;
  TextRenderer text;
  std::uint64_t frame = 0;
  std::unordered_map<const std::type_info*, ComponentKind> kinds;
  // The classes looked at lately, by the address of their type_info: most lookups end here.
  struct KindSlot {
    const std::type_info* type = nullptr;
    ComponentKind kind = ComponentKind::Other;
  };
  std::array<KindSlot, 64> recentKinds{};
  // The size and alpha each image's shape was drawn at, and in which frame.
  struct Motion {
    int width = 0;
    int height = 0;
    std::uint8_t alpha = 0;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const Image*, Motion> motion;
  std::vector<const Canvas*> canvases;
  TextKey labelKey;  // this frame's, kept so that a frame allocates nothing
};

}  // namespace Tovrek::Engine
