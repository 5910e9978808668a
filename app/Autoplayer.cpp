#include "app/Autoplayer.h"

#include "app/ScriptDriver.h"
#include "app/UiDump.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "puzzle/GameManager.h"
#include "screens/LevelListItem.h"
#include "screens/LevelListScreen.h"
#include "screens/PackListItem.h"
#include "services/CurrencyManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

using namespace Engine;

namespace {

constexpr int SettleFrames = 30;   // after a tap: transitions and popup entrances take ~0.3-0.5 s
constexpr int StuckFrames = 1800;  // 30 s at 60 Hz without a decision that moves the game on

bool Tappable(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
    return false;
  }
  if (const auto* button = object.GetComponent<Button>(); button != nullptr && !button->IsInteractable()) {
    return false;
  }
  return FadeGroup::AlphaAt(object) > 0.99f && FadeGroup::InteractableAt(object) && FadeGroup::BlocksInputAt(object);
}

SceneObject* FindActive(SceneObject& root, const std::string& name) {
  if (!root.ActiveSelf() || root.IsDestroyed()) {
    return nullptr;
  }
  if (root.Name() == name) {
    return &root;
  }
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (SceneObject* found = FindActive(*root.Child(i), name)) {
      return found;
    }
  }
  return nullptr;
}

Vec2 CentreOnScreen(const SceneObject& object) { return object.Node().LocalToScreen(object.Node().GetRect().Center()); }

// Whether the point is inside the scroll view's viewport (a row half hidden by it is not tapped).
bool InsideViewport(const SceneObject& object) {
  const ScrollView* view = object.GetComponentInParent<ScrollView>();
  if (view == nullptr) {
    return true;
  }
  const Vec2 centre = CentreOnScreen(object);
  const UINode& viewport = view->Viewport();
  const Rect rect = viewport.GetRect();
  const Vec2 local = viewport.ScreenToLocal(centre);
  const float margin = object.Node().GetRect().height * 0.5f;
  return local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y + margin &&
         local.y <= rect.y + rect.height - margin;
}

std::string CurrentPopup() {
  if (!PopupManager::Exists()) {
    return {};
  }
  PopupManager* manager = PopupManager::Instance();
  const auto active = manager->ActivePopups();
  if (active.empty()) {
    return {};
  }
  for (const auto& info : manager->popupInfos) {
    if (info.popup.Get() == active.back()) {
      return info.popupId;
    }
  }
  return "?";
}

// Whether the popup on top is still on its way in: its buttons are not where they will be yet,
// so a tap now (the autoplay's, or a script's right after the autoplay counted a level) misses.
bool IsPopupArriving() {
  if (!PopupManager::Exists()) {
    return false;
  }
  const auto active = PopupManager::Instance()->ActivePopups();
  return !active.empty() && active.back()->CurrentState() == Popup::State::Showing;
}

}  // namespace

Autoplayer::Autoplayer(int levels_, int pointerId_, std::ostream* out_)
    : levels(levels_), pointer(pointerId_), out(out_) {}

Autoplayer::~Autoplayer() = default;

void Autoplayer::CountLevel(bool ok, const std::string& why) {
  // A failure is the level being played, or, when that one is counted already, the next one.
  const bool playing = !playingLevelId.empty() && playingLevelId != countedLevelId;
  const std::string id = playing ? playingLevelId : std::string("?");
  if (ok) {
    ++completed;
  } else {
    ++failed;
  }
  if (out != nullptr) {
    *out << "autoplay: level " << id << (ok ? " completed" : " failed: " + why) << " (" << (completed + failed) << "/"
         << levels << ")" << std::endl;
  }
  if (ok) {
    countedLevelId = id;
  }
}

