#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek {

// Shows one balance on the text label of its own object, and follows every change of that
// currency.
class CurrencyText : public Engine::ComponentOf<CurrencyText> {
public:
  static constexpr float CountUpDuration = 0.6f;

  std::string currencyId;
  // Show `zeroString` instead of "0" (a "Free" or an empty purse, say).
  bool displayZeroString = false;
  std::string zeroString;
  // Found on the component's own object when it starts.
  Engine::Handle<Engine::TextLabel> uiText;

  void Start() override;
  void Update() override;

  // Shows the balance less `amount` until ReleaseHeldBack: a reward already credited (and saved)
  // is seen arriving when the player sees it given, not before.
  void HoldBack(int amount);
  // Lets the held-back amount in; the text counts up to the balance.
  void ReleaseHeldBack();
  int HeldBack() const { return heldBack; }

private:
  void UpdateText();
  void Show(int amount);

  int heldBack = 0;
  bool counting = false;
  float countTime = 0;
  int countFrom = 0;
  int shown = 0;
};

}  // namespace Tovrek
