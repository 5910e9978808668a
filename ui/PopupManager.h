#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/SingletonComponent.h"
#include "ui/Popup.h"

namespace Tovrek {

// Knows every popup of the scene by id, opens them and keeps the open ones in opening order, so
// that the back key closes the one on top.
class PopupManager : public Engine::ComponentOf<PopupManager, SingletonComponent<PopupManager>> {
public:
  struct PopupInfo {
    std::string popupId;
    Engine::Handle<Popup> popup;
  };

  std::vector<PopupInfo> popupInfos;

  void Awake() override;

  void Show(const std::string& id) { Show(id, {}, nullptr); }
  void Show(const std::string& id, const Popup::Values& inData) { Show(id, inData, nullptr); }
  void Show(const std::string& id, const Popup::Values& inData, Popup::PopupClosed popupClosed);

  // The back key's request. True whenever a popup is open, even one the back key may not close:
  // the key must not fall through to the screen behind a dialog.
  bool CloseActivePopup();
  void OnPopupHiding(Popup* popup);

  // The open popups, oldest first.
  std::vector<Popup*> ActivePopups() const;

private:
  Popup* GetPopupById(const std::string& id) const;

  std::vector<Engine::Handle<Popup>> activePopups;
};

}  // namespace Tovrek
