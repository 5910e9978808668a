/*
 * Loads one level, builds its board in a scene of its own and saves a single rendered picture. The
 * steps run strictly in order, and the first that fails returns its reason.
 */
#include "LevelRender.h"

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"

namespace Tovrek::Tessary {

using namespace Tovrek::Engine;

std::string LevelRender::Render(const std::string& levelFile, const std::string& outPng, int width, int height,
                                const std::string& assetsDir) {
  auto level = std::make_shared<LevelData>(TextAsset::FromFile(levelFile, levelFile), "render", 0);
  // The result is dropped: the call comes first so that the parsed flag and the error text below
  // reflect a reading of the level.
  level->Shapes();
  if (!level->IsLevelFileParsed()) {
    return level->ParseError();
  }
  const int type = static_cast<int>(level->Type());
  if (type < 0 || type > 2) {
    return "level type " + std::to_string(type) + " has no board geometry";
  }
  HeadlessCanvas screen(width, height, assetsDir);
  if (!screen.IsValid()) {
    return screen.Error();
  }
  Scene scene;
  SceneObject* root = SceneObject::Create("canvas");
  root->AddComponent<Canvas>();
  // The root is laid out in reference units from the origin, whatever pixel size was asked for.
  root->Node().SetAnchors({0, 0}, {0, 0});
  root->Node().pivot = {0, 0};
  root->Node().sizeDelta = Canvas::ReferenceResolution;
  auto* background = root->AddComponent<Image>();
  background->color = Color::FromHex("#F7F4EE");

  // The board as the game screen places it: most of the screen, a margin at the sides.
  GameArea* area = BoardTemplates::MakeStandaloneBoard(root);
  if (GridLayout* layout = area->Authored().shapesContainer.Get()) {
    layout->spacing = {16, 16};
    layout->padding = {8, 8, 8, 8};
    layout->childAlignment = ChildAlignment::MiddleCenter;
  }
  area->BuildLevel(level);
  // No frame runs here, so the layout must be run by hand after the board is built and before it
  // is drawn.
  LayoutPass::Run(scene);
  screen.Render(scene);
  if (!screen.SavePng(outPng)) {
    return "cannot write " + outPng;
  }
  return {};
}

}  // namespace Tovrek::Tessary
