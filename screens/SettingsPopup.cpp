/*
 * Connects the dialog's switches and buttons to the managers that hold the settings. The first
 * Update binds the switches: stored states go in first, then the handlers, whose tokens OnDestroy
 * uses to take them off again. After that a flipped switch goes straight to its manager, which is
 * looked up at each change, so a missing manager means the change is dropped. The language caption
 * takes its own path and is rewritten on each showing and after each click.
 */
#include "screens/SettingsPopup.h"

#include "puzzle/GameManager.h"
#include "puzzle/PlayerSettings.h"
#include "services/SoundManager.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedText.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

void SettingsPopup::Update() {
  Popup::Update();
  if (!switchesBound) {
    BindSwitches();
  }
}

void SettingsPopup::BindSwitches() {
  // Raised before anything is looked up, so binding is tried once even if a switch or a manager is
  // missing. A second run would add the handlers again and lose the first tokens.
  switchesBound = true;
  SoundManager* sounds = SoundManager::Instance();
  ToggleSlider* music = musicToggle.Get();
  ToggleSlider* effects = soundToggle.Get();
  // With no sound manager to ask, both sound switches show as on.
  if (music != nullptr) {
    music->SetToggle(sounds == nullptr || sounds->IsMusicOn(), false);
  }
  if (effects != nullptr) {
    effects->SetToggle(sounds == nullptr || sounds->IsSoundEffectsOn(), false);
  }
  ToggleSlider* patterns = colorPatternsToggle.Get();
  if (patterns != nullptr) {
    patterns->SetToggle(PlayerSettings::ColorPatterns(), false);
    // This handler uses nothing of the popup, so it needs no handle to it. It can be added right
    // here because this switch already has its stored state.
    patternsToken = patterns->OnValueChanged().Add([](bool isOn) {
      if (PlayerSettings::Exists()) {
        PlayerSettings::Instance()->SetColorPatterns(isOn);
      }
    });
  }
  ToggleSlider* motion = reducedMotionToggle.Get();
  if (motion != nullptr) {
    motion->SetToggle(PlayerSettings::ReducedMotion(), false);
  }
  // Only now, so setting the stored states does not write them back.
  Engine::Handle<SettingsPopup> self(this);
  if (music != nullptr) {
    musicToken = music->OnValueChanged().Add([self](bool isOn) {
      if (SettingsPopup* popup = self.Get()) {
        popup->OnMusicValueChanged(isOn);
      }
    });
  }
  if (effects != nullptr) {
    soundToken = effects->OnValueChanged().Add([self](bool isOn) {
      if (SettingsPopup* popup = self.Get()) {
        popup->OnSoundEffectsValueChanged(isOn);
      }
    });
  }
  if (motion != nullptr) {
    reducedMotionToken = motion->OnValueChanged().Add([self](bool isOn) {
      if (SettingsPopup* popup = self.Get()) {
        popup->OnReducedMotionValueChanged(isOn);
      }
    });
  }
}

void SettingsPopup::OnDestroy() {
  // The switch may be gone before the popup is, so its handle is resolved again here; a zero token
  // means no handler was ever added.
  if (ToggleSlider* music = musicToggle.Get(); music != nullptr && musicToken != 0) {
    music->OnValueChanged().Remove(musicToken);
  }
  if (ToggleSlider* effects = soundToggle.Get(); effects != nullptr && soundToken != 0) {
    effects->OnValueChanged().Remove(soundToken);
  }
  if (ToggleSlider* patterns = colorPatternsToggle.Get(); patterns != nullptr && patternsToken != 0) {
    patterns->OnValueChanged().Remove(patternsToken);
  }
  if (ToggleSlider* motion = reducedMotionToggle.Get(); motion != nullptr && reducedMotionToken != 0) {
    motion->OnValueChanged().Remove(reducedMotionToken);
  }
  Popup::OnDestroy();
}

void SettingsPopup::OnAdChoicesClicked() {
  if (consentPopupId.empty()) {
    return;
  }
  if (PopupManager* popups = PopupManager::Instance()) {
    popups->Show(consentPopupId);
  }
}

void SettingsPopup::OnStatisticsClicked() {
  if (statisticsScreenId.empty()) {
    return;
  }
  // The popup closes before the screens change, so it is not left lying over the statistics.
  Hide(true);
  if (ScreenManager* screens = ScreenManager::Instance()) {
    screens->Show(statisticsScreenId);
  }
}

void SettingsPopup::OnReducedMotionValueChanged(bool isOn) {
  if (PlayerSettings::Exists()) {
    PlayerSettings::Instance()->SetReducedMotion(isOn);
  }
}

void SettingsPopup::OnShowTipsAgainClicked() {
  if (GameManager* game = GameManager::Instance()) {
    game->ResetGuides();
  }
}

void SettingsPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  ShowLanguageChoice();
}

void SettingsPopup::OnLanguageClicked() {
  if (LanguageManager* languages = LanguageManager::Instance()) {
    // The result is not needed: the caption is read back from the manager below, so it names the
    // choice in force whether or not this one was accepted.
    languages->TrySetChoice(languages->NextChoice());
  }
  ShowLanguageChoice();
}

void SettingsPopup::ShowLanguageChoice() {
  Engine::TextLabel* label = languageText.Get();
  LanguageManager* languages = LanguageManager::Instance();
  if (label == nullptr || languages == nullptr) {
    return;
  }
  const std::string& choice = languages->Choice();
  // The key is built from the choice itself: "fr" would look up "language.fr". A new language
  // therefore needs a string under that name, while the system choice has a key of its own.
  LocalizedText::Set(*label,
                     choice == LanguageManager::SystemChoice ? "settings.language_system" : "language." + choice);
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->SetSoundTypeOnOff(SoundType::Music, isOn);
  }
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
  }
}

}  // namespace Tovrek::Tessary
