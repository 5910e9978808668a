#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Log.h"
#include "services/SingletonComponent.h"

namespace Tovrek {

// A small typed event bus. Events are named by text ids; each id has a fixed list of payload
// types (GetEventDataTypes) and every send is checked against it. Events sent during start-up,
// before the bus's first frame, are held back and delivered on that frame, so that components
// registering their handlers later in start-up still hear them. After that, handlers run at once,
// inside SendEvent.
template <class T>
class EventManager : public SingletonComponent<T> {
public:
  using EventData = std::vector<std::any>;
  using EventDataTypes = std::map<std::string, std::vector<std::type_index>>;

  // A handler bound to an object and one of its methods. Two handlers are equal when they bind
  // the same object and the same method. A handler whose object is a scene component or object
  // is skipped once that object is gone.
  class EventHandler {
  public:
    template <class Owner>
    static EventHandler Bind(Owner* owner, void (Owner::*method)(const std::string&, const EventData&)) {
      EventHandler handler;
      handler.object = owner;
      handler.ownerType = std::type_index(typeid(Owner));
      static_assert(sizeof(method) <= sizeof(handler.methodBytes));
      std::memcpy(handler.methodBytes.data(), &method, sizeof(method));
      if constexpr (std::is_base_of_v<Engine::Object, Owner>) {
        Engine::Handle<Owner> alive(owner);
        handler.call = [alive, method](const std::string& id, const EventData& data) {
          if (Owner* target = alive.Get()) {
            (target->*method)(id, data);
          }
        };
      } else {
        handler.call = [owner, method](const std::string& id, const EventData& data) { (owner->*method)(id, data); };
      }
      return handler;
    }
    // A free function: equal to another handler of the same function.
    static EventHandler Bind(void (*function)(const std::string&, const EventData&)) {
      EventHandler handler;
      handler.ownerType = std::type_index(typeid(void));
      std::memcpy(handler.methodBytes.data(), &function, sizeof(function));
      handler.call = function;
      return handler;
    }

    void operator()(const std::string& id, const EventData& data) const {
      if (call) {
        call(id, data);
      }
    }
    bool operator==(const EventHandler& other) const {
      return object == other.object && ownerType == other.ownerType && methodBytes == other.methodBytes;
    }

  private:
    EventHandler() : ownerType(typeid(void)) {}
    const void* object = nullptr;
    std::type_index ownerType;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};
    std::function<void(const std::string&, const EventData&)> call;
  };

  struct EarlyEvent {
    std::string eventId;
    EventData data;
  };

  // The payload types of every event id this bus knows.
  virtual const EventDataTypes& GetEventDataTypes() const {
    static const EventDataTypes none;
    return none;
  }

  void RegisterEventHandler(const std::string& eventId, EventHandler handler) {
    eventHandlers[eventId].push_back({nextSerial++, std::move(handler)});
  }

  void UnRegisterEventHandler(const std::string& eventId, const EventHandler& handler) {
    auto list = eventHandlers.find(eventId);
    if (list == eventHandlers.end()) {
      return;
    }
    for (auto it = list->second.begin(); it != list->second.end(); ++it) {
      if (it->handler == handler) {
        list->second.erase(it);
        return;
      }
    }
  }

  void SendEvent(const std::string& eventId, const EventData& data) {
    const auto list = eventHandlers.find(eventId);
    if (list == eventHandlers.end()) {
      return;  // nobody ever listened for it
    }
    if (!Check(eventId, data)) {
      return;
    }
    if (!updateLoopStarted) {
      earlyEvents.push_back({eventId, data});
      return;
    }
    // Handlers may register and unregister (themselves or others) while they run, so the walk
    // goes by registration serial, not by position: the next handler is always the first one
    // registered after the last one called. A handler removed before its turn is not called, one
    // registered during the dispatch is, and none is called twice or skipped when an earlier one
    // leaves the list. Each handler is copied before it runs, as registering may move the list.
    // A handler that leaves and registers again while it runs is a new registration, but it has
    // heard this event already; calling it again would repeat for ever.
    std::vector<Registration>& handlers = list->second;
    const std::uint64_t firstDuringDispatch = nextSerial;
    std::vector<EventHandler> called;
    std::uint64_t lastCalled = 0;
    while (true) {
      const auto next = std::upper_bound(handlers.begin(), handlers.end(), lastCalled,
                                         [](std::uint64_t serial, const Registration& r) { return serial < r.serial; });
      if (next == handlers.end()) {
        break;
      }
      lastCalled = next->serial;
      const EventHandler handler = next->handler;
      if (lastCalled >= firstDuringDispatch && std::find(called.begin(), called.end(), handler) != called.end()) {
        continue;
      }
      called.push_back(handler);
      handler(eventId, data);
    }
  }

  bool UpdateLoopStarted() const { return updateLoopStarted; }
  const std::vector<EarlyEvent>& EarlyEvents() const { return earlyEvents; }

  void Awake() override {
    SingletonComponent<T>::Awake();
    // Handlers and early events that arrived before this (through the scene search of Instance)
    // are kept: wiping them here would make the order in which components wake matter.
    LoadEventDataTypes();
  }

  void Update() override {
    if (updateLoopStarted) {
      return;
    }
    updateLoopStarted = true;
    std::vector<EarlyEvent> held = std::move(earlyEvents);
    earlyEvents.clear();
    for (const auto& event : held) {
      SendEvent(event.eventId, event.data);
    }
  }

private:
  void LoadEventDataTypes() {
    if (eventDataTypes == nullptr) {
      eventDataTypes = &GetEventDataTypes();
    }
  }

  bool Check(const std::string& eventId, const EventData& data) {
    LoadEventDataTypes();
    const auto types = eventDataTypes->find(eventId);
    if (types == eventDataTypes->end()) {
      Engine::Log::Error("[EventManager] Event Id does not exists in the data types dictionary, eventId: " + eventId);
      return false;
    }
    if (types->second.size() != data.size()) {
      Engine::Log::Error(
          "[EventManager] Number of data items does not match number of types the event is expecting, eventId: " +
          eventId);
      return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
      // The exact type: a subtype does not match, and an empty item matches nothing. Types are
      // compared by their mangled names: a pointer to a class that is only declared (the table
      // names the catalogue's classes so) gets a type_info of its own in each file, and some
      // standard libraries (the browser build's) compare type_infos by address.
      if (!data[i].has_value() || std::strcmp(data[i].type().name(), types->second[i].name()) != 0) {
        Engine::Log::Error("[EventManager] Mismatched data type for event, eventId: " + eventId);
        return false;
      }
    }
    return true;
  }

  // One registration of a handler; serials rise with every registration, so each list is sorted
  // by them.
  struct Registration {
    std::uint64_t serial;
    EventHandler handler;
  };

  const EventDataTypes* eventDataTypes = nullptr;
  std::map<std::string, std::vector<Registration>> eventHandlers;
  std::uint64_t nextSerial = 1;
  std::vector<EarlyEvent> earlyEvents;
  bool updateLoopStarted = false;
};

}  // namespace Tovrek
