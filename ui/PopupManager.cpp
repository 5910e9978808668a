/*
 * Opens popups by id and keeps handles to the open ones, newest last. Show adds a popup to the
 * list only after it has accepted the request, and OnPopupHiding takes it off again.
 * CloseActivePopup acts on the last entry alone.
 */
#include "ui/PopupManager.h"

#include "engine/Log.h"

namespace Tovrek {

void PopupManager::Awake() {
  SetInstance();
  activePopups.clear();
  for (const PopupInfo& info : popupInfos) {
    if (Popup* popup = info.popup.Get()) {
      popup->Initialize();
    }
  }
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
  for (const PopupInfo& info : popupInfos) {
    if (info.popupId == id) {
      return info.popup.Get();
    }
  }
  return nullptr;
}

void PopupManager::Show(const std::string& id, const Popup::Values& inData, Popup::PopupClosed popupClosed) {
  Popup* popup = GetPopupById(id);
  if (popup == nullptr) {
    Engine::Log::Error("[PopupController] Popup with id " + id + " does not exist");
    return;
  }
  // A popup that is not fully hidden refuses, so its existing entry is not doubled.
  if (popup->Show(inData, std::move(popupClosed))) {
    activePopups.emplace_back(popup);
  }
}

bool PopupManager::CloseActivePopup() {
  std::erase_if(activePopups, [](const Engine::Handle<Popup>& popup) { return !popup; });
  if (activePopups.empty()) {
    return false;
  }
  // Not null: the dead handles were erased above.
  Popup* top = activePopups.back().Get();
  if (top->CanAndroidBackClosePopup()) {
    top->Hide(true, {});
  }
  return true;
}

void PopupManager::OnPopupHiding(Popup* popup) {
  for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
    if (it->Get() == popup) {
      // A reverse iterator's base() points one element later, so stepping on first gives the
      // forward iterator to the match.
      activePopups.erase(std::next(it).base());
      return;
    }
  }
}

std::vector<Popup*> PopupManager::ActivePopups() const {
  std::vector<Popup*> popups;
  for (const auto& popup : activePopups) {
    if (Popup* live = popup.Get()) {
      popups.push_back(live);
    }
  }
  return popups;
}

}  // namespace Tovrek
