/*
 * Checks how GameEventManager stores handlers, checks payloads and delivers events. A fixture test
 * begins with a bus, a listening component and a scene that has not yet run a frame, so it can
 * register handlers while the bus is still starting up. The first frame is the turning point:
 * before it a valid event waits in a queue, after it SendEvent calls the handlers before
 * returning. Handlers write what they hear into vectors, which the assertions compare along with
 * the captured log. The later tests change the handler list from inside a dispatch, destroy a
 * listener, or use the bus before its Awake.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestLog.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "services/GameEventManager.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;
using Tovrek::Tessary::BundleInfo;
using Tovrek::Tessary::GameEventManager;
using Tovrek::Tessary::PackInfo;
using EventData = GameEventManager::EventData;
using Handler = GameEventManager::EventHandler;

namespace {

// Stands in for the screens: records what it hears.
class Listener : public Engine::ComponentOf<Listener> {
public:
  std::vector<std::string> heard;
  // Lines up with heard index by index as long as OnEvent is the bound method, since OnOther adds
  // an id but no payload.
  std::vector<EventData> payloads;
  void OnEvent(const std::string& id, const EventData& data) {
    heard.push_back(id);
    payloads.push_back(data);
  }
  // The prefix lets one listener be bound twice under the same id and still show which method ran,
  // and in what order.
  void OnOther(const std::string& id, const EventData&) { heard.push_back("other:" + id); }
};

// The catalogue's objects are never looked into by the bus; their addresses are enough here.
alignas(16) unsigned char packStorage[2][16];
alignas(16) unsigned char bundleStorage[16];
// Valid for i of 0 and 1, which give two different addresses. The pointers may be compared and
// passed along but never dereferenced, as no PackInfo lives there.
PackInfo* Pack(int i) { return reinterpret_cast<PackInfo*>(packStorage[i]); }
BundleInfo* Bundle() { return reinterpret_cast<BundleInfo*>(bundleStorage); }

// The order of the members matters: log is declared before scene, so it is destroyed after it and
// still exists while the scene is torn down.
class EventManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Time is shared between tests, so it is reset before the objects of this test are created.
    Engine::Time::Reset();
    bus = SceneObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    listener = SceneObject::Create("screen")->AddComponent<Listener>();
  }
  // Binds the fixture's listener, so each call for the same id adds a further registration rather
  // than replacing the earlier one.
  void Register(const char* id) { bus->RegisterEventHandler(id, Handler::Bind(listener, &Listener::OnEvent)); }
  // The first call ends the start-up phase of the bus. Later calls just run one more frame of 16
  // milliseconds.
  void StartFrames() { scene.RunFrame(0.016f); }

  TestLog log;
  Engine::Scene scene;
  GameEventManager* bus = nullptr;
  Listener* listener = nullptr;
};

}  // namespace

TEST_F(EventManagerTest, RunningBusDispatchesAtOnceWithThePayload) {
  Register(GameEventManager::PackSelectedEventId);
  Register(GameEventManager::ActiveLevelCompletedEventId);
  StartFrames();
  bus->SendEvent(GameEventManager::PackSelectedEventId, {Pack(1)});
  // Has to be an ASSERT: if nothing was heard, the next line would index an empty payload vector.
  ASSERT_EQ(listener->heard, std::vector<std::string>{"PackSelected"}) << "before SendEvent returns";
  // any_cast needs the exact stored type, so this also shows that the item still holds a PackInfo*
  // and not some other pointer type.
  EXPECT_EQ(std::any_cast<PackInfo*>(listener->payloads[0][0]), Pack(1));
  bus->SendEvent(GameEventManager::ActiveLevelCompletedEventId, {});
  ASSERT_EQ(listener->heard.size(), 2u);
  EXPECT_TRUE(listener->payloads[1].empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(EventManagerTest, WrongPayloadsAreLoggedAndReachNoHandler) {
  Register(GameEventManager::PackSelectedEventId);
  // Without a handler the event would be dropped before its id is looked up in the type table.
  // Registering one lets the "Unknown" case get as far as the lookup and its error.
  bus->RegisterEventHandler("Unknown", Handler::Bind(listener, &Listener::OnEvent));
  StartFrames();
  const struct {
    const char* name;
    const char* id;
    EventData data;
    // A part of the expected log line. Count also matches partial text, so some cases leave out
    // the tag or the id.
    const char* error;
  } cases[] = {
      {"a bundle for a pack",
       "PackSelected",
       {Bundle()},
       "[EventManager] Mismatched data type for event, eventId: PackSelected"},
      {"a pack by value type", "PackSelected", {std::any(42)}, "Mismatched data type for event, eventId: PackSelected"},
      {"an empty item", "PackSelected", {std::any()}, "Mismatched data type for event, eventId: PackSelected"},
      {"no data",
       "PackSelected",
       {},
       "[EventManager] Number of data items does not match number of types the event is expecting, eventId: "
       "PackSelected"},
      {"two packs", "PackSelected", {Pack(0), Pack(1)}, "Number of data items does not match"},
      {"unknown id",
       "Unknown",
       {},
       "[EventManager] Event Id does not exists in the data types dictionary, eventId: Unknown"},
  };
  for (const auto& c : cases) {
    // Several cases share a message, so the test looks for one more match instead of a fixed
    // total. "two packs" starts at 1, because the line from "no data" contains the same text, and
    // must end at 2.
    const int before = log.Count(LogLevel::Error, c.error);
    bus->SendEvent(c.id, c.data);
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), before + 1) << c.name;
  }
  // The listener is bound to both ids used above, so an empty record covers the six cases
  // together.
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(EventManagerTest, EventsWithoutAnyHandlerAreDroppedSilently) {
  bus->SendEvent(GameEventManager::LevelStartedEventId, {});  // during start-up
  StartFrames();
  bus->SendEvent(GameEventManager::LevelStartedEventId, {});
  // The id is missing from the type table, yet no error is expected: the search for handlers comes
  // before the payload check.
  bus->SendEvent("NotEvenAnId", {std::any(1)});
  // Stricter than counting errors, since a line of another level would fail here too.
  EXPECT_TRUE(log.lines.empty());
  Register(GameEventManager::LevelStartedEventId);
  // Runs a frame with the handler in place, which would deliver the first event if the bus had
  // kept it.
  StartFrames();
  EXPECT_TRUE(listener->heard.empty()) << "the dropped start-up event was not held back";
}

TEST_F(EventManagerTest, StartUpEventsWaitForTheFirstFrameInSendingOrder) {
  Register(GameEventManager::BundleSelectedEventId);
  bus->SendEvent(GameEventManager::BundleSelectedEventId, {Bundle()});
  bus->SendEvent(GameEventManager::BundleSelectedEventId, {Bundle()});
  // A PackInfo* does not fit an event that expects a BundleInfo*. It is turned away at the send,
  // which is why the queue below holds 2 events and not 3.
  bus->SendEvent(GameEventManager::BundleSelectedEventId, {Pack(0)});  // checked now, never queued
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_EQ(bus->EarlyEvents().size(), 2u);
  // A handler registered later in start-up hears the held-back events too.
  auto* late = SceneObject::Create("topBar")->AddComponent<Listener>();
  bus->RegisterEventHandler(GameEventManager::BundleSelectedEventId, Handler::Bind(late, &Listener::OnEvent));
  // Handlers are looked up when the queue is emptied, not when the event was sent, so late
  // receives both events although it registered after them.
  StartFrames();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"BundleSelected", "BundleSelected"}));
  EXPECT_EQ(late->heard.size(), 2u);
  EXPECT_TRUE(bus->EarlyEvents().empty());
  // A second frame would deliver the events again if the queue had not been cleared by the first.
  StartFrames();
  EXPECT_EQ(listener->heard.size(), 2u) << "delivered once";
}

TEST_F(EventManagerTest, HandlersAreEqualWhenTheyBindTheSameObjectAndMethod) {
  auto* other = SceneObject::Create("other")->AddComponent<Listener>();
  const char* id = GameEventManager::LevelStartedEventId;
  // The four registrations run in this order. The listener therefore records OnEvent, OnOther and
  // OnEvent again, while the third call goes to the other object.
  bus->RegisterEventHandler(id, Handler::Bind(listener, &Listener::OnEvent));
  bus->RegisterEventHandler(id, Handler::Bind(listener, &Listener::OnOther));
  bus->RegisterEventHandler(id, Handler::Bind(other, &Listener::OnEvent));
  bus->RegisterEventHandler(id, Handler::Bind(listener, &Listener::OnEvent));  // twice runs twice
  StartFrames();
  bus->SendEvent(id, {});
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"LevelStarted", "other:LevelStarted", "LevelStarted"}));
  EXPECT_EQ(other->heard.size(), 1u);

  listener->heard.clear();
  other->heard.clear();
  // Which duplicate goes can be seen from the order left behind. Removing the first leaves OnOther
  // before OnEvent, whereas removing the last would give "LevelStarted" before
  // "other:LevelStarted".
  bus->UnRegisterEventHandler(id, Handler::Bind(listener, &Listener::OnEvent));  // the first only
  // The object matches one registration and the method matches another, but no entry has both.
  // Equality needs the pair, so nothing is removed.
  bus->UnRegisterEventHandler(id, Handler::Bind(other, &Listener::OnOther));     // not registered
  bus->UnRegisterEventHandler("NeverRegistered", Handler::Bind(other, &Listener::OnOther));
  bus->SendEvent(id, {});
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"other:LevelStarted", "LevelStarted"}));
  EXPECT_EQ(other->heard.size(), 1u);
}

namespace {
// A handler that works on the bus while the bus is calling it. The three pointers must be set
// before the event is sent, as OnLevelStarted uses them without a check.
class Chain : public Engine::ComponentOf<Chain> {
public:
  GameEventManager* bus = nullptr;
  Listener* late = nullptr;
  std::vector<std::string>* order = nullptr;
  void OnLevelStarted(const std::string&, const EventData&) {
    order->push_back("chain:LevelStarted");
    // Adds to the list of the very event being dispatched, so the bus has to cope with that list
    // growing, and perhaps moving in memory, during the walk.
    bus->RegisterEventHandler(GameEventManager::LevelStartedEventId, Handler::Bind(late, &Listener::OnEvent));
    // Runs OnCompleted before it returns, which puts its entry between the two lines recorded by
    // this method. A queued send would place it last.
    bus->SendEvent(GameEventManager::ActiveLevelCompletedEventId, {});
    order->push_back("chain:after nested send");
  }
  void OnCompleted(const std::string&, const EventData&) { order->push_back("chain:ActiveLevelCompleted"); }
};
}  // namespace

TEST_F(EventManagerTest, DispatchIsSynchronousAndSeesHandlersAddedDuringIt) {
  std::vector<std::string> order;
  auto* chain = SceneObject::Create("chain")->AddComponent<Chain>();
  chain->bus = bus;
  chain->late = listener;
  chain->order = &order;
  bus->RegisterEventHandler(GameEventManager::LevelStartedEventId, Handler::Bind(chain, &Chain::OnLevelStarted));
  bus->RegisterEventHandler(GameEventManager::ActiveLevelCompletedEventId, Handler::Bind(chain, &Chain::OnCompleted));
  StartFrames();
  bus->SendEvent(GameEventManager::LevelStartedEventId, {});
  EXPECT_EQ(order,
            (std::vector<std::string>{"chain:LevelStarted", "chain:ActiveLevelCompleted", "chain:after nested send"}));
  // A dispatch that walked a copy of the list made at its start would leave this record empty.
  EXPECT_EQ(listener->heard, std::vector<std::string>{"LevelStarted"})
      << "registered during the dispatch, called in it";
}

namespace {
// A screen that may unregister a handler (its own or another's) while it hears the event.
class Leaver : public Engine::ComponentOf<Leaver> {
public:
  std::string name;
  std::vector<std::string>* order = nullptr;
  // Runs at most once per assignment. It is empty for the handlers that merely listen.
  std::function<void()> whenHeard;
  void OnEvent(const std::string&, const EventData&) {
    order->push_back(name);
    // The callback is moved into a local and the member cleared before the call, so the second
    // delivery of the same test case finds nothing to run and shows the list as the first one left
    // it.
    if (auto run = std::exchange(whenHeard, nullptr)) {
      run();
    }
  }
};
}  // namespace

TEST_F(EventManagerTest, UnregisteringDuringADispatchSkipsNoOtherHandler) {
  const char* id = GameEventManager::LevelStartedEventId;
  using Order = std::vector<std::string>;
  // The risk is a position that goes stale. When "b" at index 1 removes "a", "c" slides from 2 to
  // 1, and a walk that simply moved on to index 2 would miss it. A handler removed before its turn
  // is not called, so "a" removing "c" gives a, b. One that leaves and registers again moves to
  // the end, b, c, a, but does not hear the current event a second time.
  const struct {
    const char* name;
    int who;   // the handler that acts when it hears the event
    int whom;  // the handler it unregisters
    bool rejoins;
    // What is heard during the delivery in which the list changes, followed by what the next
    // delivery hears.
    Order first;
    Order second;
  } cases[] = {
      {"the first leaves", 0, 0, false, {"a", "b", "c"}, {"b", "c"}},
      {"the second leaves", 1, 1, false, {"a", "b", "c"}, {"a", "c"}},
      {"the last leaves", 2, 2, false, {"a", "b", "c"}, {"a", "b"}},
      {"the second removes the first", 1, 0, false, {"a", "b", "c"}, {"b", "c"}},
      {"the last removes the first", 2, 0, false, {"a", "b", "c"}, {"b", "c"}},
      {"the first removes the last before its turn", 0, 2, false, {"a", "b"}, {"a", "b"}},
      {"the first leaves and registers again", 0, 0, true, {"a", "b", "c"}, {"b", "c", "a"}},
  };
  StartFrames();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Order order;
    Leaver* leavers[3] = {};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      leavers[i] = SceneObject::Create(names[i])->AddComponent<Leaver>();
      leavers[i]->name = names[i];
      leavers[i]->order = &order;
      bus->RegisterEventHandler(id, Handler::Bind(leavers[i], &Leaver::OnEvent));
    }
    Leaver* whom = leavers[c.whom];
    const bool rejoins = c.rejoins;
    // A local copy lets the lambda capture the bus pointer by value; naming the member inside it
    // would capture the fixture's this pointer.
    GameEventManager* events = bus;
    leavers[c.who]->whenHeard = [events, id, whom, rejoins] {
      events->UnRegisterEventHandler(id, Handler::Bind(whom, &Leaver::OnEvent));
      if (rejoins) {
        events->RegisterEventHandler(id, Handler::Bind(whom, &Leaver::OnEvent));
      }
    };
    bus->SendEvent(id, {});
    EXPECT_EQ(order, c.first);
    order.clear();
    bus->SendEvent(id, {});
    EXPECT_EQ(order, c.second) << "the next delivery";
    // The bus is shared by the cases and the leavers stay in the scene. Left registered, they
    // would also answer in the next case and write through a pointer to an order vector that no
    // longer exists. Unregistering one that has already left does nothing.
    for (Leaver* leaver : leavers) {
      bus->UnRegisterEventHandler(id, Handler::Bind(leaver, &Leaver::OnEvent));
    }
  }
}

TEST_F(EventManagerTest, HandlerOfADestroyedComponentIsSkipped) {
  Register(GameEventManager::LevelStartedEventId);
  auto* survivor = SceneObject::Create("survivor")->AddComponent<Listener>();
  bus->RegisterEventHandler(GameEventManager::LevelStartedEventId, Handler::Bind(survivor, &Listener::OnEvent));
  StartFrames();
  // The handler is deliberately left registered, so the bus itself must notice that its target is
  // gone.
  SceneObject::Destroy(listener->Owner());
  // Lets the destruction run its course. From here on the listener pointer must not be used, and
  // the test reads the survivor alone.
  StartFrames();
  bus->SendEvent(GameEventManager::LevelStartedEventId, {});
  EXPECT_EQ(survivor->heard.size(), 1u);
}

TEST(GameEventManager, TypeTableIsOneMapWithTheFourEvents) {
  Engine::Scene scene;
  auto* bus = SceneObject::Create("bus")->AddComponent<GameEventManager>();
  const auto& table = bus->GetEventDataTypes();
  // Equal addresses mean the getter returns a reference to one table and does not build a new one
  // for each call.
  EXPECT_EQ(&table, &bus->GetEventDataTypes());
  ASSERT_EQ(table.size(), 4u);
  // The entries are pointer types. A payload must hold a BundleInfo* itself; a BundleInfo stored
  // by value would have a different type_index.
  EXPECT_EQ(table.at("BundleSelected"), std::vector<std::type_index>{typeid(BundleInfo*)});
  EXPECT_EQ(table.at("PackSelected"), std::vector<std::type_index>{typeid(PackInfo*)});
  EXPECT_TRUE(table.at("ActiveLevelCompleted").empty());
  EXPECT_TRUE(table.at("LevelStarted").empty());
  EXPECT_EQ(GameEventManager::Instance(), bus);
}

TEST(GameEventManager, HandlersRegisteredBeforeTheBusWakesAreKept) {
  TestLog log;
  Engine::Scene scene;
  Listener* listener = nullptr;
  {
    // Awake calls are held back until this object goes out of scope, so the code in the block
    // meets a bus that has not woken.
    Engine::Scene::Build build;
    SceneObject::Create("bus")->AddComponent<GameEventManager>();
    listener = SceneObject::Create("topBar")->AddComponent<Listener>();
    // Found through the scene before its own Awake, as any manager may be.
    GameEventManager::Instance()->RegisterEventHandler(GameEventManager::BundleSelectedEventId,
                                                       Handler::Bind(listener, &Listener::OnEvent));
    // The bus must queue this event although its Awake is still to come. An Awake that reset the
    // handlers or the queue would lose it, and the listener would hear nothing in the first frame.
    GameEventManager::Instance()->SendEvent(GameEventManager::BundleSelectedEventId, {Bundle()});
  }
  scene.RunFrame(0.016f);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"BundleSelected"});
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}
