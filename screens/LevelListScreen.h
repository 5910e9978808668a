#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/UINode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "screens/LevelListItem.h"
#include "ui/RecyclableListHandler.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

class LevelData;
class PackInfo;

// The screen ("pack_levels") with the levels of one pack on a recycling list, so that a pack of
// hundreds of levels costs only the rows in view. It learns the pack from "PackSelected", which
// the bundle screen sends just before it switches here. A pack opens scrolled to the level the
// player would play next.
class LevelListScreen : public Engine::ComponentOf<LevelListScreen, Screen> {
public:
  Engine::Handle<LevelListItem> levelListItemPrefab;
  Engine::Handle<Engine::UINode> levelListContainer;
  Engine::Handle<Engine::ScrollView> levelListScrollRect;
  Engine::Handle<Engine::TextLabel> packNameText;
  PackInfo* currentPackInfo = nullptr;
  // Made for the first pack and reused; shared so the component stays copyable.
  std::shared_ptr<RecyclableListHandler<LevelData*>> levelListHandler;

  // The level the ring marks, or -1 when every level is done (or none is open).
  int NextLevelRow() const;

  void Initialize() override;
  void Show(bool back, bool immediate) override;
  void Update() override;
  void OnDestroy() override;

private:
  void OnPackSelected(const std::string& eventId, const std::vector<std::any>& data);
  void UpdateList(PackInfo& packInfo);
  void OnLevelListItemClicked(LevelData* levelData);
  // Scrolls so that the row is in the middle of the view (as near as the list's ends allow).
  bool TryScrollToRow(int row);

  // Set when a pack is opened; done in the first update that has the view laid out.
  bool scrollToNextPending = false;
};

}  // namespace Tovrek::Tessary
