#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "board/BoardTemplates.h"
#include "engine/Canvas.h"
#include "engine/ui/GridLayout.h"

#include <vector>

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

// The board's margins: the top bar above, the button row below.
constexpr float BoardSide = 70;
constexpr float BoardTop = 230;
constexpr float BoardBottom = 300;
constexpr float BoardGap = 40;  // between the grid and the tray
// HINT, UNDO and RESET side by side, each at its x from the row's middle; HINT is the widest, as
// it carries its price.
constexpr float HintX = -290;
constexpr float UndoX = 60;
constexpr float ResetX = 350;

// Follows the window's shape. In a portrait window the button row sits in the middle below the
// board; in a landscape one the board puts its grid at the left and the tray at the right
// (GameArea lays itself out by its own shape), and the row goes under the tray.
class GameScreenOrientation : public ComponentOf<GameScreenOrientation> {
public:
  Handle<SceneObject> board;
  struct RowButton {
    Handle<SceneObject> button;
    float x = 0;  // from the row's middle
  };
  std::vector<RowButton> buttons;

  void Update() override {
    const Vec2 reference = Canvas::ReferenceSize();
    if (reference == laidOutFor || !board) {
      return;
    }
    laidOutFor = reference;
    const Vec2 boardSize{reference.x - 2 * BoardSide, reference.y - BoardTop - BoardBottom};
    float centre = 0;  // of the buttons, from the middle of the screen
    if (boardSize.x > boardSize.y) {
      const float trayWidth = boardSize.x - BoardGap - boardSize.y;
      centre = reference.x / 2 - BoardSide - trayWidth / 2;
    }
    for (RowButton& row : buttons) {
      if (SceneObject* button = row.button.Get()) {
        button->Node().anchoredPosition.x = centre + row.x;
      }
    }
  }

private:
  Vec2 laidOutFor{};
};

}  // namespace

GameScreen* BuildGameScreen(SceneObject* parent, SceneObject* templates, TextLabel*& hintPrice) {
  auto* screen = MakeScreen<GameScreen>(parent, "game");
  SceneObject* root = screen->Owner();
  Handle<GameScreen> self(screen);

  // The board fills the screen between the top bar and the button row: the grid in a square at
  // its top, the tray of pieces below.
  SceneObject* board = Fill("Board", root, BoardSide, BoardBottom, BoardSide, BoardTop);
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
  area->Authored().spaceBetweenContainers = BoardGap;
  SceneObject* boardTemplates = SceneObject::Create("BoardTemplates", templates);
  BoardTemplates::Build(*area, boardTemplates);
  screen->gameArea = area;
  screen->celebration = board->AddComponent<BoardCelebration>();
  screen->guideHand = board->AddComponent<GuideHand>();
  // The guides' line, in the strip between the tray and the buttons.
  TextLabel* guideLine =
      LabelAt("GuideLine", root, {0.5f, 0}, {0, 265}, {1000, 60}, "", Theme::BodySize * 0.85f, Theme::TextMuted);
  guideLine->Owner()->SetActive(false);
  screen->guideLine = guideLine;

  Button* hint = MakeButton("HintButton", root, {0.5f, 0}, {HintX, 160}, {400, Theme::ButtonHeight},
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

  Button* undo = MakeButton("UndoButton", root, {0.5f, 0}, {UndoX, 160}, {260, Theme::ButtonHeight},
                            Theme::SecondaryButton, Tr("game.undo"), [self] {
                              if (GameScreen* game = self.Get()) {
                                game->OnUndoClicked();
                              }
                            });
  screen->undoButton = undo->Owner();
  Button* reset = MakeButton("ResetButton", root, {0.5f, 0}, {ResetX, 160}, {280, Theme::ButtonHeight},
                             Theme::SecondaryButton, Tr("game.reset"), [self] {
                               if (GameScreen* game = self.Get()) {
                                 game->OnResetClicked();
                               }
                             });
  auto* orientation = root->AddComponent<GameScreenOrientation>();
  orientation->board = board;
  orientation->buttons = {{hint->Owner(), HintX}, {undo->Owner(), UndoX}, {reset->Owner(), ResetX}};
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
