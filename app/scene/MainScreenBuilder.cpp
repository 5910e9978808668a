#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

MainScreen* BuildMainScreen(SceneObject* parent) {
  auto* screen = MakeScreen<MainScreen>(parent, "main");
  SceneObject* root = screen->Owner();

  LabelAt("Title", root, {0.5f, 1}, {0, -420}, {1000, 200}, Tr("home.title"), Theme::TitleSize, Theme::Text);
  LabelAt("Subtitle", root, {0.5f, 1}, {0, -550}, {1000, 80}, Tr("home.subtitle"), Theme::HeadingSize * 0.75f,
          Theme::TextMuted);

  // The three cell shapes the game is played on, as a row of tiles.
  const SpriteShape shapes[] = {SpriteShape::RoundedRectangle, SpriteShape::TriangleUp, SpriteShape::HexagonPointyTop,
                                SpriteShape::TriangleDown, SpriteShape::Circle};
  const Color colours[] = {
      Theme::SquaresAccent, Theme::TrianglesAccent, Theme::HexagonsAccent, {0.667f, 0.482f, 0.929f, 1}, Theme::Accent};
  for (int i = 0; i < 5; ++i) {
    SceneObject* tile = Box("Tile", root, {0.5f, 1}, {static_cast<float>(i - 2) * 170.0f, -760}, {140, 140});
    Paint(tile, colours[i], shapes[i], 24)->raycastTarget = false;
  }

  MakeButton("PlayButton", root, {0.5f, 0}, {0, 720}, {620, 170}, Theme::PrimaryButton, Tr("home.play"), [] {
    if (ScreenManager* screens = ScreenManager::Instance()) {
      screens->Show("bundles");
    }
  });
  MakeButton("SettingsButton", root, {0.5f, 0}, {0, 510}, {620, Theme::ButtonHeight}, Theme::SecondaryButton,
             Tr("home.settings"), [] {
               if (PopupManager* popups = PopupManager::Instance()) {
                 popups->Show("settings");
               }
             });
  LabelAt("Footer", root, {0.5f, 0}, {0, 150}, {1000, 60}, Tr("home.footer"), Theme::CaptionSize, Theme::TextMuted);
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
