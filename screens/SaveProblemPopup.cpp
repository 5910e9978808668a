/*
 * Polls the save manager on each update until it reports a problem, then logs it once and opens
 * the popup with the reason as its input. The popup sets that reason into a translated sentence,
 * or a stock phrase if no string came with it.
 */
#include "screens/SaveProblemPopup.h"

#include <any>

#include "engine/Log.h"
#include "services/SaveManager.h"
#include "ui/LocalizedText.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

void SaveProblemPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  const auto* reason = inData.empty() ? nullptr : std::any_cast<std::string>(&inData[0]);
  if (auto* message = messageText.Get()) {
    // The reason comes from the system, in its words; only the sentence around it is the game's.
    LocalizedText::Set(*message, "save.message",
                       {{"reason", reason != nullptr ? *reason : Strings::Text("save.unknown_reason")}});
  }
}

void SaveProblemNotice::Update() {
  if (told || !SaveManager::Exists()) {
    return;
  }
  const std::string& problem = SaveManager::Instance()->SaveProblem();
  if (problem.empty()) {
    return;
  }
  // Set before the popup is requested, so the notice stays at one log line even when there is no
  // popup manager.
  told = true;
  Engine::Log::Warning(std::string("[SaveProblemNotice] ") + SaveProblemPopup::MessagePrefix + problem);
  if (PopupManager* popups = PopupManager::Instance()) {
    popups->Show(popupId, {std::any(problem)});
  }
}

}  // namespace Tovrek::Tessary
