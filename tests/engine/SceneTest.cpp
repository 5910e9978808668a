/*
 * Checks object and component lifecycles, handles, cloning, reparenting and component lookup
 * against a live scene. Recorder components append each lifecycle call to one journal, and most
 * lifecycle tests compare the whole journal with an expected list, so both the order and the
 * absence of calls count. Tests clear the journal midway to leave out the calls made during their
 * setup. Lookup is tested apart from this, with a small class tree near the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

using namespace Tovrek::Engine;

namespace {

// Shared by all recorders and alive across tests, so SetUp has to clear it.
std::vector<std::string> journal;

class Recorder : public ComponentOf<Recorder> {
public:
  std::string tag;
  // Serves only the clone test, as a reference that cloning either redirects or keeps.
  Handle<SceneObject> buddy;

  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { journal.push_back(tag + (paused ? ".Pause" : ".Resume")); }
};

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    journal.clear();
    Time::Reset();
  }
  Scene scene;
};

// The tag is set after AddComponent returns, so a call made inside AddComponent is logged without
// it. Tests that check Awake therefore hold waking back, with an open build or an inactive parent.
Recorder* AddRecorder(SceneObject* object, const std::string& tag) {
  auto* recorder = object->AddComponent<Recorder>();
  recorder->tag = tag;
  return recorder;
}

}  // namespace

TEST_F(SceneTest, EveryComponentOfABuildWakesBeforeAnyStarts) {
  {
    // The inner scope closes the build before the frame runs; components added while it is open
    // stay asleep.
    Scene::Build build;
    AddRecorder(SceneObject::Create("a"), "a");
    AddRecorder(SceneObject::Create("b"), "b");
    EXPECT_TRUE(journal.empty()) << "nothing wakes while the build is open";
  }
  scene.RunFrame(0.016f);
  // Awake and OnEnable run as a pair for each component, but Start waits until both are awake, and
  // Update until both have started.
  const std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",
                                          "a.Start", "b.Start",    "a.Update", "b.Update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, InactiveObjectsWakeOnFirstActivationAndGetNoUpdates) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  // The child is never switched off itself; an inactive parent is enough to keep its components
  // asleep.
  SceneObject* child = SceneObject::Create("child", parent);
  AddRecorder(child, "c");
  scene.RunFrame(0.016f);
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  scene.RunFrame(0.016f);
  const std::vector<std::string> expected{"c.Awake", "c.OnEnable", "c.Start", "c.Update"};
  EXPECT_EQ(journal, expected);
  journal.clear();
  parent->SetActive(false);
  // OnDisable comes from within SetActive, with no frame needed.
  EXPECT_EQ(journal, std::vector<std::string>{"c.OnDisable"});
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndClearsHandles) {
  SceneObject* object = SceneObject::Create("doomed");
  SceneObject* child = SceneObject::Create("child", object);
  Recorder* recorder = AddRecorder(child, "r");
  Handle<SceneObject> objectHandle(object);
  Handle<Recorder> recorderHandle(recorder);
  scene.RunFrame(0.016f);
  journal.clear();

  // Destroy marks the whole subtree at once, but the objects last until the frame ends. The raw
  // child pointer may be read only until then; after RunFrame the test goes through handles alone.
  SceneObject::Destroy(object);
  EXPECT_TRUE(objectHandle) << "still there until the frame ends";
  EXPECT_TRUE(child->IsDestroyed());
  scene.RunFrame(0.016f);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
  // Get reports a dead target as null, while the arrow operator throws instead of returning a null
  // pointer.
  EXPECT_THROW((void)recorderHandle->tag, std::logic_error);
  const std::vector<std::string> expected{"r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(journal, expected) << "a destroyed object gets no update in its last frame";
}

TEST_F(SceneTest, ShutdownDestroysEverythingAndPauseReachesActiveComponents) {
  AddRecorder(SceneObject::Create("a"), "a");
  SceneObject* off = SceneObject::Create("off");
  AddRecorder(off, "off");
  off->SetActive(false);
  journal.clear();
  scene.SendApplicationPause(true);
  scene.SendApplicationPause(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume"}));
  journal.clear();
  scene.Shutdown();
  // The second object was already inactive, so shutdown gives it OnDestroy without another
  // OnDisable.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "off.OnDestroy"}));
}

TEST_F(SceneTest, CloneCopiesTheSubtreeAndRedirectsInnerHandles) {
  SceneObject* outside = SceneObject::Create("outside");
  SceneObject* prototype = SceneObject::Create("item");
  SceneObject* label = SceneObject::Create("label", prototype);
  label->Node().anchoredPosition = {5, 7};
  Recorder* own = AddRecorder(prototype, "item");
  // This handle points inside the copied subtree and must follow the copy; the label's handle
  // points outside it and must not change.
  own->buddy = label;
  Recorder* external = AddRecorder(label, "label");
  external->buddy = outside;

  SceneObject* clone = SceneObject::Instantiate(*prototype, nullptr);
  ASSERT_NE(clone, prototype);
  ASSERT_EQ(clone->ChildCount(), 1);
  SceneObject* clonedLabel = clone->Child(0);
  EXPECT_EQ(clonedLabel->Node().anchoredPosition, (Vec2{5, 7}));
  EXPECT_EQ(clone->GetComponent<Recorder>()->buddy.Get(), clonedLabel) << "inner handle points into the clone";
  EXPECT_EQ(clonedLabel->GetComponent<Recorder>()->buddy.Get(), outside) << "outer handle is kept";
  EXPECT_EQ(own->buddy.Get(), label) << "the original is untouched";
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPosition) {
  SceneObject* a = SceneObject::Create("a");
  a->Node().anchoredPosition = {100, 0};
  a->Node().localScale = {2, 2};
  SceneObject* item = SceneObject::Create("item");
  item->Node().anchoredPosition = {30, 40};
  const Vec2 before = item->Node().WorldPosition();
  // The second argument asks to keep the world placement, so the item's local values must change
  // to make up for the new parent's offset and scale.
  item->SetParent(a, true);
  EXPECT_EQ(item->Parent(), a);
  const Vec2 after = item->Node().WorldPosition();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  // Under a parent scaled by 2, the item's local scale has to become 0.5 for the product to stay
  // 1.
  EXPECT_NEAR(item->Node().LossyScale().x, 1.0f, 1e-6);
  // The item is now a child of this object, so the call would close a cycle in the tree.
  EXPECT_THROW(a->SetParent(item), std::logic_error);
}

namespace {

class Shape : public ComponentOf<Shape> {};
class Circle : public ComponentOf<Circle, Shape> {};
class Clickable {
public:
  virtual ~Clickable() = default;
};
// Clickable is a second base outside the component tree, so a lookup for it cannot be answered
// from the component bases alone.
class Knob : public ComponentOf<Knob, Circle>, public Clickable {};

}  // namespace

// Lookups remember per concrete type whether it is a T; asked again and again, in any order, they
// must keep giving what dynamic_cast gives, including for an interface that is not a component.
TEST_F(SceneTest, ComponentLookupsAgreeWithTheClassTree) {
  SceneObject* object = SceneObject::Create("object");
  Knob* knob = object->AddComponent<Knob>();
  SceneObject* plain = SceneObject::Create("plain");
  Shape* shape = plain->AddComponent<Shape>();
  // The second round repeats each question once all the answers, including the negative ones,
  // could have been remembered.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(object->GetComponent<Knob>(), knob);
    EXPECT_EQ(object->GetComponent<Circle>(), knob);
    EXPECT_EQ(object->GetComponent<Shape>(), knob);
    // The Clickable part of a Knob lies at another address than the Knob, so the lookup has to
    // return an adjusted pointer.
    EXPECT_EQ(object->GetComponent<Clickable>(), static_cast<Clickable*>(knob));
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Shape>(), shape);
    EXPECT_EQ(plain->GetComponent<Circle>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(plain->GetComponents<Shape>().size(), 1u);
    EXPECT_TRUE(object->GetComponents<Recorder>().empty());
  }
}
