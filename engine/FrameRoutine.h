#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Tovrek::Engine {

// What a suspended routine waits for.
struct WaitForSeconds {
  float seconds = 0;  // of game time (scaled by the time scale)
};
struct WaitForSecondsRealtime {
  float seconds = 0;  // of unscaled time
};
struct NextFrame {};
struct EndOfFrame {};

// A routine that runs across frames: a C++20 coroutine that co_awaits WaitForSeconds, NextFrame,
// EndOfFrame or another FrameRoutine (which runs to its end first). A FrameRoutine owns its
// coroutine: destroying it destroys the coroutine and every routine it is waiting on.
// Routines run when a component starts them (Component::StartRoutine) and end with it.
class [[nodiscard]] FrameRoutine {
public:
  enum class Wait : std::uint8_t { Start, Seconds, Realtime, NextFrame, EndOfFrame, Child };

  struct promise_type {
    Wait wait = Wait::Start;
    double resumeAt = 0;
    std::uint64_t frame = 0;
    std::coroutine_handle<promise_type> parent;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr exception;

    FrameRoutine get_return_object() { return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          if (auto awaiter = self.promise().parent) {
            return awaiter;  // the routine that awaited this one goes on at once
          }
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return FinalAwaiter{};
    }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    auto await_transform(FrameRoutine child);
  };
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  FrameRoutine() = default;
  explicit FrameRoutine(CoroutineHandle h) : handle(h) {}
  FrameRoutine(FrameRoutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  FrameRoutine& operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  FrameRoutine(const FrameRoutine&) = delete;
  FrameRoutine& operator=(const FrameRoutine&) = delete;
  ~FrameRoutine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }
  CoroutineHandle Coroutine() const { return handle; }
  void Reset() {
    if (handle) {
      handle.destroy();
      handle = {};
    }
  }

private:
  CoroutineHandle handle;
};

// Awaiting another routine: it starts at once and the awaiting routine goes on when it ends.
inline auto FrameRoutine::promise_type::await_transform(FrameRoutine childRoutine) {
  struct ChildAwaiter {
    FrameRoutine routine;
    CoroutineHandle awaiting;
    bool await_ready() const noexcept { return routine.Done(); }
    std::coroutine_handle<> await_suspend(CoroutineHandle self) noexcept {
      awaiting = self;
      self.promise().wait = Wait::Child;
      self.promise().child = routine.Coroutine();
      routine.Coroutine().promise().parent = self;
      return routine.Coroutine();
    }
    void await_resume() {
      if (awaiting) {
        awaiting.promise().child = {};
      }
      if (routine.Valid()) {
        routine.Coroutine().promise().parent = {};
        if (auto thrown = routine.Coroutine().promise().exception) {
          std::rethrow_exception(thrown);
        }
      }
    }
  };
  return ChildAwaiter{std::move(childRoutine)};
}

}  // namespace Tovrek::Engine
