// The promises the whole game leans on and that only show when things go wrong at the worst
// moment: a stale handle meeting a reused slot, the tree changing under the update walk, destroy
// hooks that destroy more, hand-written copies inside a clone, and routines whose owner goes away.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

using namespace Tovrek::Engine;

namespace {

std::vector<std::string> journal;

// Writes its hooks into the journal; a test gives it something to do in its next Update (once)
// or in OnDestroy.
class Actor : public ComponentOf<Actor> {
public:
  std::string tag;
  std::function<void(Actor&)> onUpdate;
  std::function<void(Actor&)> onDestroy;

  void Awake() override { journal.push_back(tag + ".Awake"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override {
    journal.push_back(tag + ".Update");
    if (onUpdate) {
      const auto once = std::exchange(onUpdate, nullptr);
      once(*this);
    }
  }
  void OnDestroy() override {
    journal.push_back(tag + ".OnDestroy");
    if (onDestroy) {
      onDestroy(*this);
    }
  }
};

// Named before it wakes, so that its Awake is journaled under its name.
Actor* AddActor(SceneObject* object, const std::string& tag) {
  Scene::Build build;
  auto* actor = object->AddComponent<Actor>();
  actor->tag = tag;
  return actor;
}

class Filler : public ComponentOf<Filler> {};

class CorePromisesTest : public ::testing::Test {
protected:
  void SetUp() override {
    journal.clear();
    Time::Reset();
  }
  Scene scene;
};

}  // namespace

TEST_F(CorePromisesTest, AStaleHandleReadsAsNoneWhenANewObjectTakesItsSlot) {
  SceneObject* old = SceneObject::Create("old");
  Actor* oldActor = AddActor(old, "old");
  const std::uint32_t objectSlot = old->ObjectSlot();
  const std::uint32_t actorSlot = oldActor->ObjectSlot();
  Handle<SceneObject> staleObject(old);
  Handle<Actor> staleActor(oldActor);
  SceneObject::Destroy(old);
  scene.FlushDestroyed();

  // Freed slots are handed out again; make objects until both old slots are taken again, so that
  // the stale handles really meet a live object in their slot.
  std::vector<SceneObject*> fresh;
  bool objectSlotTaken = false;
  bool actorSlotTaken = false;
  for (int i = 0; i < 64 && !(objectSlotTaken && actorSlotTaken); ++i) {
    SceneObject* object = SceneObject::Create("fresh");
    Actor* actor = AddActor(object, "fresh");
    fresh.push_back(object);
    for (const Object* taken : {static_cast<const Object*>(object), static_cast<const Object*>(&object->Node()),
                                static_cast<const Object*>(actor)}) {
      objectSlotTaken = objectSlotTaken || taken->ObjectSlot() == objectSlot;
      actorSlotTaken = actorSlotTaken || taken->ObjectSlot() == actorSlot;
    }
  }
  ASSERT_TRUE(objectSlotTaken && actorSlotTaken) << "the fixture needs the freed slots in use again";

  EXPECT_EQ(staleObject.Get(), nullptr);
  EXPECT_EQ(staleActor.Get(), nullptr);
  EXPECT_FALSE(staleObject);
  EXPECT_FALSE(staleActor);
  EXPECT_THROW((void)staleActor->tag, std::logic_error);
  EXPECT_FALSE(staleObject == fresh.back());
  for (SceneObject* object : fresh) {
    EXPECT_EQ(Handle<SceneObject>(object).Get(), object) << "a new handle to the new object reads it";
  }
}

namespace {

struct WalkCase {
  const char* name;
  // Builds the objects of the case; `first` updates before `later` in the walk.
  std::function<void(Actor& first, Actor& later)> arrange;
  std::vector<std::string> firstFrame;
  std::vector<std::string> secondFrame;
};

}  // namespace

// The update walk goes over what existed when it began and skips what is marked: whatever an
// Update adds waits for the next frame, whatever it removes gets no more calls and goes at the end.
TEST_F(CorePromisesTest, ComponentsAddedOrRemovedDuringTheUpdateWalk) {
  const std::vector<WalkCase> cases{
      {"a component added to a new object starts on the next frame",
       [](Actor& first, Actor&) { first.onUpdate = [](Actor&) { AddActor(SceneObject::Create("added"), "added"); }; },
       {"first.Update", "added.Awake", "later.Update"},
       {"added.Start", "first.Update", "later.Update", "added.Update"}},
      {"a component added to the updating object itself starts on the next frame",
       [](Actor& first, Actor&) {
         first.onUpdate = [](Actor& self) {
           AddActor(self.Owner(), "own");
           for (int i = 0; i < 8; ++i) {  // enough to move the object's component list in memory
             self.Owner()->AddComponent<Filler>();
           }
         };
       },
       {"first.Update", "own.Awake", "later.Update"},
       {"own.Start", "first.Update", "own.Update", "later.Update"}},
      {"a component removed ahead of the walk gets no update and goes at the end",
       [](Actor& first, Actor& later) {
         first.onUpdate = [&later](Actor&) { later.Owner()->DestroyComponent(&later); };
       },
       {"first.Update", "later.OnDestroy"},
       {"first.Update"}},
      {"a component removed behind the walk had its update and goes at the end",
       [](Actor& first, Actor& later) {
         later.onUpdate = [&first](Actor&) { first.Owner()->DestroyComponent(&first); };
       },
       {"first.Update", "later.Update", "first.OnDestroy"},
       {"later.Update"}},
      {"an object destroyed by its own update takes its children out of the walk",
       [](Actor& first, Actor& later) {
         later.Owner()->SetParent(first.Owner(), false);
         first.onUpdate = [](Actor& self) { SceneObject::Destroy(self.Owner()); };
       },
       {"first.Update", "first.OnDestroy", "later.OnDestroy"},
       {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* first = AddActor(SceneObject::Create("first"), "first");
    Actor* later = AddActor(SceneObject::Create("later"), "later");
    scene.RunFrame(0.016f);  // both started
    c.arrange(*first, *later);
    journal.clear();
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, c.firstFrame);
    journal.clear();
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, c.secondFrame);
    for (int i = scene.Root().ChildCount() - 1; i >= 0; --i) {
      SceneObject::Destroy(scene.Root().Child(i));
    }
    scene.FlushDestroyed();
  }
}

namespace {

// Each link's OnDestroy destroys the next one, one flush round per link.
void Chain(SceneObject* head, int length, std::vector<Handle<SceneObject>>& links) {
  SceneObject* previous = head;
  links.emplace_back(head);
  for (int i = 1; i < length; ++i) {
    SceneObject* next = SceneObject::Create("link" + std::to_string(i));
    links.emplace_back(next);
    Actor* actor = AddActor(previous, "link");
    Handle<SceneObject> target(next);
    actor->onDestroy = [target](Actor&) { SceneObject::Destroy(target.Get()); };
    previous = next;
  }
}

bool endless = true;

// Makes its own successor and destroys it: a chain that never ends.
void Endless(Actor& actor) {
  if (!endless) {
    return;
  }
  SceneObject* successor = SceneObject::Create("successor", actor.Owner()->Parent());
  AddActor(successor, "successor")->onDestroy = Endless;
  SceneObject::Destroy(successor);
}

}  // namespace

TEST_F(CorePromisesTest, ALongDestroyChainEndsWithinTheFrame) {
  SceneObject* head = SceneObject::Create("link0");
  std::vector<Handle<SceneObject>> links;
  Chain(head, 40, links);
  SceneObject::Destroy(head);
  scene.RunFrame(0.016f);
  std::vector<std::size_t> outlived;
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (links[i]) {
      outlived.push_back(i);
    }
  }
  EXPECT_EQ(outlived, std::vector<std::size_t>{}) << "links outlived the frame they were destroyed in";
  EXPECT_EQ(scene.Root().ChildCount(), 0);
}

TEST_F(CorePromisesTest, ADestroyChainThatNeverEndsFailsLoudly) {
  endless = true;
  SceneObject* first = SceneObject::Create("first");
  AddActor(first, "first")->onDestroy = Endless;
  SceneObject::Destroy(first);
  EXPECT_THROW(scene.FlushDestroyed(), std::logic_error);
  endless = false;  // the last successor may go now
  scene.FlushDestroyed();
  EXPECT_EQ(scene.Root().ChildCount(), 0);
}

namespace {

// How a component's copy fills its handles: a hand-written copy often assigns them in its body.
// (Copies made in the member list are covered with the rest of cloning in SceneTest.)
enum class CopyStyle { AssignedInTheBody, AssignedThroughATemporary };

class Linked : public ComponentOf<Linked> {
public:
  Linked() = default;
  Linked(const Linked& other) : ComponentOf<Linked>(other), style(other.style) {
    switch (style) {
      case CopyStyle::AssignedInTheBody:
        inner = other.inner;
        outer = other.outer;
        break;
      case CopyStyle::AssignedThroughATemporary: {
        Handle<SceneObject> copy(other.inner);  // a copy that is gone once the body ends
        inner = copy;
        outer = other.outer;
        break;
      }
    }
  }
  CopyStyle style = CopyStyle::AssignedInTheBody;
  Handle<SceneObject> inner;
  Handle<SceneObject> outer;
};

}  // namespace

TEST_F(CorePromisesTest, HandlesSetInsideACloneByAnyCopyPointIntoTheClone) {
  const std::vector<std::pair<const char*, CopyStyle>> styles{
      {"assigned in the copy's body", CopyStyle::AssignedInTheBody},
      {"assigned through a short-lived copy", CopyStyle::AssignedThroughATemporary},
  };
  SceneObject* outside = SceneObject::Create("outside");
  for (const auto& [name, style] : styles) {
    SCOPED_TRACE(name);
    SceneObject* prototype = SceneObject::Create("item");
    SceneObject* label = SceneObject::Create("label", prototype);
    auto* linked = prototype->AddComponent<Linked>();
    linked->style = style;
    linked->inner = label;
    linked->outer = outside;

    SceneObject* clone = SceneObject::Instantiate(*prototype, nullptr);
    ASSERT_EQ(clone->ChildCount(), 1);
    const auto* copy = clone->GetComponent<Linked>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inner.Get(), clone->Child(0)) << "the clone's field points at the clone's own child";
    EXPECT_EQ(copy->outer.Get(), outside) << "a handle out of the template is kept";
    EXPECT_EQ(linked->inner.Get(), label) << "the template is untouched";
  }
}

