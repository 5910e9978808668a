/*
 * Gives each step of an ad's life its event, resulting state and log wording, using tables indexed
 * by the enum values. A handler's Notify goes through them in turn: StepText, Enter, then Event.
 */
#include "ads/AdSlot.h"

namespace Tovrek {

namespace {

// By AdStep, in its order.
AdSlot::AdEvent AdSlot::*const eventOfStep[] = {&AdSlot::onLoading, &AdSlot::onLoaded, &AdSlot::onFailedToLoad,
                                                &AdSlot::onShowing, &AdSlot::onShown,  &AdSlot::onClosed};
// Indexed by AdStep like the table above, so a new step needs an entry at its own place in all
// three: FailedToLoad, at index 2, gives None.
constexpr AdSlot::AdState stateAfterStep[] = {AdSlot::AdState::Loading, AdSlot::AdState::Loaded, AdSlot::AdState::None,
                                              AdSlot::AdState::Showing, AdSlot::AdState::Shown,  AdSlot::AdState::None};
constexpr const char* wordOfStep[] = {"loading", "loaded", "failed to load", "showing", "shown", "closed"};
constexpr const char* titles[] = {"Banner", "Interstitial", "Reward"};
constexpr const char* names[] = {"banner", "interstitial", "reward"};

}  // namespace

AdSlot::AdEvent& AdSlot::Event(AdStep step) { return this->*eventOfStep[static_cast<int>(step)]; }

void AdSlot::Enter(AdStep step) {
  // A reward video's close that overtakes the next load (preloading starts one at once) must not
  // wipe it; an interstitial's close always leaves it empty.
  const bool keepsNextLoad = step == AdStep::Closed && kind == AdKind::Reward && !IsUp();
  // A reward video that closes while Shown goes to None, but if the state is already Loading,
  // Closed leaves it there. Banners are skipped for every step.
  if (OwnsState() && !keepsNextLoad) {
    state = stateAfterStep[static_cast<int>(step)];
  }
}

std::string AdSlot::Title() const { return titles[static_cast<int>(kind)]; }

std::string AdSlot::Name() const { return names[static_cast<int>(kind)]; }

std::string AdSlot::Noun() const { return kind == AdKind::Banner ? Name() : Name() + " ad"; }

// A failed interstitial with error "timeout" gives "Interstitial Ad failed to load, error:
// timeout"; an empty error adds nothing.
std::string AdSlot::StepText(AdStep step, const std::string& error) const {
  const bool bannerHidden = kind == AdKind::Banner && step == AdStep::Closed;
  const std::string text = Title() + " Ad " + (bannerHidden ? "hidden" : wordOfStep[static_cast<int>(step)]);
  return error.empty() ? text : text + ", error: " + error;
}

}  // namespace Tovrek
