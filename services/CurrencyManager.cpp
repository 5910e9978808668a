#include "services/CurrencyManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "engine/Log.h"
#include "services/SaveManager.h"

namespace Tovrek {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsWhiteSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// A decimal 32-bit integer with white space around it and an optional leading sign, as an
// authored amount is written; anything else, or a number out of range, is refused.
bool TryParseAmount(std::string_view text, int& amount) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) {
      return false;
    }
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    return false;
  }
  amount = static_cast<int>(value);
  return true;
}

}  // namespace

void CurrencyManager::Awake() {
  SetInstance();
  currencyAmounts.clear();
  if (SaveManager* saveManager = SaveManager::Instance()) {
    saveManager->Register(*this);
  }
  if (!LoadSave()) {
    SetStartingValues();
  }
}

SaveMap CurrencyManager::Save() {
  SaveMap amounts;
  for (const auto& [id, amount] : currencyAmounts) {
    amounts.Add(id, amount);
  }
  SaveMap section;
  section.Add("amounts", std::move(amounts));
  return section;
}

bool CurrencyManager::LoadSave() {
  SaveManager* saveManager = SaveManager::Instance();
  if (saveManager == nullptr) {
    return false;
  }
  const std::optional<Engine::JsonNode> section = saveManager->LoadSave(*this);
  if (!section) {
    return false;
  }
  const Engine::JsonNode amounts = (*section)["amounts"];
  if (!amounts.IsObject()) {
    // Without readable balances no currency would exist for the whole run, and the player could
    // never earn or spend again; the starting amounts are the better loss.
    Engine::Log::Error("[CurrencyManager] LoadSave : The saved amounts cannot be read, using the starting amounts");
    return false;
  }
  for (const auto& [id, value] : amounts.Items()) {
    const CurrencyInfo* info = GetCurrencyInfo(id);
    if (info == nullptr) {
      continue;  // a currency this build no longer defines
    }
    if (!value.IsNumber()) {
      Engine::Log::Error("[CurrencyManager] LoadSave : The saved amount of \"" + id +
                         "\" is not a number, using its starting amount");
      SetAmount(id, info->startingAmount);
      continue;
    }
    SetAmount(id, value.AsInt());
  }
  // A section written while a currency was not defined (a damaged currency table, an older
  // build) lacks it; without a balance the currency would not exist for the rest of this run and
  // every later one, so gifts and rewards would add nothing and every purchase would fail.
  for (const CurrencyInfo& info : currencyInfos) {
    if (FindAmount(info.id) == nullptr) {
      Engine::Log::Warning("[CurrencyManager] LoadSave : The save has no amount of \"" + info.id +
                           "\", using its starting amount");
      SetAmount(info.id, info.startingAmount);
    }
  }
  return true;
}

int CurrencyManager::GetAmount(const std::string& currencyId) {
  if (!CheckCurrencyExists(currencyId)) {
    return 0;
  }
  return *FindAmount(currencyId);
}

bool CurrencyManager::TrySpend(const std::string& currencyId, int amount) {
  if (!CheckCurrencyExists(currencyId)) {
    return false;
  }
  if (amount < 0) {
    // A negative price would pay the player for buying; it is an authoring or data fault.
    Engine::Log::Error("[CurrencyManager] TrySpend : A negative amount (" + std::to_string(amount) + ") of \"" +
                       currencyId + "\" cannot be spent");
    return false;
  }
  if (amount <= *FindAmount(currencyId)) {
    ChangeCurrency(currencyId, -static_cast<std::int64_t>(amount));
    return true;
  }
  const CurrencyInfo* info = GetCurrencyInfo(currencyId);
  if (info->settings.showNotEnoughCurrencyPopup && popupRequest) {
    Settings settings = info->settings;  // the popup keeps its own copy
    settings.missingAmount = amount - *FindAmount(currencyId);
    popupRequest(settings.notEnoughCurrencyPopupId, settings);
  }
  return false;
}

void CurrencyManager::Give(const std::string& currencyId, int amount) {
  if (CheckCurrencyExists(currencyId)) {
    ChangeCurrency(currencyId, amount);
  }
}

void CurrencyManager::Give(const std::string& data) {
  const std::string_view trimmed = Trim(data);
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t semicolon = trimmed.find(';', begin);
    parts.push_back(
        trimmed.substr(begin, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - begin));
    if (semicolon == std::string_view::npos) {
      break;
    }
    begin = semicolon + 1;
  }
  if (parts.size() != 2) {
    Engine::Log::Error("[CurrencyManager] Give(string data) : Data format incorrect: \"" + data +
                       "\", should be \"id;amount\"");
    return;
  }
  int amount = 0;
  if (!TryParseAmount(parts[1], amount)) {
    Engine::Log::Error("[CurrencyManager] Give(string data) : Amount must be an integer, given data: \"" + data + "\"");
    return;
  }
  const std::string currencyId(parts[0]);
  if (CheckCurrencyExists(currencyId)) {
    ChangeCurrency(currencyId, amount);
  }
}

bool CurrencyManager::CheckCurrencyExists(const std::string& currencyId) {
  if (GetCurrencyInfo(currencyId) != nullptr && FindAmount(currencyId) != nullptr) {
    return true;
  }
  // The same text whichever operation asked: the log readers search for this one line.
  Engine::Log::Error("[CurrencyManager] TrySpend : The given currencyId \"" + currencyId + "\" does not exist");
  return false;
}

const CurrencyInfo* CurrencyManager::GetCurrencyInfo(const std::string& currencyId) const {
  for (const CurrencyInfo& info : currencyInfos) {
    if (info.id == currencyId) {
      return &info;
    }
  }
  return nullptr;
}

int* CurrencyManager::FindAmount(const std::string& currencyId) {
  for (auto& [id, amount] : currencyAmounts) {
    if (id == currencyId) {
      return &amount;
    }
  }
  return nullptr;
}

void CurrencyManager::SetAmount(const std::string& currencyId, int amount) {
  if (int* existing = FindAmount(currencyId)) {
    *existing = amount;
  } else {
    currencyAmounts.emplace_back(currencyId, amount);
  }
}

void CurrencyManager::ChangeCurrency(const std::string& currencyId, std::int64_t amount) {
  int* balance = FindAmount(currencyId);
  // Balances have no bound of their own, but a 32-bit balance must not wrap round: a player
  // given coins past the top would otherwise find themselves deep in debt.
  const std::int64_t sum = static_cast<std::int64_t>(*balance) + amount;
  *balance =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  const std::string changed = currencyId;  // a subscriber must not see the id change under it
  SaveManager::RequestSave();
  OnCurrencyChanged.Invoke(changed);
}

void CurrencyManager::SetStartingValues() {
  for (const CurrencyInfo& info : currencyInfos) {
    SetAmount(info.id, info.startingAmount);
  }
}

}  // namespace Tovrek
