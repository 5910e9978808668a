#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "board/PoolObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/VerticalLayout.h"
#include "screens/PackListItem.h"
#include "ui/ProgressBar.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

// One pack row: a card with the pack's name and description on the left and, on the right,
// either its progress or its lock and price. `accent` is the bundle's colour.
SceneObject* BuildPackListItemTemplate(SceneObject* templates, const std::string& name, Color accent) {
  SceneObject* item = Box(name, templates, {0.5f, 0.5f}, {0, 0}, {960, 250});
  Paint(item, Theme::PanelLight, SpriteShape::RoundedRectangle, 40);
  SceneObject* stripe = Box("Stripe", item, {0, 0.5f}, {34, 0}, {18, 170});
  Paint(stripe, accent, SpriteShape::RoundedRectangle, 9)->raycastTarget = false;
  auto* pack = item->AddComponent<PackListItem>();
  MakeClickable(item, nullptr)->pressedScale = 0.98f;

  // The name and description keep a gap before the right-hand column (progress, or the lock and
  // price pill, 230 wide and 160 in from the right): a long description wraps, and shrinks when
  // its lines would not fit, rather than running into the price.
  constexpr float TextLeft = 70;
  constexpr float TextRight = 960 - 160 - 230 / 2 - 24;
  constexpr float TextWidth = TextRight - TextLeft;
  constexpr float TextCentre = TextLeft + TextWidth / 2;
  pack->nameText = LabelAt("Name", item, {0, 0.5f}, {TextCentre, 52}, {TextWidth, 72}, "", Theme::HeadingSize * 0.78f,
                           Theme::Text, TextAlignment::Left);
  TextLabel* description = LabelAt("Description", item, {0, 0.5f}, {TextCentre, -28}, {TextWidth, 76}, "",
                                   Theme::CaptionSize, Theme::TextMuted, TextAlignment::TopLeft);
  description->wrap = true;
  pack->descriptionText = description;

  // Progress of an open pack.
  SceneObject* track = Box("Progress", item, {1, 0.5f}, {-160, -36}, {230, 34});
  Paint(track, Theme::Track, SpriteShape::RoundedRectangle, 17)->raycastTarget = false;
  SceneObject* fill = SceneObject::Create("Fill", track);
  fill->Node().anchorMin = fill->Node().anchorMax = {0, 0.5f};
  fill->Node().pivot = {0, 0.5f};
  fill->Node().sizeDelta = {34, 34};
  Paint(fill, accent, SpriteShape::RoundedRectangle, 17)->raycastTarget = false;
  auto* bar = track->AddComponent<ProgressBar>();
  bar->barFillArea = &track->Node();
  bar->bar = &fill->Node();
  bar->minSize = 34;
  pack->progressBarContainer = bar;
  pack->progressText =
      LabelAt("ProgressText", item, {1, 0.5f}, {-160, 34}, {230, 60}, "0 / 0", Theme::BodySize, Theme::Text);

  // The lock of a pack that has to be bought.
  SceneObject* locked = Box("Locked", item, {1, 0.5f}, {-160, 0}, {230, 230});
  LockIcon(locked, {0, 40}, 84, Theme::TextMuted);
  pack->lockedContainer = locked;
  SceneObject* price = Box("Price", locked, {0.5f, 0.5f}, {0, -52}, {230, 70});
  Paint(price, Theme::Track, SpriteShape::RoundedRectangle, 35)->raycastTarget = false;
  CoinIcon(price, {-62, 0}, 48);
  pack->coinsAmountText =
      LabelAt("Amount", price, {0.5f, 0.5f}, {22, 0}, {120, 60}, "0", Theme::BodySize * 0.9f, Theme::Coin);
  pack->coinsLockedContainer = price;

  // How hard the pack is, under the description; for a pack on sale, whether the coins reach it.
  pack->difficultyText = LabelAt("Difficulty", item, {0, 0}, {TextCentre, 30}, {TextWidth, 36}, "",
                                 Theme::CaptionSize * 0.8f, accent, TextAlignment::Left);
  pack->affordText =
      LabelAt("Afford", item, {1, 0}, {-160, 18}, {300, 40}, "", Theme::CaptionSize * 0.7f, Theme::Positive);
  pack->affordableColor = Theme::Positive;
  pack->unaffordableColor = Theme::TextMuted;
  return item;
}

}  // namespace

