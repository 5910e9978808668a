/*
 * Checks that a CurrencyText keeps the label on its object in step with one currency's balance.
 * The fixture defines two currencies, and each test adds texts, runs one frame so they show the
 * balance, and then changes it through the manager.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "services/CurrencyManager.h"
#include "services/CurrencyText.h"
#include "services/TestLog.h"

using namespace Tovrek;
using Engine::SceneObject;
using Engine::TextLabel;

namespace {

// No save manager: the balances start from the starting amounts.
class CurrencyTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Scene::Build build;
    manager = SceneObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    CurrencyInfo coins;
    coins.id = "coins";
    coins.startingAmount = 3;
    CurrencyInfo stars;
    stars.id = "stars";
    stars.startingAmount = 1;
    manager->currencyInfos = {coins, stars};
  }
  // Returns the label, as that is where the result appears. The CurrencyText sits on the same
  // object.
  TextLabel* AddText(const std::string& currencyId, bool displayZeroString, const std::string& zeroString) {
    SceneObject* object = SceneObject::Create("Balance");
    TextLabel* label = object->AddComponent<TextLabel>();
    auto* text = object->AddComponent<CurrencyText>();
    text->currencyId = currencyId;
    text->displayZeroString = displayZeroString;
    text->zeroString = zeroString;
    return label;
  }

  TestLog log;
  Engine::Scene scene;
  CurrencyManager* manager = nullptr;
};

TEST_F(CurrencyTextTest, ShowsTheBalanceAndFollowsItsCurrencyOnly) {
  TextLabel* withZero = AddText("coins", true, "Free");
  TextLabel* plain = AddText("coins", false, "Free");
  scene.RunFrame(0.016f);
  EXPECT_EQ(withZero->text, "3");
  EXPECT_EQ(plain->text, "3");

  // No frame runs after this, so the label must be updated by the change itself. The zero text
  // needs both a balance of exactly 0 and the switch.
  manager->TrySpend("coins", 3);
  EXPECT_EQ(withZero->text, "Free");
  EXPECT_EQ(plain->text, "0");

  // A change of another currency leaves the text alone.
  withZero->text = "untouched";
  // The marker would be lost if the text refreshed for any currency.
  manager->Give("stars", 4);
  EXPECT_EQ(withZero->text, "untouched");

  manager->Give("coins", -12);
  EXPECT_EQ(withZero->text, "-12");
  EXPECT_EQ(plain->text, "-12");
}

TEST_F(CurrencyTextTest, TextThatIsGoneNoLongerListens) {
  TextLabel* kept = AddText("coins", false, "");
  TextLabel* doomed = AddText("coins", false, "");
  scene.RunFrame(0.016f);
  SceneObject::Destroy(doomed->Owner());
  // Completes the removal before the next change is sent.
  scene.FlushDestroyed();
  manager->Give("coins", 1);  // would reach freed memory if the text were still called
  // 3 + 1 = 4: the surviving text still listens.
  EXPECT_EQ(kept->text, "4");
}

}  // namespace
