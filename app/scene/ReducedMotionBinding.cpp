#include "app/scene/ReducedMotionBinding.h"

#include <algorithm>

#include "engine/Handle.h"

namespace Tovrek::Tessary {

namespace {

// Short enough to read as a cut, long enough that a popup does not flash.
constexpr float ReducedPopupFade = 0.12f;

struct AuthoredScreen {
  Engine::Handle<Screen> screen;
  float showDuration = 0;
  float hideDuration = 0;
};

struct AuthoredPopup {
  Engine::Handle<Popup> popup;
  Popup::AnimType type = Popup::AnimType::Fade;
  float duration = 0;
};

}  // namespace

void BindReducedMotion(PlayerSettings& settings, const std::vector<Screen*>& screens,
                       const std::vector<Popup*>& popups) {
  std::vector<AuthoredScreen> authoredScreens;
  for (Screen* screen : screens) {
    authoredScreens.push_back(
        {screen, screen->showTransition.animationDuration, screen->hideTransition.animationDuration});
  }
  std::vector<AuthoredPopup> authoredPopups;
  for (Popup* popup : popups) {
    authoredPopups.push_back({popup, popup->animType, popup->animDuration});
  }
  settings.OnReducedMotionChanged().Add([authoredScreens, authoredPopups](bool reduced) {
    for (const AuthoredScreen& authored : authoredScreens) {
      // The transitions still run, in no time: a swiped screen keeps its place off the side while
      // hidden, and only its own transition brings it back.
      if (Screen* screen = authored.screen.Get()) {
        screen->showTransition.animationDuration = reduced ? 0.0f : authored.showDuration;
        screen->hideTransition.animationDuration = reduced ? 0.0f : authored.hideDuration;
      }
    }
    for (const AuthoredPopup& authored : authoredPopups) {
      if (Popup* popup = authored.popup.Get()) {
        popup->animType = reduced ? Popup::AnimType::Fade : authored.type;
        popup->animDuration = reduced ? std::min(authored.duration, ReducedPopupFade) : authored.duration;
      }
    }
  });
}

}  // namespace Tovrek::Tessary
