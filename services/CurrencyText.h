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
  std::string currencyId;
  // Show `zeroString` instead of "0" (a "Free" or an empty purse, say).
  bool displayZeroString = false;
  std::string zeroString;
  // Found on the component's own object when it starts.
  Engine::Handle<Engine::TextLabel> uiText;

  void Start() override;

private:
  void UpdateText();
};

}  // namespace Tovrek
