#pragma once

#include <algorithm>
#include <any>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ScrollView.h"
#include "ui/RecyclableListItem.h"

namespace Tovrek {

// Turns a vertical scroll view into a list over any number of rows while keeping only the rows
// in view alive. Every row has an empty placeholder node in the scroll content, sized like the
// item template, so the content has its full height and the layout and scrolling stay right;
// real items exist only in the placeholders that overlap the viewport, and move between those
// and a pool of free items as the list scrolls.
//
// The content carries the list's layout (a vertical stack of its active children), is anchored
// at the viewport's top with its pivot there, so that its anchored y is the scroll offset.
// The handler is a plain object owned by the screen that uses it; it must not outlive the scene
// objects it was given.
template <class T>
class RecyclableListHandler {
public:
  using Item = RecyclableListItem<T>;

  RecyclableListHandler(std::vector<T> dataObjects, Item* listItemPrefab, Engine::UINode* listContainer,
                        Engine::ScrollView* listScrollRect)
      : dataObjects(std::move(dataObjects)),
        listItemPrefab(listItemPrefab),
        listContainer(listContainer),
        listScrollRect(listScrollRect) {
    // Inactive, so the layout skips it and free items stay hidden.
    Engine::SceneObject* container = Engine::SceneObject::Create("pool_container", listContainer->Owner());
    container->SetActive(false);
    poolContainer = container;
  }
  ~RecyclableListHandler() {
    if (Engine::ScrollView* scroll = listScrollRect.Get(); scroll != nullptr && scrolledToken != 0) {
      scroll->onValueChanged.Remove(scrolledToken);
    }
  }
  RecyclableListHandler(const RecyclableListHandler&) = delete;
  RecyclableListHandler& operator=(const RecyclableListHandler&) = delete;

  // Runs with an item the pool had to make, before its Initialize.
  std::function<void(Item*)>& OnListItemCreated() { return onListItemCreated; }
  // Runs with the data of a clicked row.
  std::function<void(const T&)>& OnListItemClicked() { return onListItemClicked; }

  Engine::Vec2 ListItemSize() const { return listItemPrefab->Owner()->Node().sizeDelta; }
  int TopItemIndex() const { return topItemIndex; }
  int BottomItemIndex() const { return bottomItemIndex; }
  const std::vector<T>& DataObjects() const { return dataObjects; }
  // Item objects made so far, bound or free.
  int CreatedItemCount() const { return createdItems; }
  Engine::UINode* Placeholder(int index) const { return listItemPlaceholders[static_cast<std::size_t>(index)].Get(); }
  int PlaceholderCount() const { return static_cast<int>(listItemPlaceholders.size()); }
  // The item bound to the row, or null.
  Item* ItemAt(int index) const {
    Engine::UINode* placeholder = Placeholder(index);
    return placeholder != nullptr && placeholder->Owner()->ChildCount() == 1
               ? placeholder->Owner()->Child(0)->template GetComponent<Item>()
               : nullptr;
  }

  void Setup() {
    if (Engine::ScrollView* scroll = listScrollRect.Get(); scroll != nullptr && scrolledToken == 0) {
      scrolledToken = scroll->onValueChanged.Add([this](float position) { OnListScrolled(position); });
    }
    SyncPlaceholdersObjects();
    Engine::LayoutPass::RebuildNow(*listContainer);
    Reset();
  }

  // Back to the top, every item rebound.
  void Reset() {
    listContainer->anchoredPosition = {0, 0};
    RemoveAllListItems();
    Engine::LayoutPass::RebuildNow(*listContainer);
    UpdateList(true);
  }

  // Binds the items in view again, for data that changed in place.
  void Refresh() {
    for (int i = topItemIndex; i <= bottomItemIndex; ++i) {
      if (i < 0 || i >= PlaceholderCount()) {
        break;
      }
      if (Item* item = ItemAt(i)) {
        item->Setup(dataObjects[static_cast<std::size_t>(i)]);
      }
    }
  }

  void UpdateDataObjects(std::vector<T> newDataObjects) {
    dataObjects = std::move(newDataObjects);
    SyncPlaceholdersObjects();
    Reset();
  }

private:
  int DataCount() const { return static_cast<int>(dataObjects.size()); }

  void OnListScrolled(float) { UpdateList(false); }

  void SyncPlaceholdersObjects() {
    const int count = DataCount();
    const int reuse = std::min(count, PlaceholderCount());
    for (int i = 0; i < reuse; ++i) {
      Placeholder(i)->Owner()->SetActive(true);
    }
    while (PlaceholderCount() < count) {
      Engine::SceneObject* object = Engine::SceneObject::Create("list_item");
      object->SetParent(listContainer->Owner(), false);
      object->Node().sizeDelta = ListItemSize();
      listItemPlaceholders.emplace_back(&object->Node());
    }
    for (int i = count; i < PlaceholderCount(); ++i) {
      Placeholder(i)->Owner()->SetActive(false);
    }
  }

  void RemoveAllListItems() {
    for (int i = 0; i < PlaceholderCount(); ++i) {
      RemoveListItem(*Placeholder(i));
    }
  }

  void UpdateList(bool reset) {
    if (reset) {
      topItemIndex = 0;
      bottomItemIndex = FillList(0, 1);
      return;
    }
    RecycleList();
    topItemIndex = FillList(topItemIndex, -1);
    bottomItemIndex = FillList(bottomItemIndex, 1);
  }

