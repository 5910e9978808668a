/*
 * Checks how an object pool hands out, takes back and forgets clones of a template. The fixture
 * builds a board, a pool container and an inactive tile template in a scene, and gathers logged
 * warnings so that tests can count them. The tests take clones with GetObject, give them back
 * singly, by parent or all at once, then look at the parent, the active state and the instantiated
 * flag. Two pool behaviours are covered: one switches free clones off, the other leaves them
 * active and fades them out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/ObjectPool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The callback captures this and writes to warnings, so TearDown has to unsubscribe with the
    // same token before the fixture goes away.
    token = Log::Subscribe([this](LogLevel level, const std::string& message, const std::string&) {
      if (level == LogLevel::Warning) {
        warnings.push_back(message);
      }
    });
    board = SceneObject::Create("board");
    // Board and container sit at different offsets, so a clone that kept its old world position
    // would show up as wrong once it changes parent.
    board->Node().anchoredPosition = {300, 400};
    container = ObjectPool::CreatePoolContainer(board, "pool_container");
    container->Node().anchoredPosition = {-120, 75};
    // Templates are inactive prototypes.
    prefab = SceneObject::Create("tile");
    prefab->AddComponent<Image>();
    prefab->SetActive(false);
  }
  void TearDown() override {
    Log::Unsubscribe(token);
    Log::SetEcho(true);
  }

  Scene scene;
  SceneObject* board = nullptr;
  SceneObject* container = nullptr;
  SceneObject* prefab = nullptr;
  std::vector<std::string> warnings;
  int token = 0;
};

}  // namespace

TEST_F(ObjectPoolTest, ReusesTheEarliestMadeFreeClone) {
  ObjectPool pool(prefab, 0, container, ObjectPool::PoolBehaviour::SceneObject);
  EXPECT_TRUE(pool.PoolObjects().empty());
  bool instantiated = false;
  SceneObject* first = pool.GetObject(board, instantiated);
  EXPECT_TRUE(instantiated) << "an empty pool makes its first clone on demand";
  SceneObject* second = pool.GetObject(board, instantiated);
  EXPECT_TRUE(instantiated);
  SceneObject* third = pool.GetObject(board, instantiated);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  // Returned last-then-first: reuse still follows creation order, not return order.
  ObjectPool::ReturnObjectToPool(third);
  // first and third are now free while second is still out.
  ObjectPool::ReturnObjectToPool(first);
  EXPECT_EQ(pool.GetObject(instantiated), first);
  EXPECT_FALSE(instantiated);
  EXPECT_EQ(pool.GetObject(instantiated), third);
  EXPECT_FALSE(instantiated);
  // All three clones are out again, so this call has to make a fourth, hence the count of 4 below.
  EXPECT_NE(pool.GetObject(instantiated), nullptr);
  EXPECT_TRUE(instantiated);
  EXPECT_EQ(pool.PoolObjects().size(), 4u);
}

TEST_F(ObjectPoolTest, ReturningTwiceFreesTheCloneOnce) {
  ObjectPool pool(prefab, 1, container, ObjectPool::PoolBehaviour::SceneObject);
  SceneObject* clone = pool.GetObject(board);
  ObjectPool::ReturnObjectToPool(clone);
  ObjectPool::ReturnObjectToPool(clone);
  EXPECT_EQ(clone->Parent(), container);
  // Starts as true so that the false expected below proves the call writes the flag on reuse too.
  bool instantiated = true;
  EXPECT_EQ(pool.GetObject(board, instantiated), clone);
  EXPECT_FALSE(instantiated);
  SceneObject* next = pool.GetObject(board, instantiated);
  EXPECT_NE(next, clone) << "the twice-returned clone is handed out only once";
  EXPECT_TRUE(instantiated);
}

TEST_F(ObjectPoolTest, ACloneDestroyedWithItsParentIsNeverHandedOutAgain) {
  ObjectPool pool(prefab, 2, container, ObjectPool::PoolBehaviour::FadeGroup);
  SceneObject* holder = SceneObject::Create("holder", board);
  // This clone sits under holder and dies with it. The handle can still be asked afterwards and
  // reads null once the clone is freed, where a raw pointer would dangle.
  Handle<SceneObject> lostHandle(pool.GetObject(holder));
  SceneObject* kept = pool.GetObject(board);
  SceneObject::Destroy(holder);
  // Before the end of the frame the clone still exists but is marked; it must not come back.
  pool.ReturnAllObjectsToPool();
  bool instantiated = false;
  // Of the two clones made up front one is marked for destruction, so kept is the only one that
  // may come back, and no new one is needed.
  SceneObject* again = pool.GetObject(board, instantiated);
  EXPECT_EQ(again, kept);
  EXPECT_FALSE(instantiated);
  scene.FlushDestroyed();
  EXPECT_EQ(pool.PoolObjects().size(), 1u) << "only the kept clone is left";
  // kept is out again since the call above, so the pool has to make a new clone.
  SceneObject* fresh = pool.GetObject(board, instantiated);
  EXPECT_TRUE(instantiated);
  EXPECT_NE(fresh, kept);
  pool.ReturnAllObjectsToPool();  // must skip the freed clone
  EXPECT_EQ(fresh->Parent(), container);
  EXPECT_EQ(lostHandle.Get(), nullptr);
}

TEST_F(ObjectPoolTest, SceneObjectPoolsDeactivateFreeClones) {
  ObjectPool pool(prefab, 1, container, ObjectPool::PoolBehaviour::SceneObject);
  // A start size of 1 makes the clone in the constructor, so its free state can be read before any
  // GetObject call.
  SceneObject* free = pool.PoolObjects().front()->Owner();
  EXPECT_FALSE(free->ActiveSelf());
  SceneObject* clone = pool.GetObject(board);
  EXPECT_EQ(clone, free);
  EXPECT_TRUE(clone->ActiveInHierarchy());
  EXPECT_EQ(clone->GetComponent<PoolObject>()->fadeGroup.Get(), nullptr);
  pool.ReturnAllObjectsToPool();
  EXPECT_FALSE(clone->ActiveSelf());
  EXPECT_EQ(clone->Parent(), container);
}

TEST_F(ObjectPoolTest, FadeGroupPoolsKeepFreeClonesActiveButInvisible) {
  ObjectPool pool(prefab, 1, container, ObjectPool::PoolBehaviour::FadeGroup);
  SceneObject* free = pool.PoolObjects().front()->Owner();
  // SetUp gives the template only an Image, so the FadeGroup found here comes from the pool's
  // behaviour.
  auto* group = free->GetComponent<FadeGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(free->ActiveSelf());
  EXPECT_FALSE(free->ActiveInHierarchy()) << "the inactive container still hides it";
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksInput);
  SceneObject* clone = pool.GetObject(board);
  EXPECT_TRUE(clone->ActiveInHierarchy());
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksInput);
  ObjectPool::ReturnObjectToPool(clone);
  // The return hides the clone through alpha alone; its own active flag stays set, unlike in the
  // SceneObject behaviour.
  EXPECT_TRUE(clone->ActiveSelf());
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(ObjectPoolTest, AHandedOutCloneTakesItsNewParentsCoordinates) {
  ObjectPool pool(prefab, 1, container, ObjectPool::PoolBehaviour::FadeGroup);
  SceneObject* free = pool.PoolObjects().front()->Owner();
  // Set while the clone is still under the container. The numbers 50 and 60 must survive the move
  // and be read in the layer's space, so the world position changes with the parent.
  free->Node().anchoredPosition = {50, 60};
  SceneObject* layer = SceneObject::Create("layer", board);
  SceneObject* clone = pool.GetObject(layer);
  EXPECT_EQ(clone->Parent(), layer);
  EXPECT_EQ(clone->Node().anchoredPosition, (Vec2{50, 60}));
  EXPECT_EQ(clone->Node().WorldPosition(), layer->Node().TransformPoint({50, 60}));
}

TEST_F(ObjectPoolTest, TypedFormsGiveTheComponent) {
  ObjectPool pool(prefab, 0, container, ObjectPool::PoolBehaviour::FadeGroup);
  bool instantiated = false;
  Image* image = pool.GetObject<Image>(board, instantiated);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(instantiated);
  EXPECT_EQ(image->Owner()->Parent(), board);
  // The first clone is still out, so this makes a second one, found at index 1 because PoolObjects
  // lists clones in the order they were made.
  FadeGroup* group = pool.GetObject<FadeGroup>();
  ASSERT_EQ(pool.PoolObjects().size(), 2u);
  EXPECT_EQ(group, pool.PoolObjects()[1]->fadeGroup.Get());
}

TEST_F(ObjectPoolTest, ReturningAStrangerWarnsAndLeavesItAlone) {
  SceneObject* stranger = SceneObject::Create("stranger", board);
  ObjectPool::ReturnObjectToPool(stranger);
  // An ASSERT, because the next line reads warnings[0] and must not run on an empty list.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "[ObjectPool] ReturnToPool: The scene object stranger does not belong to any pool.");
  EXPECT_EQ(stranger->Parent(), board);
  EXPECT_TRUE(stranger->ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, ReturningChildrenVisitsEachOnceAcrossPools) {
  SceneObject* otherPrefab = SceneObject::Create("border");
  otherPrefab->SetActive(false);
  ObjectPool tiles(prefab, 0, container, ObjectPool::PoolBehaviour::FadeGroup);
  ObjectPool borders(otherPrefab, 0, container, ObjectPool::PoolBehaviour::SceneObject);
  SceneObject* layer = SceneObject::Create("layer", board);
  // Children of the two pools alternate under the layer. Each return moves a child to the
  // container and shrinks the layer's list, so a walk by rising index over the live list would
  // skip some.
  for (int i = 0; i < 3; ++i) {
    tiles.GetObject(layer);
    borders.GetObject(layer);
  }
  SceneObject* stranger = SceneObject::Create("label", layer);
  ObjectPool::ReturnChildObjectsToPool(layer);
  ASSERT_EQ(layer->ChildCount(), 1);
  EXPECT_EQ(layer->Child(0), stranger);
  // One warning for the label, which has no pool; a second would mean that it was visited twice.
  EXPECT_EQ(warnings.size(), 1u);
  // Both pools start empty, so the container holds just the 3 tiles and 3 borders that came back.
  EXPECT_EQ(container->ChildCount(), 6);
  for (PoolObject* object : borders.PoolObjects()) {
    EXPECT_TRUE(object->isInPool);
    EXPECT_FALSE(object->Owner()->ActiveSelf());
  }
}

TEST_F(ObjectPoolTest, ClonesOutlivingTheirPoolNoLongerPointAtIt) {
  SceneObject* clone = nullptr;
  {
    ObjectPool pool(prefab, 0, container, ObjectPool::PoolBehaviour::FadeGroup);
    clone = pool.GetObject(board);
  }
  // The pool ended with the inner scope while its clone lives on under the board. The return must
  // then act as for a stranger: one warning and no change of parent.
  ObjectPool::ReturnObjectToPool(clone);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(clone->Parent(), board);
}
