/*
 * Tests the balances of a CurrencyManager: starting amounts, spending, giving, change
 * notifications, the request for a popup when money is short, and saving and restoring. A test
 * calls StartRun to build a fresh scene with a save manager and two currencies, optionally on top
 * of a given save file. Callbacks installed by the fixture record popup requests and changed ids,
 * so a test compares these records with the balance and the log. The records outlive a run, which
 * is why tests that loop over cases clear them after StartRun.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SaveText.h"
#include "TempFolder.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "services/CurrencyManager.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"
#include "services/TestLog.h"
#include "services/Utilities.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;
namespace fs = std::filesystem;

namespace {

// What the popup manager would have been asked to show.
struct PopupCall {
  // Holds copies, so the record stays valid after the manager that made the request is gone.
  std::string popupId;
  CurrencySettings settings;
};

// Starts at 50, the figure that the expected balances below are worked out from.
CurrencyInfo Coins() {
  CurrencyInfo coins;
  coins.id = "coins";
  coins.startingAmount = 50;
  coins.settings.showNotEnoughCurrencyPopup = true;
  coins.settings.notEnoughCurrencyPopupId = "not_enough_coins";
  coins.settings.popupTitleText = "Not enough coins";
  coins.settings.rewardAmount = 25;
  return coins;
}

// A second currency whose popup is switched off.
CurrencyInfo Stars() {
  CurrencyInfo stars;
  stars.id = "stars";
  stars.startingAmount = 5;
  stars.settings.notEnoughCurrencyPopupId = "not_enough_stars";
  return stars;
}

const std::string MissingCoins = "[CurrencyManager] TrySpend : The given currencyId \"coins\" does not exist";

// Keeps the scene behind a pointer, so that one test can end a run and start another within the
// same data folder.
class CurrencyManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = scratch.String();
    Engine::FileStorage::SetDataFolder(folder);
    SaveSettings::Reset();
    Engine::Time::Reset();
    // Takes the place of the popup manager: a request is written down and nothing is shown. It is
    // static, so it stays in force across runs until it is replaced or cleared.
    CurrencyManager::SetNotEnoughCurrencyPopupRequest(
        [this](const std::string& popupId, const CurrencySettings& settings) {
          popups.push_back({popupId, settings});
        });
  }
  void TearDown() override {
    scene.reset();  // quitting saves; the folder must still be there
    // The callback captures this fixture, so it must not stay behind for the next test.
    CurrencyManager::SetNotEnoughCurrencyPopupRequest(nullptr);
    Engine::FileStorage::SetDataFolder("");
  }

  // One run of the game with the coins and stars defined; a saved JSON text, when given, is the
  // save file this run finds, otherwise it finds none.
  CurrencyManager* StartRun(const std::string& savedJson = "") {
    // The old run has to end before the file is touched. Its save on quitting would otherwise
    // overwrite the file prepared below.
    scene.reset();
    fs::remove(SavePath());  // the last run's quit saved; each run finds only what it is given
    if (!savedJson.empty()) {
      EXPECT_TRUE(Testing::WriteSaveText(SavePath(), savedJson));
    }
    scene = std::make_unique<Engine::Scene>();
    // Lives until the function returns, so the currencies are defined and the subscriber is in
    // place before the build ends.
    Engine::Scene::Build build;
    SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    manager = SceneObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    manager->currencyInfos = {Coins(), Stars()};
    // Each run creates a new manager, so the subscription has to be made again. The list itself is
    // not cleared here.
    manager->OnCurrencyChanged.Add([this](const std::string& id) { changes.push_back(id); });
    return manager;
  }
  std::string SavePath() const { return folder + "/save.txt"; }
  // Pausing the application makes the game save, so the file can be read while the run goes on.
  std::string SavedText() {
    scene->SendApplicationPause(true);
    return Testing::ReadSaveText(SavePath());
  }

  TestLog log;
  TempFolder scratch{"currency"};
  std::string folder;
  // TearDown resets this by hand. Left to the destructors, the two lists below would go first,
  // while callbacks in the scene still refer to them.
  std::unique_ptr<Engine::Scene> scene;
  CurrencyManager* manager = nullptr;
  std::vector<PopupCall> popups;
  std::vector<std::string> changes;
};

TEST_F(CurrencyManagerTest, FirstRunStartsEveryCurrencyAtItsStartingAmount) {
  StartRun();
  EXPECT_EQ(manager->GetAmount("coins"), 50);
  EXPECT_EQ(manager->GetAmount("stars"), 5);
  EXPECT_TRUE(changes.empty()) << "starting values are not changes";
  // Compares the whole file, so an extra section or a missing currency would fail as well.
  EXPECT_EQ(SavedText(), R"({"currency_manager":{"amounts":{"coins":50,"stars":5}}})");
}

// A spend succeeds when the balance covers it: 50 of 50 leaves 0, while 51 fails and asks for the
// popup. In debt even 0 is refused, because 50 - 60 = -10 is less than 0. Giving or spending 0
// still notifies when it succeeds, and giving may push the balance below zero.
TEST_F(CurrencyManagerTest, SpendAndGiveFollowTheBalanceAndAskForThePopupWhenShort) {
  enum class Op { Spend, Give };
  const struct {
    const char* name;
    int before;  // coins given first (on top of the 50 to start with)
    Op op;
    std::string currency;
    int amount;
    bool result;
    int after;
    int popupsAsked;
    int notifications;  // after the preparing give
  } cases[] = {
      {"spend the whole balance", 0, Op::Spend, "coins", 50, true, 0, 0, 1},
      {"spend one more than the balance", 0, Op::Spend, "coins", 51, false, 50, 1, 0},
      {"spend nothing", 0, Op::Spend, "coins", 0, true, 50, 0, 1},
      {"spend nothing while in debt", -60, Op::Spend, "coins", 0, false, -10, 1, 0},
      {"give", 0, Op::Give, "coins", 25, true, 75, 0, 1},
      {"give nothing", 0, Op::Give, "coins", 0, true, 50, 0, 1},
      {"give a negative amount", 0, Op::Give, "coins", -70, true, -20, 0, 1},
      {"short of a currency without a popup", 0, Op::Spend, "stars", 6, false, 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun();
    if (c.before != 0) {
      manager->Give("coins", c.before);
    }
    // Drops the notification from the preparing Give, so only the operation under test is counted.
    changes.clear();
    popups.clear();
    // Remembers the currency that is not touched, to show that an operation leaves its neighbour
    // alone.
    const int otherBefore = manager->GetAmount(c.currency == "coins" ? "stars" : "coins");
    bool result = true;
    if (c.op == Op::Spend) {
      result = manager->TrySpend(c.currency, c.amount);
    } else {
      manager->Give(c.currency, c.amount);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(manager->GetAmount(c.currency), c.after);
    EXPECT_EQ(manager->GetAmount(c.currency == "coins" ? "stars" : "coins"), otherBefore);
    ASSERT_EQ(static_cast<int>(popups.size()), c.popupsAsked);
    for (const PopupCall& popup : popups) {
      EXPECT_EQ(popup.popupId, "not_enough_coins");
      EXPECT_EQ(popup.settings.popupTitleText, "Not enough coins") << "the currency's own settings are the data";
      EXPECT_EQ(popup.settings.rewardAmount, 25);
    }
    // A list of that many copies of the id checks the number of notifications and the currency
    // they name in one go.
    EXPECT_EQ(changes, std::vector<std::string>(static_cast<std::size_t>(c.notifications), c.currency));
  }
  // The log is not cleared between cases, so this covers the whole table: being short of money is
  // an ordinary result, not an error.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A negative price would sell a pack for coins instead of coins for a pack.
TEST_F(CurrencyManagerTest, NegativeSpendsAreRefusedWithAnError) {
  // INT_MIN is included because it has no positive counterpart in an int, so code that negates the
  // amount would overflow.
  const int amounts[] = {-1, -5, -300, INT_MIN};
  for (const int amount : amounts) {
    SCOPED_TRACE(amount);
    StartRun();
    changes.clear();
    popups.clear();
    // Cleared in each round, so the count of one below belongs to this amount alone.
    log.lines.clear();
    EXPECT_FALSE(manager->TrySpend("coins", amount));
    EXPECT_EQ(manager->GetAmount("coins"), 50);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(popups.empty()) << "not a lack of money";
    EXPECT_EQ(log.Count(LogLevel::Error, "[CurrencyManager] TrySpend : A negative amount (" + std::to_string(amount) +
                                             ") of \"coins\" cannot be spent"),
              1);
  }
}

TEST_F(CurrencyManagerTest, ShortSpendWithoutAPopupManagerOnlyFails) {
  // With no callback installed, a short spend must still return false and not try to call an empty
  // function.
  CurrencyManager::SetNotEnoughCurrencyPopupRequest(nullptr);
  StartRun();
  EXPECT_FALSE(manager->TrySpend("coins", 51));
  EXPECT_EQ(manager->GetAmount("coins"), 50);
  EXPECT_TRUE(popups.empty());
}

TEST_F(CurrencyManagerTest, SubscribersAreCalledInOrderAfterTheBalanceChanged) {
  StartRun();
  std::vector<std::string> order;
  // Reads the balance from inside the notification: 50 + 25 must already be 75. The fixture's own
  // subscriber was added earlier but writes to changes, so it does not appear in order.
  manager->OnCurrencyChanged.Add(
      [&](const std::string& id) { order.push_back("first " + id + " " + std::to_string(manager->GetAmount(id))); });
  manager->OnCurrencyChanged.Add([&](const std::string& id) { order.push_back("second " + id); });
  manager->Give("coins", 25);
  EXPECT_EQ(order, (std::vector<std::string>{"first coins 75", "second coins"}));
}

// The text must split at ";" into exactly two parts. Blanks around the whole text and around the
// number are accepted, but "coins ;10" keeps the blank in the id and finds no currency. The number
// must be a whole int: 2147483648 is one too many, while -2147483648 fits and gives 50 -
// 2147483648 = -2147483598.
TEST_F(CurrencyManagerTest, GiveTextParsesIdAndAmount) {
  const std::string formatError = "[CurrencyManager] Give(string data) : Data format incorrect: ";
  const std::string integerError = "[CurrencyManager] Give(string data) : Amount must be an integer, given data: ";
  const struct {
    std::string data;
    int coinsAfter;
    std::string error;  // the whole error line, or empty
  } cases[] = {
      {"coins;10", 60, ""},
      {"  coins;10  ", 60, ""},
      {"coins; 10", 60, ""},
      {"coins;10 ", 60, ""},
      {"\tcoins;+7\n", 57, ""},
      {"coins;-5", 45, ""},
      {"coins;ten", 50, integerError + "\"coins;ten\""},
      {"coins;", 50, integerError + "\"coins;\""},
      {"coins;1.5", 50, integerError + "\"coins;1.5\""},
      {"coins;2147483648", 50, integerError + "\"coins;2147483648\""},
      {"coins;-2147483648", -2147483598, ""},
      {"coins", 50, formatError + "\"coins\", should be \"id;amount\""},
      {" coins ", 50, formatError + "\" coins \", should be \"id;amount\""},
      {"coins;1;2", 50, formatError + "\"coins;1;2\", should be \"id;amount\""},
      {"", 50, formatError + "\"\", should be \"id;amount\""},
      {"gems;5", 50, "[CurrencyManager] TrySpend : The given currencyId \"gems\" does not exist"},
      {"coins ;10", 50, "[CurrencyManager] TrySpend : The given currencyId \"coins \" does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("data \"" + c.data + "\"");
    StartRun();
    log.lines.clear();
    changes.clear();
    manager->Give(c.data);
    EXPECT_EQ(manager->GetAmount("coins"), c.coinsAfter);
    // A refused text must leave no trace except its error: no balance change and no notification.
    EXPECT_EQ(changes.size(), c.error.empty() ? 1u : 0u);
    if (c.error.empty()) {
      EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    } else {
      ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
      // The error quotes the data as it was passed in, with its blanks, so a faulty entry can be
      // found by searching for it.
      EXPECT_EQ(log.lines.back().message, c.error);
    }
  }
}

TEST_F(CurrencyManagerTest, UndefinedCurrencyLogsTheExistenceErrorOnEveryOperation) {
  StartRun();
  log.lines.clear();
  EXPECT_EQ(manager->GetAmount("gems"), 0);
  EXPECT_FALSE(manager->TrySpend("gems", 0));
  manager->Give("gems", 5);
  // One line from each of the three calls above. They share the same wording, TrySpend included,
  // whichever operation failed.
  EXPECT_EQ(log.Count(LogLevel::Error, "[CurrencyManager] TrySpend : The given currencyId \"gems\" does not exist"), 3);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(manager->GetAmount("Coins"), 0) << "ids compare exactly";
}

TEST_F(CurrencyManagerTest, BalancesSurviveIntoTheNextRun) {
  StartRun();
  manager->Give("coins", 1230);
  manager->Give("stars", -12);
  // 50 + 1230 = 1280 and 5 - 12 = -7, so a debt is saved like any other balance.
  EXPECT_EQ(SavedText(), R"({"currency_manager":{"amounts":{"coins":1280,"stars":-7}}})");

  // The argument is evaluated before the call, so the saved text is in hand before StartRun
  // deletes the file.
  StartRun(Testing::ReadSaveText(SavePath()));
  EXPECT_EQ(manager->GetAmount("coins"), 1280);
  EXPECT_EQ(manager->GetAmount("stars"), -7);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CurrencyManagerTest, SavedSectionKeepsDefinedBalancesAndStartsMissingOnesAfresh) {
  const struct {
    const char* name;
    const char* json;
    int coins;
    int stars;
    const char* saved;
  } cases[] = {
      // "gold" is no longer defined; "stars" was defined after this file was written.
      {"a currency added since", R"({"currency_manager":{"amounts":{"coins":7,"gold":99}}})", 7, 5,
       R"({"currency_manager":{"amounts":{"coins":7,"stars":5}}})"},
      // Written by a run whose currency table could not be read: no currency was defined then.
      {"written with no currency defined", R"({"currency_manager":{"amounts":{}}})", 50, 5,
       R"({"currency_manager":{"amounts":{"coins":50,"stars":5}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun(c.json);
    EXPECT_EQ(manager->GetAmount("coins"), c.coins);
    EXPECT_EQ(manager->GetAmount("stars"), c.stars);
    EXPECT_EQ(manager->GetAmount("gold"), 0);
    // Asking for the undefined "gold" has just logged an error, which must not count against the
    // operations below.
    log.lines.clear();
    manager->Give("stars", 3);
    EXPECT_TRUE(manager->TrySpend("stars", 1));
    EXPECT_EQ(manager->GetAmount("stars"), c.stars + 2) << "gifts and spends work on the restored currency";
    // The three changes cancel out, 3 - 1 - 2 = 0, so the saved text shows the restored amounts
    // again. "gold" is not written back.
    manager->Give("stars", -2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(SavedText(), c.saved);
  }
}

// Damage is contained to what cannot be read: "lots" sends coins back to 50 while stars keep their
// 2. Numbers are made to fit, so 12.9 is cut to 12 and -3000000000 stops at INT_MIN.
TEST_F(CurrencyManagerTest, UnreadableSavedAmountsFallBackToStartingAmounts) {
  const struct {
    const char* json;
    int coins;
    int stars;
  } cases[] = {
      {R"({"currency_manager":{"amounts":[1,2]}})", 50, 5},
      {R"({"currency_manager":{}})", 50, 5},
      {R"({"currency_manager":{"amounts":{"coins":"lots","stars":2}}})", 50, 2},
      {R"({"currency_manager":{"amounts":{"coins":12.9,"stars":-3000000000}}})", 12, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    StartRun(c.json);
    EXPECT_EQ(manager->GetAmount("coins"), c.coins);
    EXPECT_EQ(manager->GetAmount("stars"), c.stars);
  }
}

TEST_F(CurrencyManagerTest, BalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  StartRun();
  manager->Give("coins", INT_MAX);
  EXPECT_EQ(manager->GetAmount("coins"), INT_MAX);
  manager->Give("coins", INT_MIN);
  // The first INT_MIN only brings INT_MAX down to -1. This second one would pass the lower end and
  // has to stop there.
  manager->Give("coins", INT_MIN);
  EXPECT_EQ(manager->GetAmount("coins"), INT_MIN);
  EXPECT_FALSE(manager->TrySpend("coins", INT_MIN)) << "a negative spend is refused, never negated";
  EXPECT_EQ(manager->GetAmount("coins"), INT_MIN);
}

}  // namespace
