#include "services/CurrencyText.h"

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

void CurrencyText::UpdateText() {
  Engine::TextLabel* label = uiText.Get();
  CurrencyManager* manager = CurrencyManager::Instance();
  if (label == nullptr || manager == nullptr) {
    return;
  }
  const int amount = manager->GetAmount(currencyId);
  label->text = amount == 0 && displayZeroString ? zeroString : std::to_string(amount);
}

}  // namespace Tovrek
