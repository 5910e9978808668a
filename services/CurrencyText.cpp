/*
 * Shows the balance less any held-back amount. Outside a count a change appears at once; releasing
 * a held-back amount starts a count that Update carries on until CountUpDuration has passed.
 */
#include "services/CurrencyText.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "services/CurrencyManager.h"

namespace Tovrek {

void CurrencyText::Start() {
  uiText = GetComponent<Engine::TextLabel>();
  UpdateText();
  CurrencyManager* manager = CurrencyManager::Instance();
  if (manager == nullptr) {
    return;
  }
  // The subscription stays for the run; through the handle, a text that is gone simply stops
  // listening instead of being called after it was freed.
  const Engine::Handle<CurrencyText> self(this);
  manager->OnCurrencyChanged.Add([self](const std::string& changedId) {
    if (CurrencyText* text = self.Get(); text != nullptr && changedId == text->currencyId) {
      text->UpdateText();
    }
  });
}

void CurrencyText::HoldBack(int amount) {
  // A new amount replaces the earlier one rather than adding to it, and a negative one counts as
  // 0.
  heldBack = std::max(0, amount);
  counting = false;
  UpdateText();
}

void CurrencyText::ReleaseHeldBack() {
  if (heldBack == 0) {
    return;
  }
  heldBack = 0;
  counting = true;
  countTime = 0;
  // With a balance of 150 and 50 held back, the text runs from 100 to 150 and shows 125 after 0.3
  // s.
  countFrom = shown;
  UpdateText();
}

void CurrencyText::Update() {
  if (!counting) {
    return;
  }
  countTime += Engine::Time::DeltaTime();
  UpdateText();
}

void CurrencyText::UpdateText() {
  CurrencyManager* manager = CurrencyManager::Instance();
  if (manager == nullptr) {
    return;
  }
  const int target = manager->GetAmount(currencyId) - heldBack;
  if (!counting || countTime >= CountUpDuration) {
    counting = false;
    Show(target);
    return;
  }
  const float t = countTime / CountUpDuration;
  // The target is reread on each step, so a balance change during the count moves its end without
  // restarting it.
  Show(countFrom + static_cast<int>(std::lround(static_cast<float>(target - countFrom) * t)));
}

void CurrencyText::Show(int amount) {
  shown = amount;
  if (Engine::TextLabel* label = uiText.Get()) {
    label->text = amount == 0 && displayZeroString ? zeroString : std::to_string(amount);
  }
}

}  // namespace Tovrek
