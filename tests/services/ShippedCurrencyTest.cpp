/*
 * Checks the real shipped currency table, not a sample, so a bad edit to the asset fails here.
 */
#include <gtest/gtest.h>

#include "engine/io/PackagedData.h"
#include "services/CurrencyTable.h"
#include "services/TestLog.h"

using namespace Tovrek;

namespace {

// The currency table as the game ships it in assets/.
class ShippedCurrencyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder comes from a build definition. It is set before the reset so that the next
    // Instance call reads from it.
    Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    CurrencyTable::Reset();
  }
  void TearDown() override {
    CurrencyTable::Reset();
    Engine::PackagedData::SetFolder("");
  }

  TestLog log;
};

TEST_F(ShippedCurrencyTest, CoinsAreDefinedWithTheirPopup) {
  const auto& currencies = CurrencyTable::Instance().currencyInfos;
  // Stops here if the count is wrong, since the next line takes the first entry.
  ASSERT_EQ(currencies.size(), 1u);
  const CurrencyInfo& coins = currencies[0];
  EXPECT_EQ(coins.id, "coins");
  EXPECT_GT(coins.startingAmount, 0);
  EXPECT_TRUE(coins.settings.showNotEnoughCurrencyPopup);
  EXPECT_FALSE(coins.settings.notEnoughCurrencyPopupId.empty());
  EXPECT_FALSE(coins.settings.popupTitleText.empty());
  EXPECT_EQ(coins.settings.rewardCurrencyId, "coins");
  EXPECT_GT(coins.settings.rewardAmount, 0);
}

}  // namespace