Autoplayer::Status Autoplayer::Step() {
  if (finished) {
    return Status::Done;
  }
  // Work in progress first: a tap is down then up on two frames, a drag one frame per point.
  if (!stroke.Finished()) {
    const PointerStroke::Event event = stroke.Next();
    pointer.Queue(event.type, event.point);
    if (stroke.Finished()) {
      Wait(settleAfterStroke);
    }
    return Status::Running;
  }
  if (placer) {
    const auto status = placer->Step();
    if (status == PiecePlacer::Status::Running) {
      return Status::Running;
    }
    if (status == PiecePlacer::Status::Failed) {
      error = placer->Error();
    }
    placer.reset();
    Wait(status == PiecePlacer::Status::Done ? 12 : SettleFrames);
    return Status::Running;
  }
  if (waitFrames > 0) {
    --waitFrames;
    return Status::Running;
  }
  if (completed + failed >= levels) {
    finished = true;
    if (out != nullptr) {
      *out << "autoplay: " << completed << " levels completed, " << failed << " failed" << std::endl;
    }
    return Status::Done;
  }
  if (TryDecide()) {
    idleFrames = 0;
    return Status::Running;
  }
  if (givenUp || ++idleFrames > StuckFrames) {
    if (!givenUp) {
      error = "the game did not move on for " + std::to_string(StuckFrames) + " frames" +
              (error.empty() ? std::string() : " (last problem: " + error + ")");
    }
    // The level it could not get through is a failed level; the ones after it cannot be reached
    // either, so the run ends here.
    CountLevel(false, error);
    finished = true;
    if (out != nullptr) {
      *out << "autoplay: " << completed << " levels completed, " << failed << " failed" << std::endl;
    }
    return Status::Done;
  }
  return Status::Running;
}

bool Autoplayer::TryTap(SceneObject* object) {
  if (object == nullptr || !Tappable(*object)) {
    return false;
  }
  Log::Info("[Autoplay] tap " + object->Path());
  stroke = PointerStroke::Tap(CentreOnScreen(*object));
  settleAfterStroke = SettleFrames;
  return true;
}

bool Autoplayer::TryTapNamed(const std::string& name) {
  Scene* scene = Scene::Current();
  return scene != nullptr && TryTap(FindActive(scene->Root(), name));
}

void Autoplayer::ScrollList(SceneObject* scrollView, float units) {
  const UINode& viewport = scrollView->GetComponent<ScrollView>()->Viewport();
  const Vec2 centre = viewport.LocalToScreen(viewport.GetRect().Center());
  const float pixels = units * Canvas::ScaleFactor();
  // A slow drag (no fling): press, twelve moves, release where the last move went.
  std::vector<Vec2> path;
  for (int i = 0; i <= 12; ++i) {
    path.push_back(centre + Vec2{0, -pixels * 0.5f + pixels * static_cast<float>(i) / 12.0f});
  }
  path.push_back(path.back());
  stroke = PointerStroke(std::move(path));
  settleAfterStroke = SettleFrames * 2;  // let the list settle
}

PackInfo* Autoplayer::TargetPack() {
  GameManager* game = GameManager::Instance();
  if (preferredPack != nullptr &&
      game->GetNumCompletedLevels(*preferredPack) < static_cast<int>(preferredPack->LevelDatas().size())) {
    return preferredPack;
  }
  const int coins = CurrencyManager::Exists() ? CurrencyManager::Instance()->GetAmount("coins") : 0;
  for (const BundleInfo& bundle : game->BundleInfos()) {
    for (const PackInfo& constPack : bundle.packInfos) {
      auto& pack = const_cast<PackInfo&>(constPack);
      if (game->GetNumCompletedLevels(pack) >= static_cast<int>(pack.LevelDatas().size())) {
        continue;
      }
      if (!game->IsPackLocked(pack) || coins >= pack.unlockCoinsAmount) {
        return &pack;
      }
    }
  }
  return nullptr;
}

