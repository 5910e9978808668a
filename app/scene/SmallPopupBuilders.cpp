/*
 * Builds the small dialogs in code. Each Build function has MakePopup create the popup and its
 * panel, places texts, icons and buttons on that panel, and stores the parts the popup changes
 * later in the popup's fields. Fixed texts come from Tr captions, while labels created empty are
 * mostly handed over through those fields. Click handlers capture a Handle to the popup and do
 * nothing when it yields no object. Most positions are offsets from the panel's centre with y
 * upwards, so a changed panel height or row step means checking the neighbours' numbers too.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "ui/ToggleSlider.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

// Anchored to the middle of the panel's top edge, so the title keeps its distance from the top
// whatever the panel's height.
TextLabel* Title(SceneObject* panel, const Caption& text) {
  return LabelAt("Title", panel, {0.5f, 1}, {0, -110}, {820, 110}, text, Theme::HeadingSize * 1.05f, Theme::Text);
}

// The label starts empty and wraps; the caller keeps the returned pointer in a popup field or sets
// a caption on it.
TextLabel* Message(SceneObject* panel, Vec2 position, Vec2 size) {
  TextLabel* message = LabelAt("Message", panel, {0.5f, 0.5f}, position, size, "", Theme::BodySize, Theme::TextMuted);
  message->wrap = true;
  return message;
}

// A button that closes the popup as cancelled.
template <class P>
void CloseButton(P* popup, SceneObject* panel, Vec2 position, Vec2 size, const Caption& caption,
                 const Theme::ButtonStyle& style = Theme::SecondaryButton) {
  // The lambda may be called long after this function returns, so it asks the handle for the popup
  // at each click and ignores the click when there is none.
  Handle<P> self(popup);
  MakeButton("CloseButton", panel, {0.5f, 0.5f}, position, size, style, caption, [self] {
    if (P* open = self.Get()) {
      open->Hide(true);
    }
  });
}

ToggleSlider* Switch(SceneObject* row) {
  SceneObject* track = Box("Switch", row, {1, 0.5f}, {-110, 0}, {200, 100});
  // The track remains a raycast target and the knob does not, so a press on the knob reaches the
  // object that holds the ToggleSlider. It starts in the same colour as handleOffColor.
  Image* trackImage = Paint(track, Theme::Locked, SpriteShape::RoundedRectangle, 50);
  auto* toggle = track->AddComponent<ToggleSlider>();
  // The slide area is the track's width less its height, 200 - 100 = 100. A knob centred on either
  // end of it sits in the middle of the track's round end, and its 84 in a height of 100 leaves 8
  // to spare.
  SceneObject* slideArea = Box("SlideArea", track, {0.5f, 0.5f}, {0, 0}, {100, 100});
  SceneObject* knob = Box("Knob", slideArea, {0.5f, 0.5f}, {0, 0}, {84, 84});
  Paint(knob, Theme::Text, SpriteShape::Circle)->raycastTarget = false;
  toggle->handle = &knob->Node();
  toggle->handleSlideArea = &slideArea->Node();
  toggle->handleAnimSpeed = 0.15f;
  toggle->handleColorGraphic = trackImage;
  toggle->handleOnColor = Theme::Positive;
  toggle->handleOffColor = Theme::Locked;
  return toggle;
}

SceneObject* SettingRow(SceneObject* panel, const std::string& name, const Caption& caption, float y) {
  SceneObject* row = Box(name + "Row", panel, {0.5f, 0.5f}, {0, y}, {760, 130});
  Paint(row, Theme::PanelLight, SpriteShape::RoundedRectangle, 36)->raycastTarget = false;
  // The name box runs from 40 to 460 in a row 760 wide. A Switch begins at 550 and the language
  // button at 470, so a wider name box would run into the button.
  LabelAt("Name", row, {0, 0.5f}, {250, 0}, {420, 100}, caption, Theme::BodySize * 1.1f, Theme::Text,
          TextAlignment::Left);
  return row;
}

}  // namespace

PurchasePackPopup* BuildPurchasePackPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<PurchasePackPopup>(parent, "PurchasePackPopup", {Theme::PopupWidth, 1020}, panel);
  Handle<PurchasePackPopup> self(popup);
  Title(panel, Tr("purchase.title"));
  LockIcon(panel, {0, 250}, 150, Theme::Accent);
  popup->messageText = Message(panel, {0, 70}, {780, 150});
  SceneObject* price = Box("Price", panel, {0.5f, 0.5f}, {0, -75}, {340, 100});
  Paint(price, Theme::Track, SpriteShape::RoundedRectangle, 50)->raycastTarget = false;
  CoinIcon(price, {-100, 0}, 70);
  // "x 0" is a plain caption without a key, so no string table is involved; the label goes to the
  // popup, which can then write the real amount.
  popup->amountText =
      LabelAt("Amount", price, {0.5f, 0.5f}, {35, 0}, {220, 90}, "x 0", Theme::HeadingSize * 0.85f, Theme::Coin);
  MakeButton("UnlockButton", panel, {0.5f, 0.5f}, {0, -250}, {640, 160}, Theme::PrimaryButton, Tr("purchase.unlock"),
             [self] {
               if (PurchasePackPopup* open = self.Get()) {
                 open->Unlock();
               }
             });
  CloseButton(popup, panel, {0, -420}, {640, 120}, Tr("purchase.not_now"));
  return popup;
}

NotEnoughCurrencyPopup* BuildNotEnoughCurrencyPopup(SceneObject* parent) {
  constexpr float Height = 980;
  constexpr float RowHeight = 200;  // the reward video's row, and the room it takes
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<NotEnoughCurrencyPopup>(parent, "NotEnoughCoinsPopup", {Theme::PopupWidth, Height}, panel);
  Handle<NotEnoughCurrencyPopup> self(popup);
  // The panel is shorter without the video's row: the shadow follows its size, the texts stay at
  // its top and the OK button at its bottom.
  SceneObject* shadow = panel->Find("Shadow");
  // Stretching replaces the shadow's own size with the panel's, and the drop of 14 is set after
  // it, in the same order as in MakeButton.
  shadow->Node().Stretch();
  shadow->Node().anchoredPosition = {0, -14};
  popup->panel = panel;
  popup->panelHeight = Height;
  popup->rewardAdRowHeight = RowHeight;
  popup->titleText = Title(panel, "");
  // Content hangs from the top edge with its centre 490 down, covering the panel exactly at full
  // height. Its children are therefore fixed relative to the top: the coin at y = 240 stays 250
  // below the edge even when the panel shrinks.
  SceneObject* top = Box("Content", panel, {0.5f, 1}, {0, -Height / 2}, {Theme::PopupWidth, Height});
  CoinIcon(top, {0, 240}, 150);
  popup->messageText = Message(top, {0, 50}, {780, 170});
  // The row covers 585 to 755 below the top, between the message, which ends at 525, and the OK
  // button, which starts at 805. With the panel 200 shorter the button starts at 605, still clear
  // of the message.
  SceneObject* row = Box("Buttons", top, {0.5f, 0.5f}, {0, -180}, {700, 170});
  Button* reward =
      MakeButton("RewardAdButton", row, {0.5f, 0.5f}, {0, 0}, {640, 150}, Theme::PositiveButton, "", [self] {
        if (NotEnoughCurrencyPopup* open = self.Get()) {
          open->OnRewardAdButtonClick();
        }
      });
  // MakeButton adds no label for an empty caption, so one is put on the face here and kept for the
  // popup to fill.
  popup->rewardAdButtonText = Label(reward->Owner()->Find("Face"), "", Theme::ButtonTextSize * 0.9f, Theme::AccentText);
  popup->rewardAdButton = reward->Owner();
  popup->buttonsContainer = row;
  // Anchored to the bottom edge: 980 / 2 - 380 = 110 above it, so the button moves up with the
  // edge when the panel gets shorter.
  MakeButton("CloseButton", panel, {0.5f, 0}, {0, Height / 2 - 380}, {640, 130}, Theme::SecondaryButton,
             Tr("common.ok"), [self] {
               if (NotEnoughCurrencyPopup* open = self.Get()) {
                 open->Hide(true);
               }
             });
  return popup;
}

SettingsPopup* BuildSettingsPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<SettingsPopup>(parent, "SettingsPopup", {Theme::PopupWidth, 1700}, panel);
  Handle<SettingsPopup> self(popup);
  Title(panel, Tr("settings.title"));
  // The rows are 130 high and their y values step by 130, from 580 down to 60, so they touch
  // without overlapping. A new row means shifting everything below it by the same step.
  popup->musicToggle = Switch(SettingRow(panel, "Music", Tr("settings.music"), 580));
  popup->soundToggle = Switch(SettingRow(panel, "Sound effects", Tr("settings.sound"), 450));
  popup->colorPatternsToggle = Switch(SettingRow(panel, "Colour patterns", Tr("settings.colour_patterns"), 320));
  popup->reducedMotionToggle = Switch(SettingRow(panel, "Reduced motion", Tr("settings.reduced_motion"), 190));
  // The language button steps through the system's language and each language the game ships.
  SceneObject* languageRow = SettingRow(panel, "Language", Tr("settings.language"), 60);
  Button* language =
      MakeButton("LanguageButton", languageRow, {1, 0.5f}, {-150, 0}, {280, 100}, Theme::SecondaryButton, "", [self] {
        if (SettingsPopup* open = self.Get()) {
          open->OnLanguageClicked();
        }
      });
  // As with the reward button, the empty caption left the face without a label; this one is the
  // popup's to write, as the language shown changes with the clicks.
  popup->languageText =
      Label(language->Owner()->Find("Face"), "", Theme::SecondaryButton.fontSize * 0.85f, Theme::SecondaryButton.text);
  popup->consentPopupId = "consent";
  popup->statisticsScreenId = "statistics";
  // The three buttons are 110 high at steps of 130, which leaves 20 between them. The first has
  // the same gap above it, since the language row ends at 60 - 65 = -5 and the button starts at
  // -25.
  MakeButton("AdChoicesButton", panel, {0.5f, 0.5f}, {0, -80}, {760, 110}, Theme::SecondaryButton,
             Tr("settings.ad_choices"), [self] {
               if (SettingsPopup* open = self.Get()) {
                 open->OnAdChoicesClicked();
               }
             });
  MakeButton("StatisticsButton", panel, {0.5f, 0.5f}, {0, -210}, {760, 110}, Theme::SecondaryButton,
             Tr("settings.statistics"), [self] {
               if (SettingsPopup* open = self.Get()) {
                 open->OnStatisticsClicked();
               }
             });
  MakeButton("ShowTipsButton", panel, {0.5f, 0.5f}, {0, -340}, {760, 110}, Theme::SecondaryButton,
             Tr("settings.show_tips"), [self] {
               if (SettingsPopup* open = self.Get()) {
                 open->OnShowTipsAgainClicked();
               }
             });
  // Done is styled as the main button but closes through the same Hide(true) as a cancel.
  CloseButton(popup, panel, {0, -560}, {640, 150}, Tr("settings.done"), Theme::PrimaryButton);
  return popup;
}

RewardAdGrantedPopup* BuildRewardAdGrantedPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<RewardAdGrantedPopup>(parent, "RewardAdGrantedPopup", {Theme::PopupWidth, 760}, panel);
  // Title and message are both created empty and stored, so this popup's wording is not decided
  // here; only the button's caption is fixed.
  popup->titleText = Title(panel, "");
  CoinIcon(panel, {0, 140}, 150);
  popup->messageText = Message(panel, {0, -40}, {780, 130});
  CloseButton(popup, panel, {0, -240}, {640, 150}, Tr("reward.great"), Theme::PrimaryButton);
  return popup;
}

BrokenLevelPopup* BuildBrokenLevelPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<BrokenLevelPopup>(parent, "BrokenLevelPopup", {Theme::PopupWidth, 760}, panel);
  popup->titleText = Title(panel, "");
  popup->messageText = Message(panel, {0, 60}, {820, 300});
  CloseButton(popup, panel, {0, -240}, {640, 150}, Tr("common.ok"), Theme::PrimaryButton);
  return popup;
}

ConsentPopup* BuildConsentPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<ConsentPopup>(parent, "ConsentPopup", {Theme::PopupWidth, 1000}, panel);
  // The choice is needed before ads can be shown; the back key must not skip it.
  popup->canAndroidBackClosePopup = false;
  Handle<ConsentPopup> self(popup);
  Title(panel, Tr("consent.title"));
  TextLabel* message = Message(panel, {0, 130}, {780, 340});
  // Message creates the label without text. Setting a keyed caption afterwards lets the consent
  // text follow a change of language.
  SetCaption(*message, Tr("consent.message"));
  // There is no CloseButton on this panel: the two answers are its only buttons, in line with the
  // disabled back key.
  MakeButton("PersonalisedButton", panel, {0.5f, 0.5f}, {0, -170}, {700, 150}, Theme::PrimaryButton, Tr("consent.yes"),
             [self] {
               if (ConsentPopup* open = self.Get()) {
                 open->OnPersonalisedClicked();
               }
             });
  MakeButton("NonPersonalisedButton", panel, {0.5f, 0.5f}, {0, -350}, {700, 130}, Theme::SecondaryButton,
             Tr("consent.no"), [self] {
               if (ConsentPopup* open = self.Get()) {
                 open->OnNonPersonalisedClicked();
               }
             });
  return popup;
}

SaveProblemPopup* BuildSaveProblemPopup(SceneObject* parent) {
  SceneObject* panel = nullptr;
  auto* popup = MakePopup<SaveProblemPopup>(parent, "SaveProblemPopup", {Theme::PopupWidth, 800}, panel);
  // Unlike the consent popup, this one asks for no choice, so the back key may close it just as
  // its single button does.
  popup->canAndroidBackClosePopup = true;
  Title(panel, Tr("save.title"));
  popup->messageText = Message(panel, {0, 60}, {780, 320});
  CloseButton(popup, panel, {0, -260}, {640, 150}, Tr("common.ok"), Theme::PrimaryButton);
  return popup;
}

}  // namespace Tovrek::Tessary::SceneBuilders
