#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "board/BoardTemplates.h"
#include "engine/ui/GridLayout.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

GameScreen* BuildGameScreen(SceneObject* parent, SceneObject* templates, TextLabel*& hintPrice) {
  auto* screen = MakeScreen<GameScreen>(parent, "game");
  SceneObject* root = screen->Owner();
  Handle<GameScreen> self(screen);

  // The board fills the screen between the top bar and the button row: the grid in a square at
  // its top, the tray of pieces below.
  SceneObject* board = Fill("Board", root, 70, 300, 70, 230);
  SceneObject* grid = SceneObject::Create("Grid", board);
  SceneObject* tray = SceneObject::Create("Tray", board);
  Paint(tray, Theme::Panel, SpriteShape::RoundedRectangle, 40)->raycastTarget = false;
  auto* layout = tray->AddComponent<GridLayout>();
  layout->spacing = {16, 16};
  layout->padding = {16, 16, 16, 16};
  layout->childAlignment = ChildAlignment::MiddleCenter;
  auto* area = board->AddComponent<GameArea>();
  area->Authored().gridContainer = grid;
  area->Authored().shapesContainer = layout;
  area->Authored().maxCellSize = 200;
  area->Authored().spaceBetweenContainers = 40;
  SceneObject* boardTemplates = SceneObject::Create("BoardTemplates", templates);
  BoardTemplates::Build(*area, boardTemplates);
  screen->gameArea = area;

  Button* hint = MakeButton("HintButton", root, {0.5f, 0}, {-230, 160}, {420, Theme::ButtonHeight},
                            Theme::PrimaryButton, "", [self] {
                              if (GameScreen* game = self.Get()) {
                                game->OnHintClicked();
                              }
                            });
  SceneObject* face = hint->Owner()->Find("Face");
  TextLabel* caption = LabelAt("Caption", face, {0.5f, 0.5f}, {-70, 0}, {200, 100}, Tr("game.hint"),
                               Theme::ButtonTextSize, Theme::AccentText);
  SceneObject* price = Box("Price", face, {0.5f, 0.5f}, {105, 0}, {160, 90});
  Paint(price, Theme::AccentText.WithAlpha(0.18f), SpriteShape::RoundedRectangle, 45)->raycastTarget = false;
  CoinIcon(price, {-42, 0}, 54);
  hintPrice = LabelAt("Amount", price, {0.5f, 0.5f}, {26, 0}, {90, 80}, "", Theme::BodySize, Theme::AccentText);
  screen->hintButton = hint->Owner();
  screen->hintCaption = caption->Owner();
  screen->hintPrice = price;

  MakeButton("ResetButton", root, {0.5f, 0}, {230, 160}, {420, Theme::ButtonHeight}, Theme::SecondaryButton,
             Tr("game.reset"), [self] {
               if (GameScreen* game = self.Get()) {
                 game->OnResetClicked();
               }
             });
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