bool Autoplayer::TryDecide() {
  if (!ScreenManager::Exists() || !GameManager::Exists()) {
    error = "the game's managers are missing";
    return false;
  }
  // A test ad over everything: an interstitial is closed once its countdown lets it be; a
  // reward video closes by itself.
  Scene* scene = Scene::Current();
  if (SceneObject* ad = scene->FindTopLevel("LocalAdNetwork Interstitial"); ad != nullptr && ad->ActiveSelf()) {
    SceneObject* close = ad->Find("Background/Close");
    if (close != nullptr && TryTap(close)) {
      if (out != nullptr) {
        *out << "autoplay: closed an interstitial ad" << std::endl;
      }
      return true;
    }
    return false;
  }
  if (SceneObject* video = scene->FindTopLevel("LocalAdNetwork RewardVideo"); video != nullptr && video->ActiveSelf()) {
    return false;
  }
  if (!looked) {
    // Started on a level list or in a game: that pack first.
    looked = true;
    const std::string screen = ScreenManager::Instance()->CurrentScreenId();
    if (screen == "pack_levels") {
      if (LevelListScreen* list = Scene::Current()->FindFirst<LevelListScreen>(false)) {
        preferredPack = list->currentPackInfo;
      }
    } else if (screen == "game") {
      preferredPack = GameManager::Instance()->ActivePackInfo();
    }
  }
  const std::string popup = CurrentPopup();
  if (!popup.empty()) {
    return !IsPopupArriving() && TryAnswerPopup(popup);
  }
  const std::string screen = ScreenManager::Instance()->CurrentScreenId();
  if (screen == "main") {
    return TryTapNamed("PlayButton");
  }
  if (screen == "bundles") {
    return TryPickPack();
  }
  if (screen == "pack_levels") {
    return TryPickLevel();
  }
  if (screen == "game") {
    return TryPlaceNextPiece();
  }
  return false;
}

bool Autoplayer::TryAnswerPopup(const std::string& popupId) {
  if (popupId == "level_complete") {
    GameManager* game = GameManager::Instance();
    // Only a level this run played counts, once: the popup may have been open before it began
    // (a script's own moves, or an earlier autoplay that counted it).
    if (LevelData* level = game->ActiveLevelData();
        level != nullptr && level->Id() == playingLevelId && countedLevelId != level->Id()) {
      CountLevel(true, {});
      return true;
    }
    if (completed + failed >= levels) {
      return false;  // the last level is counted; Step ends the run
    }
    // Next level while the pack has one, else back to the list (which then leads on).
    PackInfo* pack = game->ActivePackInfo();
    LevelData* level = game->ActiveLevelData();
    const bool hasNext =
        pack != nullptr && level != nullptr && level->LevelIndex() + 1 < static_cast<int>(pack->LevelDatas().size());
    return hasNext ? TryTapNamed("NextLevelButton")
                   : (TryTapNamed("LevelListButton") || TryTapNamed("BackToMenuButton"));
  }
  if (popupId == "purchase_pack") {
    return TryTapNamed("UnlockButton") || TryTapNamed("CloseButton");
  }
  if (popupId == "consent") {
    return TryTapNamed("NonPersonalisedButton");
  }
  return TryTapNamed("CloseButton");
}

bool Autoplayer::TryPickPack() {
  PackInfo* target = TargetPack();
  if (target == nullptr) {
    error = "every pack is finished or too dear";
    givenUp = true;  // waiting will not change that
    return false;
  }
  Scene* scene = Scene::Current();
  // Which bundle is on show: its name is the bundle header's label.
  const BundleInfo* targetBundle = nullptr;
  for (const BundleInfo& bundle : GameManager::Instance()->BundleInfos()) {
    for (const PackInfo& pack : bundle.packInfos) {
      if (&pack == target) {
        targetBundle = &bundle;
      }
    }
  }
  SceneObject* header = FindActive(scene->Root(), "BundleName");
  const TextLabel* headerLabel = header != nullptr ? header->GetComponent<TextLabel>() : nullptr;
  if (targetBundle != nullptr && headerLabel != nullptr && headerLabel->text != targetBundle->bundleName) {
    return TryTapNamed("RightButton");
  }
  for (PackListItem* item : scene->FindAll<PackListItem>(false)) {
    const TextLabel* name = item->nameText.Get();
    if (name != nullptr && name->text == target->packName && Tappable(*item->Owner())) {
      if (!InsideViewport(*item->Owner())) {
        if (++scrollTries > 20) {
          error = "cannot scroll to the pack " + target->packName;
          return false;
        }
        SceneObject* view = item->Owner()->GetComponentInParent<ScrollView>()->Owner();
        ScrollList(view, 500);
        return true;
      }
      scrollTries = 0;
      return TryTap(item->Owner());
    }
  }
  return false;
}

