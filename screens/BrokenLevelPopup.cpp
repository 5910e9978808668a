#include "screens/BrokenLevelPopup.h"

#include <string>

#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

void BrokenLevelPopup::OnShowing(const Popup::Values& inData) {
  LevelData* const* levelPointer = inData.empty() ? nullptr : std::any_cast<LevelData*>(&inData[0]);
  const LevelData* level = levelPointer != nullptr ? *levelPointer : nullptr;
  if (Engine::TextLabel* title = titleText.Get()) {
    title->text = level != nullptr ? "LEVEL " + std::to_string(level->LevelIndex() + 1) : "LEVEL";
  }
  if (Engine::TextLabel* message = messageText.Get()) {
    std::string text = "This level cannot be played: its file is damaged.";
    if (level != nullptr && !level->ParseError().empty()) {
      text += "\n" + level->LevelFileName() + ": " + level->ParseError();
    }
    message->text = text;
  }
}

}  // namespace Tovrek::Tessary
