/*
 * Fills the popup's two texts from the level handed in, with a general wording for each when the
 * level, or its parse error, is missing.
 */
#include "screens/BrokenLevelPopup.h"

#include <string>

#include "puzzle/LevelData.h"
#include "ui/LocalizedText.h"

namespace Tovrek::Tessary {

void BrokenLevelPopup::OnShowing(const Popup::Values& inData) {
  // The pointer form of any_cast gives null on another type instead of throwing, so the value must
  // be stored as exactly LevelData*.
  LevelData* const* levelPointer = inData.empty() ? nullptr : std::any_cast<LevelData*>(&inData[0]);
  const LevelData* level = levelPointer != nullptr ? *levelPointer : nullptr;
  if (Engine::TextLabel* title = titleText.Get()) {
    if (level != nullptr) {
      LocalizedText::Set(*title, "broken.title", {{"number", std::to_string(level->LevelIndex() + 1)}});
    } else {
      LocalizedText::Set(*title, "broken.title_unknown");
    }
  }
  if (Engine::TextLabel* message = messageText.Get()) {
    if (level != nullptr && !level->ParseError().empty()) {
      LocalizedText::Set(*message, "broken.message_detail",
                         {{"file", level->LevelFileName()}, {"error", level->ParseError()}});
    } else {
      LocalizedText::Set(*message, "broken.message");
    }
  }
}

}  // namespace Tovrek::Tessary
