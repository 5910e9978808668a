#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "services/CurrencyInfo.h"
#include "services/CurrencyTable.h"
#include "services/ISaveable.h"
#include "services/SingletonComponent.h"

namespace Tovrek {

// The player's balances of the game's currencies ("coins"), kept in the save file under
// "currency_manager". Every change is announced through OnCurrencyChanged, which the balance
// texts and the reward button follow. A spend that fails for lack of money may open the
// currency's not-enough-currency popup by itself, so callers only deal with the false result.
class CurrencyManager : public Engine::ComponentOf<CurrencyManager, SingletonComponent<CurrencyManager>>,
                        public ISaveable {
public:
  using CurrencyInfo = Tovrek::CurrencyInfo;
  using Settings = CurrencySettings;

  // Opens the not-enough-currency popup `popupId` with the currency's settings as its only input
  // value. The popup manager lives in the UI layer above this one, so the layer that knows it
  // installs the request when it builds the game; no request installed means there is no popup
  // manager to ask, and a failed spend opens nothing.
  using PopupRequest = std::function<void(const std::string& popupId, const Settings& settings)>;
  static void SetNotEnoughCurrencyPopupRequest(PopupRequest request) { popupRequest = std::move(request); }

  // The defined currencies; authored, the currency table's unless the builder sets its own.
  std::vector<CurrencyInfo> currencyInfos = CurrencyTable::Instance().currencyInfos;
  // Called with the currency id after every change of a balance, in subscription order.
  Engine::Action<const std::string&> OnCurrencyChanged;

  void Awake() override;

  std::string SaveId() const override { return "currency_manager"; }
  SaveMap Save() override;
  // Reads the saved balances; false when the save file has no section for the currencies. A
  // defined currency the section lacks starts at its starting amount.
  bool LoadSave();

  // The balance, or 0 (after the existence error) when the currency does not exist.
  int GetAmount(const std::string& currencyId);
  // Refuses (with an error) a negative amount, which would add to the balance.
  bool TrySpend(const std::string& currencyId, int amount);
  // Any amount is accepted, zero and negative ones included.
  void Give(const std::string& currencyId, int amount);
  // The same for a caller that can pass only one text, such as an authored button action:
  // "coins;10".
  void Give(const std::string& data);

private:
  // A currency exists for an operation only when it is defined and has a balance.
  bool CheckCurrencyExists(const std::string& currencyId);
  const CurrencyInfo* GetCurrencyInfo(const std::string& currencyId) const;
  int* FindAmount(const std::string& currencyId);
  void SetAmount(const std::string& currencyId, int amount);
  void ChangeCurrency(const std::string& currencyId, std::int64_t amount);
  void SetStartingValues();

  // Balances in the order they were set, which is the order the save section lists them in.
  std::vector<std::pair<std::string, int>> currencyAmounts;

  static inline PopupRequest popupRequest;
};

}  // namespace Tovrek