BundleScreen* BuildBundleScreen(SceneObject* parent, SceneObject* templates) {
  auto* screen = MakeScreen<BundleScreen>(parent, "bundles");
  SceneObject* root = screen->Owner();
  Handle<BundleScreen> self(screen);
  // Swipes page between the bundles anywhere on the screen, the pack list included (which keeps
  // its up and down drags); the clear paint lets drags begin off the list too.
  Paint(root, Color::Clear());
  root->AddComponent<SwipeDetector>()->onSwipe.Add([self](int direction) {
    if (BundleScreen* bundles = self.Get()) {
      bundles->OnSwipe(direction);
    }
  });

  SceneObject* header = Box("BundleHeader", root, {0.5f, 1}, {0, -300}, {1000, 140});
  screen->bundleText =
      LabelAt("BundleName", header, {0.5f, 0.5f}, {0, 0}, {640, 120}, "", Theme::HeadingSize * 1.1f, Theme::Text);
  Button* left = MakeButton("LeftButton", header, {0.5f, 0.5f}, {-420, 0},
                            {Theme::SmallButtonSize, Theme::SmallButtonSize}, Theme::RoundButton, "", [self] {
                              if (BundleScreen* bundles = self.Get()) {
                                bundles->OnLeftButtonClicked();
                              }
                            });
  Chevron(left->Owner()->Find("Face"), true, 66, Theme::Text);
  Button* right = MakeButton("RightButton", header, {0.5f, 0.5f}, {420, 0},
                             {Theme::SmallButtonSize, Theme::SmallButtonSize}, Theme::RoundButton, "", [self] {
                               if (BundleScreen* bundles = self.Get()) {
                                 bundles->OnRightButtonClicked();
                               }
                             });
  Chevron(right->Owner()->Find("Face"), false, 64, Theme::Text);
  left->Owner()->AddComponent<FadeGroup>();
  right->Owner()->AddComponent<FadeGroup>();
  screen->leftBundleButton = left;
  screen->rightBundleButton = right;

  SceneObject* viewport = Fill("PackListViewport", root, 0, Theme::Margin, 0, 400);
  // A wide window shows the packs two by two, each card as wide as in a tall one.
  constexpr int LandscapeColumns = 2;
  constexpr float PackWidth = 960;
  CentredColumnInLandscape(root, viewport,
                           PackWidth * LandscapeColumns + Theme::Margin * (LandscapeColumns - 1) + Theme::Margin * 2);
  Paint(viewport, Color::Clear());
  viewport->AddComponent<RectMask>();
  SceneObject* content = SceneObject::Create("PackList", viewport);
  UINode& contentNode = content->Node();
  contentNode.anchorMin = {0, 1};
  contentNode.anchorMax = {1, 1};
  contentNode.pivot = {0.5f, 1};
  contentNode.sizeDelta = {0, 0};
  auto* layout = content->AddComponent<VerticalLayout>();
  layout->spacing = 28;
  layout->padding = {Theme::Margin, Theme::Margin, 10, 30};
  layout->controlChildWidth = true;
  layout->fitContentHeight = true;
  auto* scroll = viewport->AddComponent<ScrollView>();
  scroll->content = &contentNode;
  scroll->viewport = &viewport->Node();
  screen->packListContainer = &contentNode;
  screen->packListScrollRect = scroll;
  Orientation(root).onOrientationChanged.Add([self](bool landscape) {
    BundleScreen* bundles = self.Get();
    if (bundles == nullptr) {
      return;
    }
    // Both lists take turns during a page slide, so both follow the window.
    for (UINode* list : {bundles->packListContainer.Get(), bundles->packListContainerClone.Get()}) {
      if (auto* stack = list != nullptr ? list->Owner()->GetComponent<VerticalLayout>() : nullptr) {
        stack->columns = landscape ? LandscapeColumns : 1;
        stack->columnSpacing = Theme::Margin;
      }
    }
  });

  const struct {
    const char* name;
    Color accent;
  } looks[] = {{"pack_list_item_squares", Theme::SquaresAccent},
               {"pack_list_item_triangles", Theme::TrianglesAccent},
               {"pack_list_item_hexagons", Theme::HexagonsAccent}};
  for (const auto& look : looks) {
    screen->packListItemPrefabs[look.name] = BuildPackListItemTemplate(templates, look.name, look.accent);
  }
  screen->defaultPackListItemPrefab = BuildPackListItemTemplate(templates, "pack_list_item", Theme::Accent);
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
