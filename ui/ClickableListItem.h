#pragma once

#include <any>
#include <functional>
#include <utility>

#include "engine/Handle.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek::Engine {
class Button;
}

namespace Tovrek {

// A list row that reports its position and payload when its button is pressed. The list that
// owns the row sets Index, Data and the click callback.
class ClickableListItem : public Engine::ComponentOf<ClickableListItem, UINodeBehaviour> {
public:
  using ClickedCallback = std::function<void(int index, const std::any& data)>;

  int Index() const { return index; }
  void SetIndex(int value) { index = value; }
  const std::any& Data() const { return data; }
  void SetData(std::any value) { data = std::move(value); }
  // Read and write: the owner assigns it.
  ClickedCallback& OnListItemClicked() { return onListItemClicked; }

  // The button on the row's own object, looked up until one is found.
  Engine::Button* UIButton();

  void Start() override;

private:
  void OnButtonClicked();

  Engine::Handle<Engine::Button> uiButton;
  int index = 0;
  std::any data;
  ClickedCallback onListItemClicked;
};

}  // namespace Tovrek
