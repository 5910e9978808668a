#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tovrek::Engine {

// A multicast callback: owners add handlers, the source invokes them all in the order they were
// added. Handlers may be added or removed while it is invoked: a handler added during an
// invocation first runs on the next one, a removed one does not run again.
template <class... Args>
class Action {
public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Action() = default;
  // A copy (a cloned component's) has handlers of its own: clearing one never silences the other.
  Action(const Action& other) : nextToken(other.nextToken) { CopyFrom(other); }
  Action& operator=(const Action& other) {
    if (this != &other) {
      Clear();
      nextToken = other.nextToken;
      CopyFrom(other);
    }
    return *this;
  }

  Token Add(Handler handler) {
    const Token token = nextToken++;
    handlers.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
    return token;
  }
  void Remove(Token token) {
    for (auto& entry : handlers) {
      if (entry->token == token) {
        entry->alive = false;
      }
    }
    std::erase_if(handlers, [token](const auto& entry) { return entry->token == token; });
  }
  // Replaces every handler with this one (or none).
  void Set(Handler handler) {
    Clear();
    if (handler) {
      Add(std::move(handler));
    }
  }
  void Clear() {
    for (auto& entry : handlers) {
      entry->alive = false;
    }
    handlers.clear();
  }
  bool Empty() const { return handlers.empty(); }
  std::size_t Count() const { return handlers.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = handlers;  // shared entries: removal during the call is seen through `alive`
    for (const auto& entry : snapshot) {
      if (entry->alive && entry->handler) {
        entry->handler(args...);
      }
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

private:
  void CopyFrom(const Action& other) {
    for (const auto& entry : other.handlers) {
      handlers.push_back(std::make_shared<Entry>(*entry));
    }
  }

  struct Entry {
    Token token;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> handlers;
  Token nextToken = 1;
};

}  // namespace Tovrek::Engine
