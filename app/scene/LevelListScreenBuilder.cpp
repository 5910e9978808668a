/*
 * Builds the screen that lists a pack's levels as a scrolling grid of tiles, and the tile template
 * the screen clones for them. No tile is put in the grid here: the screen receives the template,
 * the grid's node and the scroll view through its fields and fills the list itself. The grid
 * starts with the portrait column count, and a listener on the root's orientation switches the
 * count when the window's shape changes.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

constexpr float ItemSize = 200;
constexpr float ItemSpacing = 30;
// Four tiles with their gaps need 4 * 200 + 3 * 30 = 890 units of width.
constexpr int PortraitColumns = 4;
// Five rows of seven hold a whole pack of 35 in a wide window.
constexpr int LandscapeColumns = 7;

LevelListItem* BuildLevelListItemTemplate(SceneObject* templates) {
  SceneObject* item = Box("level_list_item", templates, {0.5f, 0.5f}, {0, 0}, {ItemSize, ItemSize});
  Image* background = Paint(item, Theme::PanelLight, SpriteShape::RoundedRectangle, 44);
  auto* level = item->AddComponent<LevelListItem>();
  // No handler yet, as the template itself stands for no level.
  MakeClickable(item, nullptr);
  level->background = background;
  // One background colour for each state of a level; the playable one is also what the tile is
  // painted with above.
  level->playableColor = Theme::PanelLight;
  level->completedColor = Theme::Panel;
  level->lockedColor = Theme::Track;
  level->brokenColor = Theme::Broken;
  // The next level to play: an amber ring just outside the tile, which pulses. First among the
  // tile's parts, so the number and the icons stay on top of it.
  SceneObject* ring = Box("NextRing", item, {0.5f, 0.5f}, {0, 0}, {ItemSize + 20, ItemSize + 20});
  // The ring is 220 square around a tile of 200, so it reaches 10 units past each side, and its
  // corners are rounder to follow the tile's.
  Image* ringImage = Paint(ring, Theme::Accent, SpriteShape::RoundedRectangle, 52);
  ringImage->sprite.outlineWidth = 10;
  ringImage->raycastTarget = false;
  level->nextMarker = ringImage;
  level->levelNumberText =
      LabelAt("Number", item, {0.5f, 0.5f}, {0, 4}, {ItemSize, 110}, "1", Theme::HeadingSize * 1.1f, Theme::Text);
  SceneObject* check = CheckIcon(item, {62, -62}, 64);
  level->completeIcon = check->GetComponent<Image>();
  SceneObject* lock = LockIcon(item, {0, 0}, 80, Theme::Locked);
  // The lock is drawn by its parts; the list item switches the graphics below the icon's image.
  Paint(lock, Color::Clear())->raycastTarget = false;
  // Finds the clear image painted on the lock's own object, so that call has to come first.
  level->lockedIcon = lock->GetComponent<Image>();

  // A completed level's time, and a small bulb-coloured dot when hints were bought for it.
  level->timeText =
      LabelAt("Time", item, {0.5f, 0}, {-26, 32}, {120, 44}, "", Theme::CaptionSize * 0.8f, Theme::TextMuted);
  SceneObject* hint = Box("HintMark", item, {0, 1}, {40, -40}, {34, 34});
  Image* hintImage = Paint(hint, Theme::Accent, SpriteShape::Circle);
  hintImage->raycastTarget = false;
  LabelAt("Mark", hint, {0.5f, 0.5f}, {0, 1}, {34, 34}, "?", Theme::CaptionSize * 0.7f, Theme::AccentText);
  level->hintIcon = hintImage;
  return level;
}

}  // namespace

LevelListScreen* BuildLevelListScreen(SceneObject* parent, SceneObject* templates) {
  auto* screen = MakeScreen<LevelListScreen>(parent, "pack_levels");
  SceneObject* root = screen->Owner();
  screen->packNameText =
      LabelAt("PackName", root, {0.5f, 1}, {0, -300}, {1000, 120}, "", Theme::HeadingSize * 1.1f, Theme::Text);

  SceneObject* viewport = Fill("LevelListViewport", root, Theme::Margin, Theme::Margin, Theme::Margin, 390);
  // The landscape width fits seven tiles exactly: 7 * 200 + 6 * 30 = 1580, plus the margin on both
  // sides that the viewport keeps free.
  CentredColumnInLandscape(root, viewport,
                           ItemSize * LandscapeColumns + ItemSpacing * (LandscapeColumns - 1) + Theme::Margin * 2);
  // Invisible, but it still takes presses, so a drag that starts in a gap between tiles can scroll
  // the list.
  Paint(viewport, Color::Clear());
  viewport->AddComponent<RectMask>();
  SceneObject* content = SceneObject::Create("LevelList", viewport);
  UINode& contentNode = content->Node();
  // Stretched along the viewport's top edge with the pivot there too, so the list is as wide as
  // the viewport and grows downwards. The height of 0 is only a start, as the grid fits it to its
  // rows: 35 levels in four columns make nine rows, 2040 units before padding.
  contentNode.anchorMin = {0, 1};
  contentNode.anchorMax = {1, 1};
  contentNode.pivot = {0.5f, 1};
  contentNode.sizeDelta = {0, 0};
  auto* grid = content->AddComponent<GridLayout>();
  grid->cellSize = {ItemSize, ItemSize};
  grid->spacing = {ItemSpacing, ItemSpacing};
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = PortraitColumns;
  grid->childAlignment = ChildAlignment::UpperCenter;
  grid->padding = {0, 0, 20, 40};
  grid->fitContentHeight = true;
  auto* scroll = viewport->AddComponent<ScrollView>();
  scroll->content = &contentNode;
  scroll->viewport = &viewport->Node();
  screen->levelListContainer = &contentNode;
  screen->levelListScrollRect = scroll;
  screen->levelListItemPrefab = BuildLevelListItemTemplate(templates);
  Handle<GridLayout> gridHandle(grid);
  // The listener holds a handle, so a change of orientation after the grid is gone is ignored.
  Orientation(root).onOrientationChanged.Add([gridHandle](bool landscape) {
    if (GridLayout* levels = gridHandle.Get()) {
      levels->constraintCount = landscape ? LandscapeColumns : PortraitColumns;
    }
  });
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