namespace {

class Host : public ComponentOf<Host> {};

// Counts live routine frames: a local of a routine dies with the routine's coroutine frame.
struct Alive {
  explicit Alive(int& count_) : count(count_) { ++count; }
  ~Alive() { --count; }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  int& count;
};

FrameRoutine Inner(int& alive, std::vector<std::string>& log, std::function<void()> midway) {
  Alive guard(alive);
  co_await NextFrame{};
  if (midway) {
    midway();
  }
  co_await NextFrame{};
  log.push_back("inner went on");
}

FrameRoutine Outer(int& alive, std::vector<std::string>& log, std::function<void()> midway) {
  Alive guard(alive);
  co_await Inner(alive, log, std::move(midway));
  log.push_back("outer went on");
  co_await NextFrame{};
}

struct OwnerCase {
  const char* name;
  // What happens to the owner between the first and second frame (outside), or the function the
  // routine itself calls midway (inside).
  std::function<void(Host& host, SceneObject& parent)> fromOutside;
  std::function<void(Host& host, SceneObject& parent)> fromInside;
};

}  // namespace

// A routine ends with its owner however the owner goes: nothing of it runs again and its frames
// (nested ones included) are freed, so no local of it outlives the component it reads.
TEST_F(CorePromisesTest, ARoutineEndsWhenItsOwnerIsDestroyedMidway) {
  const auto destroyComponent = [](Host& host, SceneObject&) { host.Owner()->DestroyComponent(&host); };
  const auto destroyObject = [](Host& host, SceneObject&) { SceneObject::Destroy(host.Owner()); };
  const auto destroyParent = [](Host&, SceneObject& parent) { SceneObject::Destroy(&parent); };
  const std::vector<OwnerCase> cases{
      {"the owner component is destroyed between frames", destroyComponent, nullptr},
      {"the owner's object is destroyed between frames", destroyObject, nullptr},
      {"the owner's parent is destroyed between frames", destroyParent, nullptr},
      {"the routine destroys its own component", nullptr, destroyComponent},
      {"the routine destroys its own object", nullptr, destroyObject},
      {"the routine destroys its owner's parent", nullptr, destroyParent},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* object = SceneObject::Create("host", parent);
    Host* host = object->AddComponent<Host>();
    Handle<Host> hostHandle(host);
    Handle<SceneObject> parentHandle(parent);
    int alive = 0;
    std::vector<std::string> log;
    std::function<void()> midway;
    if (c.fromInside) {
      midway = [&c, host, parent] { c.fromInside(*host, *parent); };
    }
    ASSERT_NE(host->StartRoutine(Outer(alive, log, midway)), 0u);
    EXPECT_EQ(alive, 2) << "both routines are waiting";
    scene.RunFrame(0.016f);
    if (c.fromOutside) {
      c.fromOutside(*host, *parent);
    }
    scene.RunFrame(0.016f);
    EXPECT_FALSE(hostHandle) << "the owner is gone";
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
    EXPECT_EQ(alive, 0) << "every frame of the routine is freed";
    if (c.fromInside) {
      EXPECT_TRUE(log.empty()) << "a routine that destroyed its owner never woke again";
    }
    // Destruction is deferred, so a routine may take its last step in the frame its owner was
    // destroyed in; never after.
    const auto steps = log;
    for (int i = 0; i < 3; ++i) {
      scene.RunFrame(0.016f);
    }
    EXPECT_EQ(log, steps) << "nothing of the routine ran after its owner went";
    SceneObject::Destroy(parentHandle.Get());
    scene.FlushDestroyed();
  }
}
