#include "services/ButtonSound.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "services/SoundManager.h"

namespace Tovrek {

void ButtonSound::Awake() {
  Engine::Button* own = GetComponent<Engine::Button>();
  if (own == nullptr) {
    Engine::Log::Warning("[ButtonSound] There is no Button on " + Owner()->Path() + " to play a sound for");
    return;
  }
  // A clone of a button that already had its sound carries a copy of that listener; drop it, or
  // every cloned button would click twice.
  if (clickToken != 0) {
    own->onClick.Remove(clickToken);
  }
  button = own;
  const Engine::Handle<ButtonSound> self(this);
  clickToken = own->onClick.Add([self] {
    if (ButtonSound* sound = self.Get()) {
      sound->OnClick();
    }
  });
}

void ButtonSound::OnDestroy() {
  if (Engine::Button* own = button.Get(); own != nullptr && clickToken != 0) {
    own->onClick.Remove(clickToken);
  }
  clickToken = 0;
}

void ButtonSound::OnClick() {
  if (SoundManager::Exists()) {
    SoundManager::Instance()->Play(soundId);
  }
}

}  // namespace Tovrek
