#pragma once

#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "screens/GiftBox.h"
#include "ui/Popup.h"
#include "ui/ProgressBar.h"

namespace Tovrek::Tessary {

// The popup ("level_complete") the level play opens when a level is done. It offers the way on
// and shows the progress towards the next gift; a completion that earned a gift ends in a short
// celebration with the gift box. The coins are credited before it opens: it only shows them.
//
// Its seven input values, by position: isLast, isFirst, gift (bools), before, number, every,
// coins (ints).
class LevelCompletePopup : public Engine::ComponentOf<LevelCompletePopup, Popup> {
public:
  static constexpr float GiftProgressAnimDuration = 0.5f;
  static constexpr float GiftReturnDuration = 0.35f;

  Engine::Handle<Engine::SceneObject> nextLevelButton;
  Engine::Handle<Engine::SceneObject> backToMenuButton;
  Engine::Handle<ProgressBar> giftProgressBar;
  Engine::Handle<Engine::TextLabel> giftProgressText;
  Engine::Handle<Engine::TextLabel> giftAmountText;
  Engine::Handle<GiftBox> giftBox;
  Engine::Handle<Engine::FadeGroup> giftAnimContainer;
  Engine::Handle<Engine::FadeGroup> giftAnimBkgFade;

  Engine::RoutineId giveGiftAnimRoutine = 0;
  Engine::RoutineId giftBoxAnimRoutine = 0;

  struct Values {
    bool isLast = false;
    bool isFirst = false;
    bool gift = false;
    int before = 0;
    int number = 0;
    int every = 0;
    int coins = 0;
  };
  // The values of the last showing, as read.
  const Values& Shown() const { return shown; }
  // Reads the seven values; false (with `values` untouched) when any is missing or mistyped.
  static bool ReadValues(const Popup::Values& inData, Values& values);

protected:
  void OnShowing(const Popup::Values& inData) override;
  void OnHiding(bool cancelled) override;

private:
  void ResetUI();
  // The coin counters show the balance without the gift until the coins come out of the box.
  void HoldBackGiftCoins(int coins);
  void ReleaseGiftCoins();
  Engine::FrameRoutine PlayGiftAwardedAnimation(float startDelay);

  Values shown;
  Engine::Action<>::Token revealToken = 0;
};

}  // namespace Tovrek::Tessary
