// Every screen and popup of the game, with the shipped catalogue and texts, at a small and a
// large phone size and in every language: no text may be drawn beyond its own label (the text
// renderer sets a long text smaller, down to half its size, before it would), over what lies
// beside it, nor outside its parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/scene/GameScene.h"
#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/sdl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/TextLabel.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/GameManager.h"
#include "screens/BundleScreen.h"
#include "screens/ConsentPopup.h"
#include "screens/LevelListItem.h"
#include "screens/LevelListScreen.h"
#include "screens/PackListItem.h"
#include "services/StringTable.h"
#include "ui/LanguageManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

// One step of simulated time, in seconds; Settle feeds it to every RunFrame call, so the test does
// not depend on the machine's speed.
constexpr float Frame = 1.0f / 30.0f;
// Layout works in reference units; a text that reaches less than this into a neighbour is the
// rounding of its pixels, not a collision.
constexpr float Slack = 0.5f;

// One parameter of the suite. The language is handed to LanguageManager before the scene is built,
// so each combination gets a scene of its own.
struct WindowSize {
  int width;
  int height;
  std::string language;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const WindowSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height << " in " << size.language;
}

// An object can be active and still be faded out, so both are asked; at an alpha of 0.01 or less
// it counts as not drawn.
bool Visible(const SceneObject& object) { return object.ActiveInHierarchy() && FadeGroup::AlphaAt(object) > 0.01f; }

// All four corners are transformed, since under a rotation any of them may become the outermost.
// The result is an upright box and can be larger than the object: a 100 x 100 square turned by 45
// degrees gives about 141 x 141.
Rect WorldBounds(const SceneObject& object, const Rect& local) {
  const Affine toWorld = object.Node().LocalToWorld();
  const std::array<Vec2, 4> corners{toWorld.Apply({local.x, local.y}), toWorld.Apply({local.x, local.y + local.height}),
                                    toWorld.Apply({local.x + local.width, local.y}),
                                    toWorld.Apply({local.x + local.width, local.y + local.height})};
  Vec2 min = corners[0];
  Vec2 max = corners[0];
  for (const Vec2& c : corners) {
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
  return Rect::FromMinMax(min, max);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x + Slack < b.x + b.width && b.x + Slack < a.x + a.width && a.y + Slack < b.y + b.height &&
         b.y + Slack < a.y + a.height;
}

// Slack widens the outer rectangle on each side: a label from 0 to 200 accepts a text from -0.5 to
// 200.5.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x + Slack >= outer.x && inner.y + Slack >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width + Slack &&
         inner.y + inner.height <= outer.y + outer.height + Slack;
}

std::string Describe(const Rect& r) {
  std::ostringstream text;
  text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return text.str();
}

// Builds the whole game scene on a headless canvas for one size and language. The helpers change
// what is shown and then settle it, and CheckTexts walks the object tree from the canvas down,
// measuring texts with the renderer that drew them.
class TextLayoutTest : public ::testing::TestWithParam<WindowSize> {
protected:
  void SetUp() override {
    const WindowSize size = GetParam();
    // Static state that outlives the fixture, which is why TearDown resets it. It has to be set
    // before BuildFrom makes the scene below.
    LanguageManager::launchLanguage = size.language;
    FileStorage::SetDataFolder(dataDir.String());
    PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Time::Reset();
    Device::ResetQuit();
    EventSystem::Reset();
    screen = std::make_unique<HeadlessCanvas>(size.width, size.height, TESSARY_SOURCE_ASSETS);
    ASSERT_TRUE(screen->IsValid()) << screen->Error();
    scene = std::make_unique<Scene>();
    Runtime::Wire(*scene, {.input = false});
    {
      // Lives only as long as this block, so the build scope has ended before Settle runs the
      // first frame.
      Scene::Build build;
      std::string error;
      ASSERT_TRUE(GameScene::BuildFrom(TESSARY_SOURCE_ASSETS, error, &parts)) << error;
    }
    Settle();
  }

  void TearDown() override {
    // GoogleTest calls TearDown even when an ASSERT in SetUp has failed, so the scene may not
    // exist yet.
    if (scene) {
      scene->Shutdown();
      scene.reset();
    }
    screen.reset();
    LanguageManager::launchLanguage.reset();
    std::string ignored;
    // The string table is shared by the whole process; going back to the default keeps a German
    // run from leaking into the next test. The error text is not needed here.
    Strings::TryUse(Strings::DefaultLanguage, ignored);
  }

  // Lets transitions finish and draws the frame, which also makes the screen size current.
  void Settle() {
    // About thirty steps, one simulated second. A transition lasting longer would still be under
    // way when the texts are measured.
    for (float t = 0; t < 1.0f; t += Frame) {
      scene->RunFrame(Frame);
    }
    screen->Render(*scene);
  }

