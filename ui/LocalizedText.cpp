/*
 * Each bound label carries a component holding its key, arguments and the text last resolved from
 * them. The binding functions fill that component, and RefreshAll later resolves it again in the
 * current language. Comparing the label with the stored text tells whether other code has since
 * written to it.
 */
#include "ui/LocalizedText.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek {

LocalizedText& LocalizedText::Of(Engine::TextLabel& label) {
  Engine::SceneObject* owner = label.Owner();
  // One component per label object: binding again replaces the old key instead of adding a second
  // component.
  if (auto* existing = owner->GetComponent<LocalizedText>()) {
    return *existing;
  }
  return *owner->AddComponent<LocalizedText>();
}

std::string LocalizedText::Bind(Engine::TextLabel& label, const std::string& key, StringTable::Args args) {
  LocalizedText& localized = Of(label);
  localized.key = key;
  localized.args = std::move(args);
  // Leftovers of an earlier SetCount or BindOr must go, or Resolve would take the wrong branch.
  localized.count.reset();
  localized.fallback.reset();
  localized.written = localized.Resolve();
  return localized.written;
}

std::string LocalizedText::BindOr(Engine::TextLabel& label, const std::string& key, const std::string& fallback) {
  LocalizedText& localized = Of(label);
  localized.key = key;
  localized.args.clear();
  localized.count.reset();
  localized.fallback = fallback;
  localized.written = localized.Resolve();
  return localized.written;
}

void LocalizedText::SetOr(Engine::TextLabel& label, const std::string& key, const std::string& fallback) {
  label.text = BindOr(label, key, fallback);
}

void LocalizedText::Set(Engine::TextLabel& label, const std::string& key, StringTable::Args args) {
  label.text = Bind(label, key, std::move(args));
}

void LocalizedText::SetCount(Engine::TextLabel& label, const std::string& key, long long count,
                             StringTable::Args args) {
  LocalizedText& localized = Of(label);
  localized.key = key;
  localized.args = std::move(args);
  localized.count = count;
  localized.fallback.reset();
  localized.written = localized.Resolve();
  label.text = localized.written;
}

std::string LocalizedText::Resolve() const {
  // A fallback is checked first and the count is then ignored; the binding functions never set
  // both.
  if (fallback) {
    return Strings::TextOr(key, *fallback, args);
  }
  return count ? Strings::Count(key, *count, args) : Strings::Text(key, args);
}

void LocalizedText::Refresh() {
  auto* label = GetComponent<Engine::TextLabel>();
  // If "Play" was bound and other code wrote "Level 3", the texts differ and the label is left
  // alone.
  if (label == nullptr || key.empty() || label->text != written) {
    return;
  }
  // Both are updated together, so the next switch still recognises the text as its own.
  written = Resolve();
  label->text = written;
}

void LocalizedText::RefreshAll() {
  if (Engine::Scene* scene = Engine::Scene::Current()) {
    for (LocalizedText* text : scene->FindAll<LocalizedText>(true)) {
      text->Refresh();
    }
  }
}

}  // namespace Tovrek
