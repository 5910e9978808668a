/*
 * Shows the packs of one bundle at a time and leads from a tapped pack to its levels or, if it is
 * locked, to a purchase popup. Initialize makes the second list container and the item pools,
 * which must exist before UpdateUI can fill and slide lists. Paging notes the old index, sets the
 * new one, then fills the idle container and slides both, after which the filled one is active.
 * Items carry PackInfo pointers into the game manager's bundle list, so that list must stay in
 * place while they are in use.
 */
#include "screens/BundleScreen.h"

#include "engine/Log.h"
#include "engine/ui/FadeGroup.h"
#include "puzzle/BundleInfo.h"
#include "puzzle/GameManager.h"
#include "puzzle/PackInfo.h"
#include "screens/CatalogueText.h"
#include "screens/PackListItem.h"
#include "services/GameEventManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

namespace {
// Gives the game manager's own list, not a copy, because events, items and popups carry pointers
// into it. Null when there is no game manager.
std::vector<BundleInfo>* Bundles() {
  GameManager* game = GameManager::Instance();
  return game != nullptr ? &game->bundleInfos : nullptr;
}

// A paging button that leads nowhere is switched off and, when it has a fade group,
// hidden as a whole (its arrow included, which the button's own tint does not reach).
void SetPagingButton(Engine::Button* button, bool interactable) {
  if (button == nullptr) {
    return;
  }
  button->SetInteractable(interactable);
  if (auto* group = button->Owner()->GetComponent<Engine::FadeGroup>()) {
    group->alpha = interactable ? 1.0f : 0.0f;
  }
}

// A pack list that slides away still shows the packs of the bundle the player paged from; it
// must not answer taps, or the popup would offer a pack of one bundle under the name of another.
void SetListTakesInput(Engine::UINode* container, bool takesInput) {
  if (container == nullptr) {
    return;
  }
  auto* group = container->Owner()->GetComponent<Engine::FadeGroup>();
  if (group == nullptr) {
    group = container->Owner()->AddComponent<Engine::FadeGroup>();
  }
  group->interactable = takesInput;
  group->blocksInput = takesInput;
}
}  // namespace

Engine::UINode* BundleScreen::NonActivePackListContainer() const {
  // The original is idle while the clone is active, and otherwise the clone is, so page turns
  // alternate between the two.
  return ActivePackListContainer() == packListContainerClone.Get() ? packListContainer.Get()
                                                                   : packListContainerClone.Get();
}

Engine::SceneObject* BundleScreen::PrefabFor(const BundleInfo& bundle) const {
  const auto found = packListItemPrefabs.find(bundle.packListItemPrefab);
  // A known name with an empty handle falls back to the default like an unknown name. The result
  // can still be null, which Initialize handles.
  if (found != packListItemPrefabs.end() && found->second.Get() != nullptr) {
    return found->second.Get();
  }
  return defaultPackListItemPrefab.Get();
}

void BundleScreen::Initialize() {
  Screen::Initialize();
  Engine::SceneObject* poolContainer = ObjectPool::CreatePoolContainer(Owner(), "pool_container");
  if (Engine::UINode* container = packListContainer.Get()) {
    // Cloned before this screen adds pack items, so the clone starts without copies of them. It
    // gets the same parent so that both lists slide in the same coordinates.
    Engine::SceneObject* clone = Engine::SceneObject::Instantiate(*container->Owner(), container->Owner()->Parent());
    clone->SetName(container->Owner()->Name() + "_clone");
    clone->Node().anchoredPosition = container->anchoredPosition;
    packListContainerClone = &clone->Node();
  }
  packListPools.clear();
  if (std::vector<BundleInfo>* bundles = Bundles()) {
    for (const BundleInfo& bundle : *bundles) {
      Engine::SceneObject* prefab = PrefabFor(bundle);
      if (prefab == nullptr) {
        Engine::Log::Error("[BundleScreen] There is no pack list item template for the bundle " + bundle.bundleName);
      }
      // A bundle without a template still gets an entry, a null one, because UpdateUI finds the
      // pool by bundle index. If bundle 1 of three were skipped, bundle 2's pool would sit at
      // index 1 and serve the wrong bundle.
      packListPools.push_back(prefab != nullptr ? std::make_shared<ObjectPool>(prefab, 1, poolContainer,
                                                                               ObjectPool::PoolBehaviour::SceneObject)
                                                : nullptr);
    }
  }
  previousBundleIndex = -1;
  SetBundleIndex(0);
  SetActivePackListContainer(packListContainer.Get());
}

