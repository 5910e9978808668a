#pragma once

#include <string>

#include "ads/RewardAdGrantedPopup.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "screens/BrokenLevelPopup.h"
#include "screens/BundleScreen.h"
#include "screens/ConsentPopup.h"
#include "screens/DailyPuzzleScreen.h"
#include "screens/GameScreen.h"
#include "screens/LevelCompletePopup.h"
#include "screens/LevelListScreen.h"
#include "screens/MainScreen.h"
#include "screens/NotEnoughCurrencyPopup.h"
#include "screens/PurchasePackPopup.h"
#include "screens/SaveProblemPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/StatisticsScreen.h"
#include "screens/TopBar.h"

namespace Tovrek::Tessary::SceneBuilders {

// One builder per screen and popup of the game. Each makes its object tree under `parent`, sets
// every authored field and returns the component; templates the screen clones at run time go
// under `templates`, an inactive holder, so they are never seen or woken themselves.

MainScreen* BuildMainScreen(Engine::SceneObject* parent);
BundleScreen* BuildBundleScreen(Engine::SceneObject* parent, Engine::SceneObject* templates);
LevelListScreen* BuildLevelListScreen(Engine::SceneObject* parent, Engine::SceneObject* templates);
// `hintPrice` receives the label of the hint button's price, which the scene fills in once the
// game manager (and so the price) exists.
GameScreen* BuildGameScreen(Engine::SceneObject* parent, Engine::SceneObject* templates, Engine::TextLabel*& hintPrice);
TopBar* BuildTopBar(Engine::SceneObject* parent);
DailyPuzzleScreen* BuildDailyPuzzleScreen(Engine::SceneObject* parent);
StatisticsScreen* BuildStatisticsScreen(Engine::SceneObject* parent);

LevelCompletePopup* BuildLevelCompletePopup(Engine::SceneObject* parent);
PurchasePackPopup* BuildPurchasePackPopup(Engine::SceneObject* parent);
NotEnoughCurrencyPopup* BuildNotEnoughCurrencyPopup(Engine::SceneObject* parent);
SettingsPopup* BuildSettingsPopup(Engine::SceneObject* parent);
RewardAdGrantedPopup* BuildRewardAdGrantedPopup(Engine::SceneObject* parent);
ConsentPopup* BuildConsentPopup(Engine::SceneObject* parent);
BrokenLevelPopup* BuildBrokenLevelPopup(Engine::SceneObject* parent);
SaveProblemPopup* BuildSaveProblemPopup(Engine::SceneObject* parent);

// Shared frames.
// A full-size screen object with the component, its id and the game's slide transitions.
template <class S>
S* MakeScreen(Engine::SceneObject* parent, const std::string& id);
// A popup: a dimmed full-size backdrop and a centred panel that zooms in; `panel` receives it.
template <class P>
P* MakePopup(Engine::SceneObject* parent, const std::string& name, Engine::Vec2 panelSize, Engine::SceneObject*& panel);

void SetupScreen(Screen& screen, const std::string& id);
void SetupPopup(Popup& popup, Engine::SceneObject*& panel, Engine::Vec2 panelSize);

template <class S>
S* MakeScreen(Engine::SceneObject* parent, const std::string& id) {
  Engine::SceneObject* object = Engine::SceneObject::Create(id + "_screen", parent);
  object->Node().Stretch();
  S* screen = object->AddComponent<S>();
  SetupScreen(*screen, id);
  return screen;
}

template <class P>
P* MakePopup(Engine::SceneObject* parent, const std::string& name, Engine::Vec2 panelSize,
             Engine::SceneObject*& panel) {
  Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
  object->Node().Stretch();
  P* popup = object->AddComponent<P>();
  SetupPopup(*popup, panel, panelSize);
  return popup;
}

}  // namespace Tovrek::Tessary::SceneBuilders