bool Autoplayer::TryPickLevel() {
  GameManager* game = GameManager::Instance();
  Scene* scene = Scene::Current();
  LevelListScreen* list = scene->FindFirst<LevelListScreen>(false);
  PackInfo* pack = list != nullptr ? list->currentPackInfo : nullptr;
  if (pack == nullptr) {
    return TryTapNamed("BackButton");
  }
  // The first level of the pack not finished yet; a finished pack sends us back for the next.
  LevelData* target = nullptr;
  for (const auto& level : pack->LevelDatas()) {
    if (!game->IsLevelCompleted(*level)) {
      target = level.get();
      break;
    }
  }
  if (target == nullptr || TargetPack() != pack) {
    return TryTapNamed("BackButton");
  }
  const std::string number = std::to_string(target->LevelIndex() + 1);
  int lowestShown = -1;
  for (LevelListItem* item : scene->FindAll<LevelListItem>(false)) {
    const TextLabel* label = item->levelNumberText.Get();
    if (label == nullptr || !item->Owner()->ActiveInHierarchy()) {
      continue;
    }
    if (!InsideViewport(*item->Owner())) {
      continue;  // the list keeps every item; only those on show say which way to scroll
    }
    if (label->text == number) {
      scrollTries = 0;
      return TryTap(item->Owner());
    }
    lowestShown = std::max(lowestShown, std::atoi(label->text.c_str()));
  }
  if (++scrollTries > 40) {
    error = "cannot scroll to level " + number;
    return false;
  }
  SceneObject* view = nullptr;
  for (ScrollView* candidate : scene->FindAll<ScrollView>(false)) {
    if (candidate->IsActiveAndEnabled()) {
      view = candidate->Owner();
    }
  }
  if (view == nullptr) {
    return false;
  }
  ScrollList(view, lowestShown >= 0 && lowestShown < target->LevelIndex() + 1 ? 500 : -500);
  return true;
}

bool Autoplayer::TryPlaceNextPiece() {
  GameManager* game = GameManager::Instance();
  LevelData* level = game->ActiveLevelData();
  LevelSaveData* state = game->ActiveLevelSaveData();
  GameArea* board = PiecePlacer::ActiveBoard();
  if (level == nullptr || state == nullptr || board == nullptr) {
    return false;  // the level is complete and its popup is on its way
  }
  if (playingLevelId != level->Id()) {
    playingLevelId = level->Id();
    placements = 0;
  }
  // Every piece lands on its first drag; a few more allow for a drag the game refused. Past
  // that the level cannot be played this way, and trying for ever would hide it.
  if (placements > 3 * static_cast<int>(level->Shapes().size()) + 5) {
    error = "the pieces of " + level->Id() + " do not land where the level file puts them";
    givenUp = true;
    return false;
  }
  // The solution is the level file itself: every piece's anchor cell as the file lists it.
  for (const LevelData::Shape& shape : level->Shapes()) {
    const auto index = static_cast<std::size_t>(shape.index);
    const CellPos anchor = shape.Anchor();
    const bool placed = index < state->placedCellPositions.size() && state->placedCellPositions[index] &&
                        *state->placedCellPositions[index] == anchor;
    if (!placed) {
      Log::Info("[Autoplay] place piece " + std::to_string(shape.index) + " at " + anchor.ToString());
      placer = std::make_unique<PiecePlacer>(shape.index, anchor.x, anchor.y, pointer.Id());
      ++placements;
      return true;
    }
  }
  return false;
}

}  // namespace Tovrek::Tessary
