/*
 * Builds the popup for a finished board: a panel with a title, a small gift box beside its
 * progress bar and the buttons that leave, plus a full-screen overlay for opening the gift. The
 * builder makes the object tree and hands the parts that change later to the popup and the box
 * through their fields. The buttons close the popup with an action name, which whoever handles the
 * closing has to know. Later siblings are drawn over earlier ones, so the order of the calls is
 * also the layering.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/ui/FadeGroup.h"
#include "ui/ProgressBar.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

constexpr float BoxSize = 420;

// A part of the gift box that fades and moves on its own; it fills the box so that its resting
// place is (0, 0), where the box's reset puts it back.
SceneObject* GiftPart(const std::string& name, SceneObject* box, FadeGroup*& group) {
  SceneObject* part = Fill(name, box);
  group = part->AddComponent<FadeGroup>();
  group->blocksInput = false;
  return part;
}

// The contents are made first, so the base and the lid cover them: the coin spans -75 to 115 in
// height, the body -190 to 70 and the lid 50 to 140, which leaves no gap. `amountText` receives
// the label inside, for the caller to pass on.
GiftBox* BuildGiftBox(SceneObject* parent, Vec2 position, float scale, TextLabel*& amountText) {
  SceneObject* object = Box("GiftBox", parent, {0.5f, 0.5f}, position, {BoxSize, BoxSize});
  object->Node().localScale = {scale, scale};
  auto* box = object->AddComponent<GiftBox>();
  box->animCurve = EasingCurve::BackOut(0.12f);

  FadeGroup* contents = nullptr;
  SceneObject* inside = GiftPart("Contents", object, contents);
  CoinIcon(inside, {0, 20}, 190);
  amountText =
      LabelAt("Amount", inside, {0.5f, 0.5f}, {0, -130}, {400, 110}, "+0", Theme::TitleSize * 0.6f, Theme::Coin);
  box->giftContainer = contents;

  FadeGroup* base = nullptr;
  SceneObject* bottom = GiftPart("Base", object, base);
  SceneObject* body = Box("Body", bottom, {0.5f, 0.5f}, {0, -60}, {330, 260});
  Paint(body, Theme::GiftBody, SpriteShape::RoundedRectangle, 26)->raycastTarget = false;
  Paint(Box("Ribbon", body, {0.5f, 0.5f}, {0, 0}, {56, 260}), Theme::GiftRibbon)->raycastTarget = false;
  box->giftBase = base;

  FadeGroup* top = nullptr;
  SceneObject* lidPart = GiftPart("Lid", object, top);
  SceneObject* lid = Box("Top", lidPart, {0.5f, 0.5f}, {0, 95}, {380, 90});
  // Slightly darker than the body, so the lid's edge still shows where the two overlap by 20
  // units.
  Paint(lid, Theme::GiftBody * Color{0.85f, 0.85f, 0.85f, 1}, SpriteShape::RoundedRectangle, 22)->raycastTarget = false;
  Paint(Box("Ribbon", lid, {0.5f, 0.5f}, {0, 0}, {56, 90}), Theme::GiftRibbon)->raycastTarget = false;
  for (float side : {-1.0f, 1.0f}) {
    SceneObject* loop = Box("Bow", lidPart, {0.5f, 0.5f}, {side * 48, 170}, {96, 70});
    // Opposite tilts mirror the loops: the left one sits at -48 turned by 20, the right one at 48
    // turned by -20.
    loop->Node().rotationZ = side * -20;
    Image* ring = Paint(loop, Theme::GiftRibbon, SpriteShape::Circle);
    ring->sprite.outlineWidth = 18;
    ring->raycastTarget = false;
  }
  box->giftTop = top;
  return box;
}

}  // namespace

LevelCompletePopup* BuildLevelCompletePopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<LevelCompletePopup>(parent, "LevelCompletePopup", {Theme::PopupWidth, 1180}, panel);
  // A finished board has nothing to go back to; the player leaves through the buttons.
  popup->canAndroidBackClosePopup = false;
  Handle<LevelCompletePopup> self(popup);
  // Makes a button's click handler. It keeps the bare `name` pointer, so pass string literals
  // only; the handle makes a click do nothing once the popup is gone.
  auto action = [self](const char* name) {
    return [self, name] {
      if (LevelCompletePopup* open = self.Get()) {
        open->HideWithAction(name);
      }
    };
  };

  LabelAt("Title", panel, {0.5f, 1}, {0, -120}, {820, 110}, Tr("complete.title"), Theme::HeadingSize * 1.1f,
          Theme::Text);
  CheckIcon(panel, {0, 318}, 150);
  LabelAt("GiftCaption", panel, {0.5f, 0.5f}, {0, 170}, {820, 70}, Tr("complete.next_gift"), Theme::BodySize,
          Theme::TextMuted);

  TextLabel* amount = nullptr;
  // At 0.38 the box of 420 takes about 160 units, from -370 to -210, clear of the track, which
  // starts at -145.
  popup->giftBox = BuildGiftBox(panel, {-290, 40}, 0.38f, amount);
  popup->giftAmountText = amount;
  SceneObject* track = Box("GiftProgress", panel, {0.5f, 0.5f}, {90, 60}, {470, 46});
  Paint(track, Theme::Track, SpriteShape::RoundedRectangle, 23)->raycastTarget = false;
  SceneObject* fill = SceneObject::Create("Fill", track);
  // Anchor and pivot both sit at the left middle, so a change of width moves only the right end.
  fill->Node().anchorMin = fill->Node().anchorMax = {0, 0.5f};
  fill->Node().pivot = {0, 0.5f};
  fill->Node().sizeDelta = {46, 46};
  Paint(fill, Theme::Accent, SpriteShape::RoundedRectangle, 23)->raycastTarget = false;
  auto* bar = track->AddComponent<ProgressBar>();
  bar->barFillArea = &track->Node();
  bar->bar = &fill->Node();
  // Equal to the track's height and to twice the corner radius of 23, so a fill of this width is a
  // full circle.
  bar->minSize = 46;
  popup->giftProgressBar = bar;
  popup->giftProgressText =
      LabelAt("GiftCounter", panel, {0.5f, 0.5f}, {90, -10}, {470, 70}, "0 / 0", Theme::BodySize, Theme::Text);

  // Shares its place and size with the menu button below: the two are alternatives, and with both
  // active the later one would cover this one.
  popup->nextLevelButton = MakeButton("NextLevelButton", panel, {0.5f, 0.5f}, {0, -240}, {660, 160},
                                      Theme::PrimaryButton, Tr("complete.next_level"), action("next_level"))
                               ->Owner();
  popup->backToMenuButton = MakeButton("BackToMenuButton", panel, {0.5f, 0.5f}, {0, -240}, {660, 160},
                                       Theme::PrimaryButton, Tr("complete.more_packs"), action("back_to_bundle_list"))
                                ->Owner();
  MakeButton("LevelListButton", panel, {0.5f, 0.5f}, {0, -430}, {660, 130}, Theme::SecondaryButton,
             Tr("complete.levels"), action("back_to_level_list"));

  // The overlay the box flies into for the celebration. Its darkened background covers the whole
  // screen and takes the taps, so the buttons it dims cannot cut the reveal short.
  SceneObject* overlay = Fill("GiftOverlay", popup->Owner());
  auto* overlayGroup = overlay->AddComponent<FadeGroup>();
  SceneObject* darken = Fill("Background", overlay);
  Paint(darken, Color{0.02f, 0.03f, 0.05f, 0.93f});
  // A group apart from the overlay's own, so the darkening can fade without taking the title
  // along.
  auto* darkenGroup = darken->AddComponent<FadeGroup>();
  LabelAt("GiftTitle", overlay, {0.5f, 0.5f}, {0, 640}, {1000, 120}, Tr("complete.gift_title"),
          Theme::HeadingSize * 1.2f, Theme::Coin);
  // A press anywhere on it opens the gift once the box has arrived.
  overlay->AddComponent<GiftTapCatcher>()->giftBox = popup->giftBox;
  // Left active, it would dim the panel and take the presses meant for the buttons.
  overlay->SetActive(false);
  popup->giftAnimContainer = overlayGroup;
  popup->giftAnimBkgFade = darkenGroup;
  return popup;
}

}  // namespace Tovrek::Tessary::SceneBuilders
