/*
 * Lays out the daily puzzle screen and gives the screen object pointers to the labels that change.
 * Title, date, card, status and button hang from the top edge, so their y offsets are negative.
 * Only the title and the play caption get their text here; the other labels start empty. A press
 * on the button goes back to the screen through a handle.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

DailyPuzzleScreen* BuildDailyPuzzleScreen(SceneObject* parent) {
  auto* screen = MakeScreen<DailyPuzzleScreen>(parent, DailyPuzzleScreen::ScreenId);
  SceneObject* root = screen->Owner();
  Handle<DailyPuzzleScreen> self(screen);

  LabelAt("Title", root, {0.5f, 1}, {0, -310}, {1000, 120}, Tr("daily.title"), Theme::HeadingSize * 1.1f, Theme::Text);
  screen->dateText = LabelAt("Date", root, {0.5f, 1}, {0, -420}, {1000, 80}, "", Theme::BodySize, Theme::TextMuted);

  // A card with the day's grid and the streak, the flame of the screen.
  SceneObject* card = Box("Card", root, {0.5f, 1}, {0, -820}, {900, 640});
  // The card spans 500 to 1140 below the top edge (centre 820, height 640), between the date,
  // which ends at 460, and the status, which starts at 1180.
  Paint(card, Theme::Panel, SpriteShape::RoundedRectangle, 48)->raycastTarget = false;
  screen->geometryText =
      LabelAt("Geometry", card, {0.5f, 1}, {0, -90}, {840, 80}, "", Theme::HeadingSize * 0.8f, Theme::Accent);
  SceneObject* ring = Box("StreakRing", card, {0.5f, 0.5f}, {0, 30}, {240, 240});
  Image* ringImage = Paint(ring, Theme::Positive, SpriteShape::Circle);
  ringImage->sprite.outlineWidth = 16;
  ringImage->raycastTarget = false;
  screen->streakText =
      LabelAt("Streak", card, {0.5f, 0.5f}, {0, 34}, {220, 140}, "", Theme::TitleSize * 0.7f, Theme::Text);
  // This caption and the next are placed from the card's bottom edge: they cover 100 to 160 and 36
  // to 96, so a taller line would make them overlap.
  screen->streakCaption =
      LabelAt("StreakCaption", card, {0.5f, 0}, {0, 130}, {840, 60}, "", Theme::BodySize, Theme::Positive);
  screen->bestStreakText =
      LabelAt("BestStreak", card, {0.5f, 0}, {0, 66}, {840, 60}, "", Theme::CaptionSize, Theme::TextMuted);

  screen->statusText =
      LabelAt("Status", root, {0.5f, 1}, {0, -1220}, {1000, 80}, "", Theme::BodySize * 0.9f, Theme::Coin);
  Button* play =
      MakeButton("PlayDailyButton", root, {0.5f, 1}, {0, -1400}, {620, 170}, Theme::PrimaryButton, "", [self] {
        // The handle gives null once the screen is gone, and the press is then ignored.
        if (DailyPuzzleScreen* daily = self.Get()) {
          daily->OnPlayClicked();
        }
      });
  // The button is made with an empty caption so that this label can be added to its face and kept
  // by the screen.
  screen->playCaption = Label(play->Owner()->Find("Face"), Tr("daily.play"), Theme::ButtonTextSize, Theme::AccentText);
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