  // What a visible object and its visible children draw, in world units.
  void DrawnBounds(const SceneObject& object, std::vector<Rect>& out) {
    if (!Visible(object)) {
      return;
    }
    for (const Image* image : object.GetComponents<Image>()) {
      if (image->Enabled() && image->DrawColor().a > 0.01f) {
        out.push_back(WorldBounds(object, object.Node().GetRect()));
      }
    }
    // A label counts with the area its text fills, not with its whole rectangle, so a short text
    // in a wide label does not collide with what lies over the empty part. A text of no width adds
    // nothing.
    if (const TextLabel* label = object.GetComponent<TextLabel>(); label != nullptr && label->Enabled()) {
      const Rect drawn = TextBounds(object, *label);
      if (drawn.width > 0) {
        out.push_back(drawn);
      }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
      DrawnBounds(*object.Child(i), out);
    }
  }

  Rect TextBounds(const SceneObject& object, const TextLabel& label) {
    return WorldBounds(object, screen->GetUIRenderer().TextRect(label, object.Node().GetRect()));
  }

  // Every visible text of the scene against its siblings' drawings and its parent's rectangle.
  void CheckTexts(const SceneObject& object, const std::string& where) {
    if (!Visible(object)) {
      return;
    }
    const TextLabel* label = object.GetComponent<TextLabel>();
    const SceneObject* parent = object.Parent();
    // An empty label or one without a parent has nothing to compare, but its children are still
    // visited below.
    if (label != nullptr && label->Enabled() && !label->text.empty() && parent != nullptr) {
      const Rect text = TextBounds(object, *label);
      const Rect own = WorldBounds(object, object.Node().GetRect());
      EXPECT_TRUE(Inside(text, own)) << where << ": \"" << label->text << "\" (" << object.Path() << ") drawn at "
                                     << Describe(text) << " overflows its label " << Describe(own);
      const Rect box = WorldBounds(*parent, parent->Node().GetRect());
      EXPECT_TRUE(Inside(text, box)) << where << ": \"" << label->text << "\" (" << object.Path() << ") drawn at "
                                     << Describe(text) << " leaves its parent " << Describe(box);
      // Children are taken in drawing order: siblings met before the object itself lie beneath its
      // text, later ones are drawn over it.
      bool beneath = true;
      for (int i = 0; i < parent->ChildCount(); ++i) {
        const SceneObject* sibling = parent->Child(i);
        if (sibling == &object) {
          beneath = false;
          continue;
        }
        std::vector<Rect> drawn;
        DrawnBounds(*sibling, drawn);
        for (const Rect& r : drawn) {
          // What is drawn before the text and holds all of it is its backdrop (a panel's face).
          const bool backdrop = beneath && Inside(text, r);
          // A panel from 0 to 600 drawn earlier may hold a text from 250 to 400, but an earlier
          // button from 0 to 300 holds only part of it and fails. A later sibling fails on any
          // overlap, even when it covers the whole text.
          EXPECT_FALSE(!backdrop && Overlap(text, r))
              << where << ": \"" << label->text << "\" (" << object.Path() << ") drawn at " << Describe(text)
              << " runs into " << sibling->Name() << " at " << Describe(r);
        }
      }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
      CheckTexts(*object.Child(i), where);
    }
  }

  void CheckTexts(const std::string& where) {
    SCOPED_TRACE(where + " at " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + " in " +
                 GetParam().language);
    CheckTexts(*parts.canvas.Get(), where);
  }

  void ShowPopup(const std::string& id, const Popup::Values& data = {}) {
    parts.popupManager->Show(id, data);
    Settle();
  }

  // Closes from the top of the stack down, settling after each one. The limit of eight rounds
  // turns a popup that will not close, or that keeps reopening, into a failure instead of an
  // endless loop.
  void ClosePopups() {
    // Every popup closes as a cancel would, also those the back key may not close.
    for (int i = 0; i < 8 && !parts.popupManager->ActivePopups().empty(); ++i) {
      if (Popup* top = parts.popupManager->ActivePopups().back()) {
        top->Hide(true);
      }
      Settle();
    }
    ASSERT_TRUE(parts.popupManager->ActivePopups().empty());
  }

  void Show(const std::string& screenId) {
    parts.screenManager->Show(screenId);
    Settle();
  }

  GameManager& Game() { return *parts.gameManager.Get(); }

  // Declared before the screen and the scene, so it is destroyed after them.
  const TempFolder dataDir{"layout"};
  std::unique_ptr<HeadlessCanvas> screen;
  std::unique_ptr<Scene> scene;
  GameScene::Parts parts;
};

}  // namespace