  int FillList(int startIndex, int indexInc) {
    int last = startIndex;
    for (int i = startIndex; i >= 0 && i < DataCount(); i += indexInc) {
      Engine::UINode& placeholder = *Placeholder(i);
      if (!IsVisible(i, placeholder)) {
        break;
      }
      if (placeholder.Owner()->ChildCount() != 1) {
        AddListItem(i, placeholder);
      }
      last = i;
    }
    return last;
  }

  void RecycleList() {
    if (listItemPlaceholders.empty()) {
      return;
    }
    for (int i = topItemIndex; i <= bottomItemIndex && i < PlaceholderCount(); ++i) {
      Engine::UINode& placeholder = *Placeholder(i);
      if (IsVisible(i, placeholder)) {
        break;
      }
      if (placeholder.Owner()->ChildCount() == 1) {
        RemoveListItem(placeholder);
        ++topItemIndex;
      }
    }
    for (int i = std::min(bottomItemIndex, PlaceholderCount() - 1); i >= topItemIndex; --i) {
      Engine::UINode& placeholder = *Placeholder(i);
      if (IsVisible(i, placeholder)) {
        break;
      }
      if (placeholder.Owner()->ChildCount() == 1) {
        RemoveListItem(placeholder);
        --bottomItemIndex;
      }
    }
    if (topItemIndex <= bottomItemIndex) {
      return;
    }
    // The view jumped past the whole window (a fling, the scroll bar dragged to an end): find
    // the first row in view again, searching from where the window was towards the view.
    const int k = topItemIndex < DataCount() ? topItemIndex : bottomItemIndex;
    if (k < 0 || k >= DataCount()) {
      return;
    }
    const float offset = listContainer->anchoredPosition.y;
    const int step = offset > -Placeholder(k)->anchoredPosition.y ? 1 : -1;
    for (int i = k; i >= 0 && i < DataCount(); i += step) {
      if (IsVisible(i, *Placeholder(i))) {
        topItemIndex = i;
        bottomItemIndex = i;
        return;
      }
    }
  }

  bool IsVisible(int, const Engine::UINode& placeholder) const {
    const float p = placeholder.anchoredPosition.y;
    const float h = placeholder.GetRect().height;
    const float c = listContainer->anchoredPosition.y;
    const float v = listScrollRect ? listScrollRect->Viewport().GetRect().height : 0;
    return 0.5f * h - p > c && -0.5f * h - p < c + v;
  }

  void AddListItem(int index, Engine::UINode& placeholder) {
    bool instantiated = false;
    Item* item = TakeFromPool(placeholder.Owner(), instantiated);
    if (item == nullptr) {
      return;
    }
    const T& data = dataObjects[static_cast<std::size_t>(index)];
    item->SetIndex(index);
    if (onListItemClicked) {
      item->SetData(std::any(data));
      item->OnListItemClicked() = [this](int clickedIndex, const std::any& clickedData) {
        OnItemClicked(clickedIndex, clickedData);
      };
    }
    if (instantiated) {
      if (onListItemCreated) {
        onListItemCreated(item);
      }
      item->Initialize(data);
    }
    item->Setup(data);
  }

  void RemoveListItem(Engine::UINode& placeholder) {
    Engine::SceneObject* holder = placeholder.Owner();
    if (holder->ChildCount() != 1) {
      return;
    }
    Engine::SceneObject* object = holder->Child(0);
    Item* item = object->GetComponent<Item>();
    ReturnToPool(object);
    if (item != nullptr) {
      item->Removed();
    }
  }

  void OnItemClicked(int, const std::any& dataObject) {
    if (onListItemClicked) {
      onListItemClicked(std::any_cast<const T&>(dataObject));
    }
  }

  // The pool: free items wait, inactive, in the pool container; the earliest freed is reused first.
  Item* TakeFromPool(Engine::SceneObject* parent, bool& instantiated) {
    Engine::SceneObject* object = nullptr;
    while (!freeItems.empty() && object == nullptr) {
      object = freeItems.front().Get();
      freeItems.pop_front();
    }
    instantiated = object == nullptr;
    if (instantiated) {
      Item* prefab = listItemPrefab.Get();
      if (prefab == nullptr) {
        return nullptr;
      }
      object = Engine::SceneObject::Instantiate(*prefab->Owner(), parent);
      ++createdItems;
    } else {
      object->SetParent(parent, false);
    }
    object->SetActive(true);
    return object->GetComponent<Item>();
  }

  void ReturnToPool(Engine::SceneObject* object) {
    object->SetActive(false);
    object->SetParent(poolContainer.Get(), false);
    freeItems.emplace_back(object);
  }

  std::vector<T> dataObjects;
  Engine::Handle<Item> listItemPrefab;
  Engine::Handle<Engine::UINode> listContainer;
  Engine::Handle<Engine::ScrollView> listScrollRect;
  Engine::Handle<Engine::SceneObject> poolContainer;
  std::deque<Engine::Handle<Engine::SceneObject>> freeItems;
  std::vector<Engine::Handle<Engine::UINode>> listItemPlaceholders;
  int topItemIndex = 0;
  int bottomItemIndex = 0;
  int createdItems = 0;
  Engine::Action<float>::Token scrolledToken = 0;
  std::function<void(Item*)> onListItemCreated;
  std::function<void(const T&)> onListItemClicked;
};

}  // namespace Tovrek
