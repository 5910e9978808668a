#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/ObjectPool.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

class BundleInfo;
class PackInfo;

// The screen ("bundles") that shows one bundle at a time with its packs. Paging slides the old
// list out and the new one in; two list containers (the authored one and a clone) take turns so
// that both can be seen during the slide. Each bundle has its own pool of pack items because each
// may use its own item template.
class BundleScreen : public Engine::ComponentOf<BundleScreen, Screen> {
public:
  static constexpr float SlideDuration = 0.5f;
  static constexpr float HeaderSwapDuration = 0.5f;

  Engine::Handle<Engine::TextLabel> bundleText;
  Engine::Handle<Engine::Button> leftBundleButton;
  Engine::Handle<Engine::Button> rightBundleButton;
  Engine::Handle<Engine::UINode> packListContainer;
  Engine::Handle<Engine::ScrollView> packListScrollRect;
  // The pack item templates by the name a bundle gives; bundles that name none known use
  // defaultPackListItemPrefab.
  std::map<std::string, Engine::Handle<Engine::SceneObject>> packListItemPrefabs;
  Engine::Handle<Engine::SceneObject> defaultPackListItemPrefab;

  std::vector<std::shared_ptr<ObjectPool>> packListPools;
  int previousBundleIndex = -1;
  int currentBundleIndex = 0;
  bool isAnimatingContainers = false;
  Engine::Handle<Engine::UINode> packListContainerClone;

  Engine::UINode* ActivePackListContainer() const { return activePackListContainer.Get(); }
  void SetActivePackListContainer(Engine::UINode* container) { activePackListContainer = container; }
  Engine::UINode* NonActivePackListContainer() const;

  void Initialize() override;
  void Show(bool back, bool immediate) override;
  void OnLeftButtonClicked();
  void OnRightButtonClicked();
  // A swipe over the screen pages like the arrows: -1 (the finger went left) to the next bundle,
  // +1 to the previous one; nothing past either end.
  void OnSwipe(int direction);

private:
  void SetBundleIndex(int index);
  void UpdateUI(bool animate);
  void UpdateBundleHeader(BundleInfo& bundleInfo, bool animate);
  void OnPackItemSelected(int index, const std::any& data);
  void OnPurchasePackPopupClosed(bool cancelled, const Popup::Values& outData);
  void OpenPack(PackInfo* pack);
  Engine::SceneObject* PrefabFor(const BundleInfo& bundle) const;

  Engine::Handle<Engine::UINode> activePackListContainer;
};

}  // namespace Tovrek::Tessary
