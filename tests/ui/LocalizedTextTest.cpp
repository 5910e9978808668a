// Labels that show table texts follow a language switch; a label that code has since given a
// text of its own keeps it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/TextLabel.h"
#include "services/StringTable.h"
#include "ui/LocalizedText.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

class LocalizedTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Use("en");
  }
  void TearDown() override { Use("en"); }

  static void Use(const std::string& language) {
    std::string error;
    ASSERT_TRUE(Strings::TryUse(language, error)) << error;
  }

  TextLabel* MakeLabel(const std::string& name, bool active = true) {
    SceneObject* object = SceneObject::Create(name);
    object->SetActive(active);
    return object->AddComponent<TextLabel>();
  }

  Scene scene;
};

}  // namespace

TEST_F(LocalizedTextTest, ASwitchRewritesEveryKindOfLabel) {
  TextLabel* plain = MakeLabel("plain");
  TextLabel* filled = MakeLabel("filled");
  TextLabel* counted = MakeLabel("counted");
  TextLabel* catalogue = MakeLabel("catalogue");
  TextLabel* playersOwn = MakeLabel("players_own");
  TextLabel* hidden = MakeLabel("template", false);
  LocalizedText::Set(*plain, "home.play");
  LocalizedText::Set(*filled, "header.level", {{"number", "7"}});
  LocalizedText::SetCount(*counted, "coins.not_enough.message", 1);
  LocalizedText::SetOr(*catalogue, "pack.squares_first_steps.name", "First Steps");
  LocalizedText::SetOr(*playersOwn, "pack.home_made.name", "Home Made");
  LocalizedText::Set(*hidden, "complete.next_level");
  EXPECT_EQ(plain->text, "PLAY");
  EXPECT_EQ(counted->text, "You need 1 more coin for that.");

  Use("de");
  LocalizedText::RefreshAll();
  const std::pair<TextLabel*, std::string> expected[] = {
      {plain, Strings::Text("home.play")},
      {filled, Strings::Text("header.level", {{"number", "7"}})},
      {counted, Strings::Count("coins.not_enough.message", 1)},
      {catalogue, Strings::Text("pack.squares_first_steps.name")},
      {playersOwn, "Home Made"},
      // Templates are rewritten too, so that what is cloned from them later reads right.
      {hidden, Strings::Text("complete.next_level")},
  };
  for (const auto& [label, text] : expected) {
    EXPECT_EQ(label->text, text) << label->Owner()->Name();
  }
  EXPECT_NE(plain->text, "PLAY") << "the German table has a text of its own";
}

TEST_F(LocalizedTextTest, ATextCodeWroteSinceIsLeftAlone) {
  TextLabel* header = MakeLabel("header");
  LocalizedText::Set(*header, "header.bundles");
  header->text = "Squares";  // a catalogue name written straight in
  Use("de");
  LocalizedText::RefreshAll();
  EXPECT_EQ(header->text, "Squares");

  // A text bound before a cross-fade puts it in is rewritten once the label shows it.
  TextLabel* fading = MakeLabel("fading");
  const std::string text = LocalizedText::Bind(*fading, "header.bundles");
  EXPECT_EQ(fading->text, "") << "Bind leaves the writing to the caller";
  fading->text = text;
  Use("en");
  LocalizedText::RefreshAll();
  EXPECT_EQ(fading->text, "BUNDLES");
}
