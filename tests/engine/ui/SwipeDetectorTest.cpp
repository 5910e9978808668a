#include "engine/ui/SwipeDetector.h"

#include <string>
#include <vector>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VerticalLayout.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

// A page that takes swipes, with a list of 20 rows of 100 in a view 1000 tall from y = 400 up.
class SwipeDetectorTest : public UiTestScene {
protected:
  void SetUp() override {
    UiTestScene::SetUp();
    SceneObject* page = HitBox("page", canvas, {0, 0, 1080, 1920});
    page->AddComponent<SwipeDetector>()->onSwipe.Add([this](int direction) { swipes.push_back(direction); });
    SceneObject* view = HitBox("view", page, {0, 400, 1080, 1000});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollView>();
    scroll->inertia = false;
    SceneObject* content = SceneObject::Create("content", view);
    UINode& node = content->Node();
    node.SetAnchors({0, 1}, {1, 1});
    node.pivot = {0.5f, 1};
    node.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayout>();
    layout->controlChildWidth = true;
    layout->fitContentHeight = true;
    for (int i = 0; i < 20; ++i) {
      SceneObject* row = SceneObject::Create("row" + std::to_string(i), content);
      row->Node().sizeDelta = {100, 100};
      row->AddComponent<Image>();
    }
    scroll->content = &node;
    scroll->viewport = &view->Node();
    Frame();
  }

  std::vector<int> swipes;
  ScrollView* scroll = nullptr;
};

TEST_F(SwipeDetectorTest, SidewaysDragsSwipeAndUpAndDownOnesScrollTheList) {
  const struct {
    const char* name;
    std::vector<Vec2> path;  // pressed at the first point, moved through the others, let go at the last
    int frames;              // for each leg of the path
    std::vector<int> swipes;
    bool scrolls;
  } cases[] = {
      {"a long drag to the left over the list", {{800, 900}, {300, 900}}, 10, {-1}, false},
      {"a long drag to the right over the list", {{300, 900}, {800, 900}}, 10, {1}, false},
      {"a long drag to the left off the list", {{800, 200}, {300, 200}}, 10, {-1}, false},
      {"a flick a short way", {{600, 900}, {480, 900}}, 3, {-1}, false},
      {"a slow short drag", {{600, 900}, {480, 900}}, 60, {}, false},
      {"straight up the list", {{540, 600}, {540, 1200}}, 10, {}, true},
      {"up the list and somewhat sideways", {{400, 600}, {650, 1200}}, 10, {}, true},
      // Told apart at its start: sideways there, the drag is the page's to its end, and the page
      // does not take a mostly upward drag for a swipe.
      {"sideways at first, then mostly up", {{600, 700}, {640, 700}, {900, 1300}}, 5, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    swipes.clear();
    scroll->SetScrollOffset(0);
    Frame();
    Down(c.path.front());
    Frame();
    for (std::size_t leg = 1; leg < c.path.size(); ++leg) {
      for (int i = 1; i <= c.frames; ++i) {
        Move(Vec2::Lerp(c.path[leg - 1], c.path[leg], static_cast<float>(i) / static_cast<float>(c.frames)));
        Frame();
      }
    }
    Up(c.path.back());
    Frame();
    EXPECT_EQ(swipes, c.swipes);
    if (c.scrolls) {
      EXPECT_GT(scroll->ScrollOffset(), 100);
    } else {
      EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0) << "a swipe does not scroll the list";
    }
  }
}

}  // namespace