void BundleScreen::SetBundleIndex(int index) {
  currentBundleIndex = index;
  std::vector<BundleInfo>* bundles = Bundles();
  // With an empty catalogue even index 0 is out of range (0 >= 0), so no event is sent.
  if (bundles == nullptr || index < 0 || index >= static_cast<int>(bundles->size())) {
    return;
  }
  if (GameEventManager* events = GameEventManager::Instance()) {
    BundleInfo* bundle = &(*bundles)[static_cast<std::size_t>(index)];
    // The any holds a non-const BundleInfo*, and a handler has to cast to exactly that type.
    events->SendEvent(GameEventManager::BundleSelectedEventId, {std::any(bundle)});
  }
}

void BundleScreen::Show(bool back, bool immediate) {
  Screen::Show(back, immediate);
  UpdateUI(false);
}

void BundleScreen::OnLeftButtonClicked() {
  // During a slide the idle container is the one still sliding out; another page turn would empty
  // and refill it in view.
  if (isAnimatingContainers) {
    return;
  }
  // Saved before the index changes, since UpdateUI compares the two to choose the slide's
  // direction.
  previousBundleIndex = currentBundleIndex;
  SetBundleIndex(currentBundleIndex - 1);
  UpdateUI(true);
}

void BundleScreen::OnRightButtonClicked() {
  if (isAnimatingContainers) {
    return;
  }
  previousBundleIndex = currentBundleIndex;
  SetBundleIndex(currentBundleIndex + 1);
  UpdateUI(true);
}

void BundleScreen::OnSwipe(int direction) {
  std::vector<BundleInfo>* bundles = Bundles();
  const int count = bundles != nullptr ? static_cast<int>(bundles->size()) : 0;
  // A swipe does not pass through the arrow buttons, so their switched-off state cannot stop it
  // and the ends are checked here. At index 2 of three bundles, 2 + 1 < 3 is false and nothing
  // moves.
  if (direction < 0 && currentBundleIndex + 1 < count) {
    OnRightButtonClicked();
  } else if (direction > 0 && currentBundleIndex > 0) {
    OnLeftButtonClicked();
  }
}

void BundleScreen::UpdateUI(bool animate) {
  std::vector<BundleInfo>* bundles = Bundles();
  // An animated update fills the idle container so that the old list stays whole while it leaves;
  // a plain one refills the active container in place.
  Engine::UINode* container = animate ? NonActivePackListContainer() : ActivePackListContainer();
  if (bundles == nullptr || container == nullptr || currentBundleIndex < 0 ||
      currentBundleIndex >= static_cast<int>(bundles->size())) {
    return;
  }
  Engine::UINode* oldContainer = ActivePackListContainer();
  SetListTakesInput(container, true);
  // In a plain update both pointers name the same container, and without this test the list just
  // switched on would be switched off again.
  if (oldContainer != container) {
    SetListTakesInput(oldContainer, false);
  }
  // The container may still hold the items of its last turn; they go back to their pools first, or
  // the packs would pile up.
  ObjectPool::ReturnChildObjectsToPool(container->Owner());
  BundleInfo& bundle = (*bundles)[static_cast<std::size_t>(currentBundleIndex)];
  UpdateBundleHeader(bundle, animate);
  // Mixing a shared_ptr with nullptr yields a temporary, which the const reference keeps alive
  // until the function ends. A null pool leaves the list empty, while the header and the slide
  // still go ahead.
  const auto& pool = currentBundleIndex < static_cast<int>(packListPools.size())
                         ? packListPools[static_cast<std::size_t>(currentBundleIndex)]
                         : nullptr;
  if (pool != nullptr) {
    Engine::Handle<BundleScreen> self(this);
    for (PackInfo& pack : bundle.packInfos) {
      PackListItem* item = pool->GetObject<PackListItem>(container->Owner());
      if (item == nullptr) {
        continue;
      }
      item->Setup(pack);
      item->SetData(std::any(&pack));
      // The callback holds a handle instead of a raw this, so a tap that comes after the screen is
      // gone does nothing.
      item->OnListItemClicked() = [self](int index, const std::any& data) {
        if (BundleScreen* screen = self.Get()) {
          screen->OnPackItemSelected(index, data);
        }
      };
    }
  }
  Engine::ScrollView* scroll = packListScrollRect.Get();
  if (scroll != nullptr) {
    scroll->content = container;
    scroll->StopMovement();
  }
  // The container may have been scrolled in its last turn; the new list starts from the top.
  container->anchoredPosition.y = 0;
  if (animate && oldContainer != nullptr) {
    if (scroll != nullptr) {
      scroll->SetEnabled(false);
    }
    isAnimatingContainers = true;
    const float w = RectT()->GetRect().width;
    // Going from bundle 0 to 1, 0 > 1 is false: the old list moves from 0 to -w and the new one
    // from w to 0. Going back from 1 to 0 swaps the signs.
    const bool goingLeft = previousBundleIndex > currentBundleIndex;
    UIAnimation* out = UIAnimation::PositionX(*oldContainer, 0, goingLeft ? w : -w, SlideDuration);
    out->style = UIAnimation::Style::EaseOut;
    out->Play();
    UIAnimation* in = UIAnimation::PositionX(*container, goingLeft ? -w : w, 0, SlideDuration);
    in->style = UIAnimation::Style::EaseOut;
    Engine::Handle<BundleScreen> self(this);
    // The end of the incoming slide gives back both scrolling and paging; if the flag stayed set,
    // the arrows and swipes would be ignored from then on.
    in->OnAnimationFinished().Add([self](Engine::SceneObject*) {
      if (BundleScreen* screen = self.Get()) {
        if (Engine::ScrollView* view = screen->packListScrollRect.Get()) {
          view->SetEnabled(true);
        }
        screen->isAnimatingContainers = false;
      }
    });
    in->Play();
  }
  SetActivePackListContainer(container);
}

