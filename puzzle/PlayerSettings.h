#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Component.h"
#include "services/ISaveable.h"
#include "services/SingletonComponent.h"

namespace Tovrek::Tessary {

// The player's own choices about how the game looks and moves (the sound switches stay with
// the sound manager). Its save section is "settings".
//
// Reduced motion: screens switch at once instead of sliding, popups fade briefly instead of
// zooming, nothing pulses. Anything that animates for show asks IsReducedMotion(); what must
// react at the moment the switch flips (the app's screen and popup transitions) listens to
// OnReducedMotionChanged, which is also raised once at start with the saved choice.
//
// Colour patterns: each piece colour also carries a pattern of its own, for players who do not
// tell some colours apart; the board asks ColorPatterns() as it draws.
class PlayerSettings : public Engine::ComponentOf<PlayerSettings, SingletonComponent<PlayerSettings>>,
                       public ISaveable {
public:
  static constexpr const char* ReducedMotionKey = "reduced_motion";
  static constexpr const char* ColorPatternsKey = "color_blind_patterns";

  bool IsReducedMotion() const { return reducedMotion; }
  void SetReducedMotion(bool on);
  Engine::Action<bool>& OnReducedMotionChanged() { return reducedMotionChanged; }

  // True when no holder exists (tests that build only part of the game): motion is then full.
  static bool ReducedMotion() { return Exists() && Instance()->IsReducedMotion(); }

  bool AreColorPatternsOn() const { return colorPatterns; }
  void SetColorPatterns(bool on);
  static bool ColorPatterns() { return Exists() && Instance()->AreColorPatternsOn(); }

  std::string SaveId() const override { return "settings"; }
  SaveMap Save() override;

  void Awake() override;
  void Start() override;

private:
  bool reducedMotion = false;
  bool colorPatterns = false;
  Engine::Action<bool> reducedMotionChanged;
};

}  // namespace Tovrek::Tessary
