#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"
#include "ui/ToggleSlider.h"

namespace Tovrek::Tessary {

// The settings dialog: music and sound effects switches bound to the sound manager, the colour
// patterns and reduced motion switches bound to the player settings, and the language button,
// which steps through the player's choices of language.
class SettingsPopup : public Engine::ComponentOf<SettingsPopup, Popup> {
public:
  Engine::Handle<ToggleSlider> musicToggle;
  Engine::Handle<ToggleSlider> soundToggle;
  // Patterns on the piece colours, for players who do not tell some colours apart.
  Engine::Handle<ToggleSlider> colorPatternsToggle;
  // Reduced motion, bound to the player settings.
  Engine::Handle<ToggleSlider> reducedMotionToggle;
  // The screen the statistics button opens; empty: no such entry.
  std::string statisticsScreenId;
  Engine::Handle<Engine::TextLabel> languageText;  // the language button's caption
  // The popup that asks the ads consent question again; empty: no such entry.
  std::string consentPopupId;

  // Bound to the ad choices button: the player may change the answer given at the first start.
  void OnAdChoicesClicked();
  // Bound to the statistics button: the popup closes and the statistics screen opens.
  void OnStatisticsClicked();
  // Bound to the tips button: the first levels' guides show again.
  void OnShowTipsAgainClicked();
  // Bound to the language button: the next choice, in effect at once.
  void OnLanguageClicked();

  void OnShowing(const Popup::Values& inData) override;

  bool SwitchesBound() const { return switchesBound; }

  // The switches are read and bound in the first update, not in Start: each switch sets itself
  // to its authored default and notifies in its own Start, and all Starts of a frame run before
  // any update, so by then both have done so and cannot overwrite the stored choices.
  void Update() override;
  void OnDestroy() override;

private:
  void BindSwitches();
  void ShowLanguageChoice();
  void OnMusicValueChanged(bool isOn);
  void OnSoundEffectsValueChanged(bool isOn);
  void OnReducedMotionValueChanged(bool isOn);

  bool switchesBound = false;
  Engine::Action<bool>::Token musicToken = 0;
  Engine::Action<bool>::Token soundToken = 0;
  Engine::Action<bool>::Token patternsToken = 0;
  Engine::Action<bool>::Token reducedMotionToken = 0;
};

}  // namespace Tovrek::Tessary
