#pragma once

#include <algorithm>
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutSlot.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"
#include "ui/RecyclableListItem.h"

namespace Tovrek {

// Turns a vertical scroll view into a list over any number of rows while keeping only the rows
// in view alive. The content's layout (a VerticalLayout or GridLayout; a plain VerticalLayout that
// fits the content's height is added when there is none) is given one slot per row, sized like the
// item template, so the content has its full height and every row its place without a node per
// row. Each row in view has a holder node (named "list_item", sized like the template, standing
// for its row's slot) with the row's item in it; holders and items move between the rows in view
// and their pools as the list scrolls, so a frame costs the rows on screen, whatever the row count.
//
// The content is anchored at the viewport's top with its pivot there, so that its anchored y is
// the scroll offset. The handler is a plain object owned by the screen that uses it; it must not
// outlive the scene objects it was given.
template <class T>
class RecyclableListHandler {
public:
  using Item = RecyclableListItem<T>;

  RecyclableListHandler(std::vector<T> dataObjects_, Item* listItemPrefab_, Engine::UINode* listContainer_,
                        Engine::ScrollView* listScrollRect_)
      : dataObjects(std::move(dataObjects_)),
        listItemPrefab(listItemPrefab_),
        listContainer(listContainer_),
        listScrollRect(listScrollRect_) {
    // Inactive, so the layout skips it and free items stay hidden.
    Engine::SceneObject* container = Engine::SceneObject::Create("pool_container", listContainer_->Owner());
    container->SetActive(false);
    poolContainer = container;
    Engine::LayoutGroup* group = listContainer_->Owner()->GetComponent<Engine::LayoutGroup>();
    if (group == nullptr) {
      auto* stack = listContainer_->Owner()->AddComponent<Engine::VerticalLayout>();

      stack->fitContentHeight = true;
      group = stack;
    }
    layout = group;
  }
  ~RecyclableListHandler() {
    if (Engine::ScrollView* scroll = listScrollRect.Get(); scroll != nullptr && scrolledToken != 0) {
      scroll->onValueChanged.Remove(scrolledToken);
    }
    if (Engine::LayoutGroup* group = layout.Get()) {
      group->ClearSlots();
    }
    for (auto& [row, holder] : holders) {
      Engine::SceneObject::Destroy(holder.Get());
    }
    for (auto& holder : freeHolders) {
      Engine::SceneObject::Destroy(holder.Get());
    }
    Engine::SceneObject::Destroy(poolContainer.Get());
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
  // The holder of the row while the row is in view (its item is its only child), or null.
  Engine::UINode* RowHolder(int index) const {
    const auto found = holders.find(index);
    if (found == holders.end()) {
      return nullptr;
    }
    Engine::SceneObject* holder = found->second.Get();
    return holder != nullptr ? &holder->Node() : nullptr;
  }
  // Holder objects made so far, for rows in view or free.
  int HolderCount() const { return static_cast<int>(holders.size() + freeHolders.size()); }
  // The item bound to the row, or null.
  Item* ItemAt(int index) const {
    Engine::UINode* holder = RowHolder(index);
    return holder != nullptr && holder->Owner()->ChildCount() == 1
               ? holder->Owner()->Child(0)->template GetComponent<Item>()
               : nullptr;
  }

  void Setup() {
    if (Engine::ScrollView* scroll = listScrollRect.Get(); scroll != nullptr && scrolledToken == 0) {
      scrolledToken = scroll->onValueChanged.Add([this](float position) { OnListScrolled(position); });
    }
    SyncRowSlots();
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
      if (i < 0 || i >= DataCount()) {
        break;
      }
      if (Item* item = ItemAt(i)) {
        item->Setup(dataObjects[static_cast<std::size_t>(i)]);
      }
    }
  }

  void UpdateDataObjects(std::vector<T> newDataObjects) {
    dataObjects = std::move(newDataObjects);
    SyncRowSlots();
    Reset();
  }

private:
  int DataCount() const { return static_cast<int>(dataObjects.size()); }

  void OnListScrolled(float) { UpdateList(false); }

  void SyncRowSlots() {
    if (Engine::LayoutGroup* group = layout.Get()) {
      group->SetSlots(DataCount(), ListItemSize());
    }
  }

  void RemoveAllListItems() {
    while (!holders.empty()) {
      RemoveListItem(holders.begin()->first);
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
      if (!IsVisible(i)) {
        break;
      }
      if (ItemAt(i) == nullptr) {
        AddListItem(i);
      }
      last = i;
    }
    return last;
  }

