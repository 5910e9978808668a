#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/EasingCurve.h"
#include "engine/ui/FadeGroup.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

void SetupScreen(Screen& screen, const std::string& id) {
  screen.id = id;
  screen.adjustForSafeArea = true;
  // The banner belongs where the player chooses what to play, clear of the content; never over
  // the board, where every bit of the screen is the puzzle's.
  screen.adjustForBannerAd = id != "game";
  // Going on slides the new screen in from the right, going back from the left; the home screen
  // fades, as it is where the player starts and returns to.
  for (Screen::TransitionInfo* transition : {&screen.showTransition, &screen.hideTransition}) {
    transition->animate = true;
    transition->animationType = id == "main" ? Screen::TransitionInfo::Type::Fade : Screen::TransitionInfo::Type::Swipe;
    transition->animationDuration = 0.4f;
    transition->animationStyle = UIAnimation::Style::EaseOut;
  }
}

void SetupPopup(Popup& popup, SceneObject*& panel, Vec2 panelSize) {
  SceneObject* object = popup.Owner();
  object->AddComponent<FadeGroup>();
  SceneObject* dim = Fill("Dim", object);
  Paint(dim, Theme::Dim);  // also catches the taps meant for the screen behind
  panel = Box("Panel", object, {0.5f, 0.5f}, {0, 0}, panelSize);
  SceneObject* shadow = Box("Shadow", panel, {0.5f, 0.5f}, {0, -14}, panelSize);
  Paint(shadow, Color{0, 0, 0, 0.35f}, SpriteShape::RoundedRectangle, 48)->raycastTarget = false;
  Paint(Fill("Face", panel), Theme::Panel, SpriteShape::RoundedRectangle, 48);
  popup.animType = Popup::AnimType::Zoom;
  popup.animDuration = 0.35f;
  popup.animCurve = EasingCurve::BackOut(0.08f);
  popup.animContainer = &panel->Node();
  popup.canAndroidBackClosePopup = true;
}

}  // namespace Tovrek::Tessary::SceneBuilders
