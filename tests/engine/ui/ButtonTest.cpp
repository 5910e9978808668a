/*
 * Checks a button through real pointer input: events are queued, frames run, and the image's tint,
 * the node's scale and a click counter are read back. Every test starts from the same button on
 * the scene's canvas, covering x 100 to 300 and y 100 to 200, so a press at (200, 150) hits its
 * centre.
 */
#include "engine/ui/Button.h"

#include "engine/ui/FadeGroup.h"
#include "engine/ui/UiTestScene.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

class ButtonTest : public UiTestScene {
protected:
  void SetUp() override {
    UiTestScene::SetUp();
    object = HitBox("button", canvas, {100, 100, 200, 100});
    image = object->GetComponent<Image>();
    button = object->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    Frame();
  }
  SceneObject* object = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(ButtonTest, ClicksOnReleaseInsideAndTintsAndShrinksWhileHeld) {
  image->color = Color::FromHex("#FF8000");
  Down({200, 150});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->stateTint, button->pressedTint) << "the press shows at once";
  EXPECT_EQ(image->color, Color::FromHex("#FF8000")) << "the authored colour is left alone";
  // The tint is checked after one frame, but the scale eases towards its pressed value, so it gets
  // ten frames and a small tolerance.
  Frame(10);
  EXPECT_NEAR(object->Node().localScale.x, button->pressedScale, 1e-5);
  EXPECT_EQ(clicks, 0) << "nothing happens before the release";

  Up({210, 160});
  Frame(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(image->stateTint, button->normalTint);
  EXPECT_EQ(object->Node().localScale, (Vec2{1, 1})) << "back to exactly the scale it had";
}

TEST_F(ButtonTest, NotInteractableShowsTheDisabledTintAndNeverClicks) {
  auto* group = object->AddComponent<FadeGroup>();
  struct Case {
    bool interactable;
    bool groupInteractable;
    bool clicks;
  };
  // Either switch alone is enough to disable the button: its own, or that of the group on the same
  // object.
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    clicks = 0;
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    Frame(10);
    EXPECT_EQ(image->stateTint, c.clicks ? button->normalTint : button->disabledTint);
    Down({200, 150});
    Frame();
    EXPECT_EQ(button->IsPressed(), c.clicks);
    Up({200, 150});
    Frame();
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.interactable << " " << c.groupInteractable;
  }
}

TEST_F(ButtonTest, SwitchedOffWhileHeldLetsGoAndRestoresItsScale) {
  object->Node().localScale = {2, 2};
  Down({200, 150});
  Frame(10);
  // The press multiplies the scale the node already had, so a node at 2 goes to 2 * pressedScale
  // and must return to 2, not to 1.
  EXPECT_NEAR(object->Node().localScale.x, 2 * button->pressedScale, 1e-5);
  object->SetActive(false);
  // Read without a frame in between: switching the object off has to restore the scale by itself,
  // since an inactive button gets no more updates to ease it back.
  EXPECT_EQ(object->Node().localScale, (Vec2{2, 2}));
  object->SetActive(true);
  Up({200, 150});
  Frame();
  EXPECT_EQ(clicks, 1) << "the press survived; the handler is active again at the release";
  EXPECT_FALSE(button->IsPressed());

  button->SetInteractable(false);
  Down({200, 150});
  Frame();
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, HandlersAddedOnATemplateFollowTheClone) {
  object->SetActive(false);
  int cloneClicks = 0;
  // Drops the fixture's counter, so that only the handler added next is there to be carried over
  // to the clone.
  button->onClick.Clear();
  button->onClick.Add([&cloneClicks] { ++cloneClicks; });
  SceneObject* clone = SceneObject::Instantiate(*object, canvas);
  // The template stays inactive in the same place, so the press can land only on the clone.
  clone->SetActive(true);
  Frame();
  Down({200, 150});
  Frame();
  EXPECT_EQ(clone->GetComponent<Image>()->stateTint, button->pressedTint) << "the clone tints its own image";
  EXPECT_EQ(image->stateTint, button->normalTint);
  Up({200, 150});
  Frame();
  EXPECT_EQ(cloneClicks, 1);
}
