/*
 * Builds a small scene by hand (canvas, viewport, content, one hidden template row) and hands it
 * to a RecyclableListHandler, which fills rows from a list of integers. The timed loop then moves
 * the scroll offset and runs one scene frame per iteration, so its cost includes whatever row
 * rebinding the movement causes.
 */
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayout.h"
#include "ui/RecyclableListHandler.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

class BenchRow : public ComponentOf<BenchRow, RecyclableListItem<int>> {
public:
  Handle<TextLabel> label;
  void Initialize(const int&) override {}
  // Each value gives a different text, so rebinding a row also pays for a label change; a row with
  // no label is skipped.
  void Setup(const int& value) override {
    if (TextLabel* text = label.Get()) {
      text->text = std::to_string(value);
    }
  }
  void Removed() override {}
};

}  // namespace

// A frame of a 10 000-row list scrolling at a steady speed (updates and the layout pass, no
// drawing): the cost per frame and how many item objects the list keeps alive.
static void BM_RecyclableListScrollFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Time::Reset();
  const int rows = static_cast<int>(state.range(0));
  {
    // Objects below are created without naming a scene, so this one must exist first.
    Scene scene;
    Runtime::Wire(scene, {.input = false});
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* viewport = SceneObject::Create("list", canvas);
    viewport->Node().sizeDelta = {1000, 1500};
    auto* scroll = viewport->AddComponent<ScrollView>();
    scroll->movementType = ScrollView::MovementType::Clamped;
    SceneObject* content = SceneObject::Create("content", viewport);
    // Both anchors and the pivot sit at y = 1, so the content keeps that edge fixed while its
    // height is fitted to the rows.
    content->Node().SetAnchors({0, 1}, {1, 1});
    content->Node().pivot = {0.5f, 1};
    content->Node().sizeDelta = {0, 0};
    content->AddComponent<VerticalLayout>()->fitContentHeight = true;
    scroll->content = &content->Node();
    SceneObject* prefabObject = SceneObject::Create("row", canvas);
    prefabObject->SetActive(false);
    prefabObject->Node().sizeDelta = {1000, 160};
    SceneObject* labelObject = SceneObject::Create("label", prefabObject);
    auto* prefab = prefabObject->AddComponent<BenchRow>();
    prefab->label = labelObject->AddComponent<TextLabel>();

    std::vector<int> data(static_cast<std::size_t>(rows));
    std::iota(data.begin(), data.end(), 0);
    RecyclableListHandler<int> list(data, prefab, &content->Node(), scroll);
    list.Setup();
    // The first frame runs untimed, keeping the initial layout out of the measurement.
    scene.RunFrame(1.0f / 60);

    float offset = 0;
    for (auto _ : state) {
      offset += 37;  // about a third of a row per frame
      if (offset > scroll->ScrollRange()) {
        offset = 0;
      }
      scroll->SetScrollOffset(offset);
      scene.RunFrame(1.0f / 60);
    }
    // A 1500-high view over 160-high rows touches at most 11 at once, a yardstick for this count.
    state.counters["items_alive"] = static_cast<double>(list.CreatedItemCount());
    state.counters["rows"] = rows;
  }
}
// Comparing the two sizes shows whether frame cost depends on the total row count.
BENCHMARK(BM_RecyclableListScrollFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