  void RecycleList() {
    if (DataCount() == 0) {
      return;
    }
    for (int i = topItemIndex; i <= bottomItemIndex && i < DataCount(); ++i) {
      if (IsVisible(i)) {
        break;
      }
      if (RowHolder(i) != nullptr) {
        RemoveListItem(i);
        ++topItemIndex;
      }
    }
    for (int i = std::min(bottomItemIndex, DataCount() - 1); i >= topItemIndex; --i) {
      if (IsVisible(i)) {
        break;
      }
      if (RowHolder(i) != nullptr) {
        RemoveListItem(i);
        --bottomItemIndex;
      }
    }
    if (topItemIndex <= bottomItemIndex) {
      return;
    }
    // The view jumped past the whole window (a fling, the scroll bar dragged to an end): find
    // the first row in view again, from where the window was towards the view. Rows in view are
    // one run of indices, so a search by halves finds it without walking the rows between.
    const int k = topItemIndex < DataCount() ? topItemIndex : bottomItemIndex;
    if (k < 0 || k >= DataCount()) {
      return;
    }
    const float offset = listContainer->anchoredPosition.y;
    const Engine::Rect slot = SlotRect(k);
    const int found = offset > slot.y + 0.5f * slot.height ? FirstVisibleFrom(k) : LastVisibleUpTo(k);
    if (found >= 0) {
      topItemIndex = found;
      bottomItemIndex = found;
    }
  }

  // The first row from `from` on whose bottom lies below the view's top, when it is in view.
  int FirstVisibleFrom(int from) const {
    int low = from;
    int high = DataCount();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (EndsBelowViewTop(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low < DataCount() && IsVisible(low) ? low : -1;
  }

  // The last row up to `to` whose top lies above the view's bottom, when it is in view.
  int LastVisibleUpTo(int to) const {
    int low = -1;
    int high = to;
    while (low < high) {
      const int middle = high - (high - low) / 2;
      if (StartsAboveViewBottom(middle)) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low >= 0 && IsVisible(low) ? low : -1;
  }

  Engine::Rect SlotRect(int index) const {
    const Engine::LayoutGroup* group = layout.Get();
    return group != nullptr ? group->SlotRect(index) : Engine::Rect{};
  }
  float ViewportHeight() const { return listScrollRect ? listScrollRect->Viewport().GetRect().height : 0; }
  // Measured from the content's top, y downwards, like the scroll offset.
  bool EndsBelowViewTop(int index) const {
    const Engine::Rect slot = SlotRect(index);
    return slot.y + slot.height > listContainer->anchoredPosition.y;
  }
  bool StartsAboveViewBottom(int index) const {
    return SlotRect(index).y < listContainer->anchoredPosition.y + ViewportHeight();
  }
  bool IsVisible(int index) const { return EndsBelowViewTop(index) && StartsAboveViewBottom(index); }

  void AddListItem(int index) {
    Engine::SceneObject* holder = TakeHolder(index);
    bool instantiated = false;
    Item* item = TakeFromPool(holder, instantiated);
    if (item == nullptr) {
      ReturnHolder(index);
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

  void RemoveListItem(int index) {
    Engine::UINode* node = RowHolder(index);
    if (node != nullptr && node->Owner()->ChildCount() == 1) {
      Engine::SceneObject* object = node->Owner()->Child(0);
      Item* item = object->GetComponent<Item>();
      ReturnToPool(object);
      if (item != nullptr) {
        item->Removed();
      }
    }
    ReturnHolder(index);
  }

  void OnItemClicked(int, const std::any& dataObject) {
    if (onListItemClicked) {
      onListItemClicked(std::any_cast<const T&>(dataObject));
    }
  }

  // A holder for the row, placed by the layout at the row's slot: a free one, or a new one.
  Engine::SceneObject* TakeHolder(int index) {
    Engine::SceneObject* holder = nullptr;
    while (!freeHolders.empty() && holder == nullptr) {
      holder = freeHolders.back().Get();
      freeHolders.pop_back();
    }
    if (holder == nullptr) {
      holder = Engine::SceneObject::Create("list_item", listContainer->Owner());
      holder->AddComponent<Engine::LayoutSlot>();
    }
    holder->Node().sizeDelta = ListItemSize();
    holder->GetComponent<Engine::LayoutSlot>()->index = index;
    // Where the layout will put it, so that positions read before the next layout pass are right.
    if (const Engine::LayoutGroup* group = layout.Get()) {
      group->PlaceInSlot(holder->Node(), index);
    }
    holder->SetActive(true);
    holders[index] = holder;
    return holder;
  }

  void ReturnHolder(int index) {
    const auto found = holders.find(index);
    if (found == holders.end()) {
      return;
    }
    if (Engine::SceneObject* holder = found->second.Get()) {
      holder->SetActive(false);
      freeHolders.emplace_back(holder);
    }
    holders.erase(found);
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
  Engine::Handle<Engine::LayoutGroup> layout;
  Engine::Handle<Engine::SceneObject> poolContainer;
  std::deque<Engine::Handle<Engine::SceneObject>> freeItems;
  // The rows in view by index, and holders waiting (inactive) for a row.
  std::map<int, Engine::Handle<Engine::SceneObject>> holders;
  std::vector<Engine::Handle<Engine::SceneObject>> freeHolders;
  int topItemIndex = 0;
  int bottomItemIndex = 0;
  int createdItems = 0;
  Engine::Action<float>::Token scrolledToken = 0;
  std::function<void(Item*)> onListItemCreated;
  std::function<void(const T&)> onListItemClicked;
};

}  // namespace Tovrek