void BundleScreen::UpdateBundleHeader(BundleInfo& bundleInfo, bool animate) {
  std::vector<BundleInfo>* bundles = Bundles();
  const int count = bundles != nullptr ? static_cast<int>(bundles->size()) : 0;
  SetPagingButton(leftBundleButton.Get(), currentBundleIndex > 0);
  // With three bundles and index 2, 2 < 2 is false and the right arrow goes off. With none, 0 < -1
  // is false too.
  SetPagingButton(rightBundleButton.Get(), currentBundleIndex < count - 1);
  if (Engine::TextLabel* header = bundleText.Get()) {
    if (animate) {
      UIAnimation::SwapText(*header,
                            LocalizedText::BindOr(*header, CatalogueText::BundleKey(bundleInfo), bundleInfo.bundleName),
                            HeaderSwapDuration);
    } else {
      CatalogueText::ShowBundleName(*header, bundleInfo);
    }
  }
}

void BundleScreen::OnPackItemSelected(int, const std::any& data) {
  // Matches the PackInfo* that UpdateUI stores in the item; other contents give null and the tap
  // is dropped.
  PackInfo* const* packPointer = std::any_cast<PackInfo*>(&data);
  PackInfo* pack = packPointer != nullptr ? *packPointer : nullptr;
  GameManager* game = GameManager::Instance();
  std::vector<BundleInfo>* bundles = Bundles();
  if (pack == nullptr || game == nullptr || bundles == nullptr) {
    return;
  }
  if (game->IsPackLocked(*pack)) {
    // The popup names the bundle the pack belongs to, whichever bundle is on show by now.
    BundleInfo* bundle = nullptr;
    for (BundleInfo& candidate : *bundles) {
      for (const PackInfo& member : candidate.packInfos) {
        // Compared by address, which works because the pointer was taken from this same list.
        if (&member == pack) {
          bundle = &candidate;
        }
      }
    }
    if (PopupManager* popups = PopupManager::Instance(); popups != nullptr && bundle != nullptr) {
      Engine::Handle<BundleScreen> self(this);
      popups->Show("purchase_pack", {std::any(bundle), std::any(pack)},
                   [self](bool cancelled, const Popup::Values& outData) {
                     if (BundleScreen* screen = self.Get()) {
                       screen->OnPurchasePackPopupClosed(cancelled, outData);
                     }
                   });
    }
    return;
  }
  OpenPack(pack);
}

void BundleScreen::OpenPack(PackInfo* pack) {
  // The event goes first so that the level list has the pack before it is shown.
  if (GameEventManager* events = GameEventManager::Instance()) {
    events->SendEvent(GameEventManager::PackSelectedEventId, {std::any(pack)});
  }
  if (ScreenManager* screens = ScreenManager::Instance()) {
    screens->Show("pack_levels");
  }
}

void BundleScreen::OnPurchasePackPopupClosed(bool cancelled, const Popup::Values& outData) {
  if (cancelled) {
    return;
  }
  // The popup has to return the pack as its first output value; an empty list is ruled out before
  // [0] is read.
  PackInfo* const* packPointer = outData.empty() ? nullptr : std::any_cast<PackInfo*>(&outData[0]);
  PackInfo* pack = packPointer != nullptr ? *packPointer : nullptr;
  GameManager* game = GameManager::Instance();
  if (pack == nullptr || game == nullptr) {
    return;
  }
  // Only a successful unlock goes on: the list is set up again with the pack unlocked, then the
  // pack opens without a second tap.
  if (game->TryUnlockPackWithCoins(*pack)) {
    UpdateUI(false);
    OpenPack(pack);
  }
}

}  // namespace Tovrek::Tessary
