/*
 * Start hooks the row's button to OnButtonClicked, which passes index and data to the owner's
 * callback. All three are read at the click, so the owner may set or change them after Start.
 */
#include "ui/ClickableListItem.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace Tovrek {

Engine::Button* ClickableListItem::UIButton() {
  // An empty handle is looked up again on the next call.
  if (!uiButton) {
    uiButton = Owner()->GetComponent<Engine::Button>();
  }
  return uiButton.Get();
}

void ClickableListItem::Start() {
  Engine::Button* button = UIButton();
  if (button == nullptr) {
    Engine::Log::Error("[ClickableListItem] There is no button component on this scene object.");
    return;
  }
  Engine::Handle<ClickableListItem> self(this);
  button->onClick.Add([self] {
    if (ClickableListItem* item = self.Get()) {
      item->OnButtonClicked();
    }
  });
}

void ClickableListItem::OnButtonClicked() {
  if (onListItemClicked) {
    onListItemClicked(index, data);
    return;
  }
  Engine::Log::Warning("[ClickableListItem] OnListItemClicked has not been set on object " + Owner()->Name());
}

}  // namespace Tovrek
