/*
 * Builds the home screen: the game's name, a row of coloured tiles and the buttons that lead to
 * the other screens and the settings. Nearly every element is placed twice, first for a tall
 * window and then through InLandscape for a wide one, so a change to one layout usually needs its
 * counterpart changed too. The buttons keep no pointers; each looks up its manager when pressed.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

MainScreen* BuildMainScreen(SceneObject* parent) {
  // The id also picks the transition: SetupScreen fades "main" and slides the other screens, so
  // renaming it changes how the screen appears.
  auto* screen = MakeScreen<MainScreen>(parent, "main");
  SceneObject* root = screen->Owner();

  // A wide window puts the name and the tiles on the left and the buttons on the right, where a
  // tall one stacks them.
  constexpr float LandscapeLeft = 0.3f;
  // Both are fractions of the screen's width, used as anchors; the offsets passed with them count
  // from that point at mid-height.
  constexpr float LandscapeRight = 0.7f;
  TextLabel* title =
      LabelAt("Title", root, {0.5f, 1}, {0, -420}, {1000, 200}, Tr("home.title"), Theme::TitleSize, Theme::Text);
  InLandscape(root, title->Owner(), {LandscapeLeft, 0.5f}, {0, 330}, {1000, 200});
  TextLabel* subtitle = LabelAt("Subtitle", root, {0.5f, 1}, {0, -550}, {1000, 80}, Tr("home.subtitle"),
                                Theme::HeadingSize * 0.75f, Theme::TextMuted);
  InLandscape(root, subtitle->Owner(), {LandscapeLeft, 0.5f}, {0, 200}, {1000, 80});

  // The three cell shapes the game is played on, as a row of tiles.
  const SpriteShape shapes[] = {SpriteShape::RoundedRectangle, SpriteShape::TriangleUp, SpriteShape::HexagonPointyTop,
                                SpriteShape::TriangleDown, SpriteShape::Circle};
  const Color colours[] = {
      Theme::SquaresAccent, Theme::TrianglesAccent, Theme::HexagonsAccent, {0.667f, 0.482f, 0.929f, 1}, Theme::Accent};
  // The bound has to match the length of both arrays. The middle tile, i = 2, sits at 0 and the
  // outer ones at -340 and 340; a step of 170 leaves 30 units between tiles of 140.
  for (int i = 0; i < 5; ++i) {
    const float x = static_cast<float>(i - 2) * 170.0f;
    SceneObject* tile = Box("Tile", root, {0.5f, 1}, {x, -760}, {140, 140});
    Paint(tile, colours[i], shapes[i], 24)->raycastTarget = false;
    InLandscape(root, tile, {LandscapeLeft, 0.5f}, {x, -40}, {140, 140});
  }

  Button* play =
      MakeButton("PlayButton", root, {0.5f, 0}, {0, 720}, {620, 170}, Theme::PrimaryButton, Tr("home.play"), [] {
        // Looked up on the press and not while building, because the managers' object comes after
        // the canvas in the scene.
        if (ScreenManager* screens = ScreenManager::Instance()) {
          screens->Show("bundles");
        }
      });
  InLandscape(root, play->Owner(), {LandscapeRight, 0.5f}, {0, 230}, {620, 170});
  Button* daily = MakeButton("DailyButton", root, {0.5f, 0}, {0, 530}, {620, Theme::ButtonHeight},
                             Theme::PositiveButton, Tr("home.daily"), [] {
                               if (ScreenManager* screens = ScreenManager::Instance()) {
                                 screens->Show("daily");
                               }
                             });
  InLandscape(root, daily->Owner(), {LandscapeRight, 0.5f}, {0, 40}, {620, Theme::ButtonHeight});
  Button* settings = MakeButton("SettingsButton", root, {0.5f, 0}, {-160, 355}, {300, Theme::ButtonHeight},
                                Theme::SecondaryButton, Tr("home.settings"), [] {
                                  // Settings is a popup, so it goes through the other manager and
                                  // opens over this screen instead of replacing it.
                                  if (PopupManager* popups = PopupManager::Instance()) {
                                    popups->Show("settings");
                                  }
                                });
  InLandscape(root, settings->Owner(), {LandscapeRight, 0.5f}, {-160, -130}, {300, Theme::ButtonHeight});
  // Half of a pair with the settings button: 300 wide each at -160 and 160, they leave a gap of 20
  // and together span the 620 of the buttons above.
  Button* statistics = MakeButton("StatisticsButton", root, {0.5f, 0}, {160, 355}, {300, Theme::ButtonHeight},
                                  Theme::SecondaryButton, Tr("home.statistics"), [] {
                                    if (ScreenManager* screens = ScreenManager::Instance()) {
                                      screens->Show("statistics");
                                    }
                                  });
  InLandscape(root, statistics->Owner(), {LandscapeRight, 0.5f}, {160, -130}, {300, Theme::ButtonHeight});
  // Has no landscape placement, so it stays at the bottom centre in both shapes.
  LabelAt("Footer", root, {0.5f, 0}, {0, 150}, {1000, 60}, Tr("home.footer"), Theme::CaptionSize, Theme::TextMuted);
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
