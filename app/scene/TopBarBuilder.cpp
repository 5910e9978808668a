/*
 * Builds the bar along the top edge: a back button on the left, a header in the middle and the
 * coin balance on the right. The TopBar component receives the header label and the back button's
 * FadeGroup, while the balance is left to a CurrencyText on the amount label.
 */
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/ui/FadeGroup.h"
#include "services/CurrencyText.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

TopBar* BuildTopBar(SceneObject* parent) {
  SceneObject* bar = SceneObject::Create("TopBar", parent);
  UINode& node = bar->Node();
  // The anchors span the parent's width, so a sizeDelta.x of 0 means exactly that width; the pivot
  // on the top edge makes the bar hang down by its height.
  node.anchorMin = {0, 1};
  node.anchorMax = {1, 1};
  node.pivot = {0.5f, 1};
  node.sizeDelta = {0, Theme::TopBarHeight};
  auto* topBar = bar->AddComponent<TopBar>();

  // Positions refer to the button's centre, so half its size is added to put its left edge at the
  // margin.
  Button* back = MakeButton("BackButton", bar, {0, 0.5f}, {Theme::Margin + Theme::SmallButtonSize / 2, -10},
                            {Theme::SmallButtonSize, Theme::SmallButtonSize}, Theme::RoundButton, "", [] {
                              ScreenManager* screens = ScreenManager::Instance();
                              // Unseen on the home screen, where there is nowhere to go back to.
                              if (screens != nullptr && screens->CurrentScreenId() != screens->HomeScreenId()) {
                                screens->Back();
                              }
                            });
  Chevron(back->Owner()->Find("Face"), true, 70, Theme::Text);
  topBar->backButton = back->Owner()->AddComponent<FadeGroup>();

  topBar->headerText = LabelAt("Header", bar, {0.5f, 0.5f}, {0, -10}, {600, 100}, "", Theme::HeadingSize, Theme::Text);

  // The coin balance: a pill on the right with the coin and the amount.
  SceneObject* purse = Box("Coins", bar, {1, 0.5f}, {-Theme::Margin - 130, -10}, {260, 100});
  Paint(purse, Theme::Panel, SpriteShape::RoundedRectangle, 50)->raycastTarget = false;
  CoinIcon(purse, {-85, 0}, 70);
  TextLabel* amount = LabelAt("Amount", purse, {0.5f, 0.5f}, {30, 0}, {150, 90}, "0", Theme::BodySize, Theme::Text,
                              TextAlignment::Left);
  auto* currency = amount->Owner()->AddComponent<CurrencyText>();
  currency->currencyId = "coins";
  return topBar;
}

}  // namespace Tovrek::Tessary::SceneBuilders