// One long play-through in which each step starts from the state the one before left, so the order
// matters: popups are closed before the next screen is checked, and the statistics are looked at
// both before and after play.
TEST_P(TextLayoutTest, NoTextRunsIntoItsNeighboursOrOutOfItsParent) {
  // The first start asks about ads.
  CheckTexts("the consent popup");
  ClosePopups();
  CheckTexts("the main screen");
  ShowPopup("settings");
  CheckTexts("the settings popup");
  ClosePopups();
  Show("daily");
  CheckTexts("the daily puzzle screen");
  Show("statistics");
  CheckTexts("the statistics screen");

  Show("bundles");
  const auto bundleCount = Game().bundleInfos.size();
  for (std::size_t bundle = 0; bundle < bundleCount; ++bundle) {
    CheckTexts("the bundle screen of " + Game().bundleInfos[bundle].bundleName);
    PackInfo& locked = Game().bundleInfos[bundle].packInfos.back();
    // The popup takes its values by position, the bundle first and then the pack; std::any holds
    // copies of both.
    ShowPopup("purchase_pack", {std::any(Game().bundleInfos[bundle]), std::any(locked)});
    CheckTexts("the purchase popup of " + locked.packName);
    ClosePopups();
    // Steps right only while another bundle follows: three bundles take two clicks. The screen is
    // left on the last bundle, which the level list part further down relies on.
    if (bundle + 1 < bundleCount) {
      parts.bundleScreen->OnRightButtonClicked();
      Settle();
    }
  }

  // Buying with too few coins asks for more.
  EXPECT_FALSE(Game().TryUnlockPackWithCoins(Game().bundleInfos.back().packInfos.back()));
  // No ShowPopup here: the refused purchase brings up its own popup, which only needs time to
  // settle.
  Settle();
  CheckTexts("the not-enough-coins popup");
  ClosePopups();
  ShowPopup("reward_ad_granted",
            {std::any(Strings::Text("coins.added.title")), std::any(Strings::Count("coins.added.message", 25))});
  CheckTexts("the reward popup");
  ClosePopups();

  // The first pack of the last bundle: its level list, a level, and the level's end.
  std::vector<PackListItem*> items;
  SceneObject* list = parts.bundleScreen->ActivePackListContainer()->Owner();
  for (int i = 0; i < list->ChildCount(); ++i) {
    // The container may also hold children that are not pack items or are inactive; only the
    // active items can stand for what a player could tap.
    if (auto* item = list->Child(i)->GetComponent<PackListItem>(); item != nullptr && list->Child(i)->ActiveSelf()) {
      items.push_back(item);
    }
  }
  ASSERT_FALSE(items.empty());
  // Goes through the button's own listeners, as a tap would, so the screen change is the game's
  // doing and is asserted just below.
  items.front()->UIButton()->onClick.Invoke();
  Settle();
  ASSERT_EQ(parts.screenManager->CurrentScreenId(), "pack_levels");
  CheckTexts("the level list");
  auto* first = dynamic_cast<LevelListItem*>(parts.levelListScreen->levelListHandler->ItemAt(0));
  ASSERT_NE(first, nullptr);
  first->UIButton()->onClick.Invoke();
  Settle();
  ASSERT_EQ(parts.screenManager->CurrentScreenId(), "game");
  CheckTexts("the game screen");
  LevelData* level = Game().ActiveLevelData();
  ASSERT_NE(level, nullptr);
  // Putting each shape on its own anchor solves the level, and the game then opens the level
  // complete popup by itself.
  for (const auto& shape : level->Shapes()) {
    Game().SetShapePlaced(shape, shape.Anchor());
  }
  Settle();
  CheckTexts("the level complete popup");
  ClosePopups();

  // Today's puzzle solved: the daily screen says so and offers it again, and the statistics count it.
  ASSERT_TRUE(Game().TryStartDailyLevel());
  Settle();
  LevelData* daily = Game().ActiveLevelData();
  ASSERT_NE(daily, nullptr);
  for (const auto& shape : daily->Shapes()) {
    Game().SetShapePlaced(shape, shape.Anchor());
  }
  Settle();
  ClosePopups();
  Show("daily");
  ASSERT_TRUE(Game().Statistics().IsDailySolved(DailyPuzzle::Today()));
  CheckTexts("the daily puzzle screen once solved");
  Show("statistics");
  CheckTexts("the statistics screen after play");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, TextLayoutTest,
                         ::testing::Values(WindowSize{540, 960, "en"}, WindowSize{1080, 1920, "en"},
                                           WindowSize{540, 960, "de"}, WindowSize{1080, 1920, "de"}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores, hence "540x960_en".
                           return std::to_string(size.param.width) + "x" + std::to_string(size.param.height) + "_" +
                                  size.param.language;
                         });
