#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/TextRenderer.h"

namespace Tovrek::Engine {

class Renderer;
class Scene;
class SceneObject;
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

  ShapeRasterizer& Shapes() { return shapes; }
  TextRenderer& Text() { return text; }
  // Drops every cached texture (the renderer lost them, or memory is needed).
  void ReleaseTextures();

private:
  void DrawObject(const SceneObject& object);
  void DrawImage(const Image& image);
  void DrawLabel(const TextLabel& label);

  Renderer& renderer;
  std::string assetsDir;
  ShapeRasterizer shapes;
  TextRenderer text;
  std::uint64_t frame = 0;
};

}  // namespace Tovrek::Engine
