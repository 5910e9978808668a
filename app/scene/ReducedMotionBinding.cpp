#include "app/scene/ReducedMotionBinding.h"

#include <algorithm>

#include "engine/Handle.h"

namespace Tovrek::Tessary {

namespace {

// Short enough to read as a cut, long enough that a popup does not flash.
constexpr float ReducedPopupFade = 0.12f;

struct AuthoredScreen {
  Engine::Handle<Screen> screen;
  bool showAnimates = false;
  bool hideAnimates = false;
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
    authoredScreens.push_back({screen, screen->showTransition.animate, screen->hideTransition.animate});
  }
  std::vector<AuthoredPopup> authoredPopups;
  for (Popup* popup : popups) {
    authoredPopups.push_back({popup, popup->animType, popup->animDuration});
  }
  settings.OnReducedMotionChanged().Add([authoredScreens, authoredPopups](bool reduced) {
    for (const AuthoredScreen& authored : authoredScreens) {
      if (Screen* screen = authored.screen.Get()) {
        screen->showTransition.animate = !reduced && authored.showAnimates;
        screen->hideTransition.animate = !reduced && authored.hideAnimates;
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
