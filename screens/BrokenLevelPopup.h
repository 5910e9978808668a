#pragma once

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

class LevelData;

// The popup ("level_broken") a tap on a broken level opens: the level cannot be played, and why,
// so that a damaged install or a bad level file is seen as one instead of a level that does
// nothing. Input: [0] the LevelData*.
class BrokenLevelPopup : public Engine::ComponentOf<BrokenLevelPopup, Popup> {
public:
  static constexpr const char* PopupId = "level_broken";

  Engine::Handle<Engine::TextLabel> titleText;
  Engine::Handle<Engine::TextLabel> messageText;

protected:
  void OnShowing(const Popup::Values& inData) override;
};

}  // namespace Tovrek::Tessary
