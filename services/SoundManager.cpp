/*
 * Turns a sound id into a playback and follows it to its end. Play looks the id up in the table,
 * checks the switch for its type and records a new player in the one-shot or the looping list.
 * Update clears ended entries from the first; Stop, and a switch going off, clear matching entries
 * from both. Awake must restore the switches before Start plays the loops, because Play consults
 * them.
 */
#include "services/SoundManager.h"

#include <optional>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "services/SaveManager.h"

namespace Tovrek {
namespace {

// Stops and removes, walking by index so the element that moves into a removed one's place is
// looked at too.
template <class Matches>
void StopMatching(std::vector<SoundManager::PlayingSound>& playingSounds, Matches matches) {
  for (std::size_t i = 0; i < playingSounds.size();) {
    if (!matches(playingSounds[i].soundInfo)) {
      ++i;
      continue;
    }
    if (Engine::AudioPlayer* player = playingSounds[i].audioSource.Get()) {
      player->Stop();
      Engine::SceneObject::Destroy(player->Owner());
    }
    playingSounds.erase(playingSounds.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace

void SoundManager::Awake() {
  SetInstance();
  if (SaveManager* saveManager = SaveManager::Instance()) {
    saveManager->Register(*this);
  }
  playingAudioSources.clear();
  loopingAudioSources.clear();
  // Restoring writes the fields directly instead of calling SetSoundTypeOnOff, so it requests no
  // save and starts no music. With no save manager or no section, both switches go on.
  if (!LoadSave()) {
    isMusicOn = true;
    isSoundEffectsOn = true;
  }
}

void SoundManager::Start() {
  // Copied first: a table entry must not move under the walk if a handler changes the table.
  const std::vector<SoundInfo> table = soundInfos;
  for (const SoundInfo& info : table) {
    if (info.playAndLoopOnStart) {
      Play(info.id, true, 0);
    }
  }
}

void SoundManager::Update() {
  for (std::size_t i = 0; i < playingAudioSources.size();) {
    Engine::AudioPlayer* player = playingAudioSources[i].audioSource.Get();
    if (player != nullptr && player->IsPlaying()) {
      ++i;
      continue;
    }
    if (player != nullptr) {
      Engine::SceneObject::Destroy(player->Owner());
    }
    playingAudioSources.erase(playingAudioSources.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
  const SoundInfo* found = GetSoundInfo(id);
  if (found == nullptr) {
    Engine::Log::Error("[SoundManager] There is no Sound Info with the given id: " + id);
    return;
  }
  // The pointer leads into soundInfos, so the entry is copied before the calls below. The copy is
  // also stored with the playback, and Stop matches against it even if the table has changed
  // since.
  const SoundInfo info = *found;
  // A request made while its switch is off is dropped, not queued: switching on later restarts the
  // start-up loops and nothing else.
  if ((info.type == SoundType::SoundEffect && !isSoundEffectsOn) || (info.type == SoundType::Music && !isMusicOn)) {
    return;
  }
  Engine::AudioPlayer* player = CreateAudioSource(id);
  player->clip = info.audioClip;
  player->loop = loop;
  player->SetTimePosition(0);
  player->volume = info.clipVolume;
  if (playDelay > 0) {
    player->PlayDelayed(playDelay);
  } else {
    player->Play();
  }
  (loop ? loopingAudioSources : playingAudioSources).push_back({info, player});
}

void SoundManager::Stop(const std::string& id) {
  StopAllSounds(id, playingAudioSources);
  StopAllSounds(id, loopingAudioSources);
}

void SoundManager::Stop(SoundType type) {
  StopAllSounds(type, playingAudioSources);
  StopAllSounds(type, loopingAudioSources);
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
  if (type == SoundType::Music) {
    // Without this return, switching music on twice would start a second copy of each start-up
    // loop over the first.
    if (isMusicOn == isOn) {
      return;
    }
    isMusicOn = isOn;
  } else if (type == SoundType::SoundEffect) {
    if (isSoundEffectsOn == isOn) {
      return;
    }
    isSoundEffectsOn = isOn;
  }
  // The field is already changed here, so Save writes the new value however soon the request is
  // served. PlayAtStart needs the same order, since Play refuses a type whose switch is off.
  SaveManager::RequestSave();
  if (isOn) {
    PlayAtStart(type);
  } else {
    Stop(type);
  }
}

SaveMap SoundManager::Save() {
  SaveMap section;
  // These keys must match the ones LoadSave reads; a key renamed here alone would be missing
  // there, and its switch would come back on.
  section.Add("is_music_on", isMusicOn);
  section.Add("is_sound_effects_on", isSoundEffectsOn);
  return section;
}

bool SoundManager::LoadSave() {
  SaveManager* saveManager = SaveManager::Instance();
  if (saveManager == nullptr) {
    return false;
  }
  const std::optional<Engine::JsonNode> section = saveManager->LoadSave(*this);
  if (!section) {
    return false;
  }
  // A switch the section lacks, or holds as something other than a boolean, stays on: silence
  // nobody asked for is the worse guess.
  isMusicOn = true;
  isSoundEffectsOn = true;
  section->ReadInto("is_music_on", isMusicOn);
  section->ReadInto("is_sound_effects_on", isSoundEffectsOn);
  return true;
}

// The first match wins, so of two entries sharing an id the second is not reached. Null means the
// id is unknown.
const SoundInfo* SoundManager::GetSoundInfo(const std::string& id) const {
  for (const SoundInfo& info : soundInfos) {
    if (info.id == id) {
      return &info;
    }
  }
  return nullptr;
}

Engine::AudioPlayer* SoundManager::CreateAudioSource(const std::string& id) {
  Engine::SceneObject* object = Engine::SceneObject::Create("sound_" + id, Owner());
  return object->AddComponent<Engine::AudioPlayer>();
}

void SoundManager::PlayAtStart(SoundType type) {
  const std::vector<SoundInfo> table = soundInfos;
  for (const SoundInfo& info : table) {
    if (info.type == type && info.playAndLoopOnStart) {
      Play(info.id, true, 0);
    }
  }
}

void SoundManager::StopAllSounds(const std::string& id, std::vector<PlayingSound>& playingSounds) {
  StopMatching(playingSounds, [&id](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::StopAllSounds(SoundType type, std::vector<PlayingSound>& playingSounds) {
  StopMatching(playingSounds, [type](const SoundInfo& info) { return info.type == type; });
}

}  // namespace Tovrek
