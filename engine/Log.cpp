/*
 * Sends each log line to stderr and to the subscribed listeners. The level functions all end in
 * Write, which works on one shared state under its mutex. Subscribing, unsubscribing and the echo
 * settings take the same mutex, so they may be called from different threads.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Tovrek::Engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;  // lines may come from the web thread; listeners may log again
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextToken = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
  // Built on first use, so logging works even from another file's static initialisers.
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "info";
}

std::optional<LogLevel> Log::LevelFromName(std::string_view name) {
  // Exception is left out, so its name gives nullopt, as does any unknown or differently cased
  // one; LevelName's answer for it does not convert back.
  for (const LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (name == LevelName(level)) {
      return level;
    }
  }
  return std::nullopt;
}

namespace {

void Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
  LogState& state = State();
  // Held until the last listener returns: lines from other threads wait, so a slow listener delays
  // them too.
  std::lock_guard lock(state.mutex);
  // The echo switch and level limit stderr only; listeners get every line, whatever its level.
  if (state.echo && level >= state.echoLevel) {
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
  }
  // Copy so that a listener may unsubscribe itself while being called.
  const auto listeners = state.listeners;
  const std::string text(message);
  const std::string trace(stackTrace);
  // A listener unsubscribed by an earlier one during this loop still gets this line, and one added
  // now first hears the next.
  for (const auto& [token, listener] : listeners) {
    listener(level, text, trace);
  }
}

}  // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message, {}); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message, {}); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message, {}); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message, {}); }
void Log::Exception(std::string_view message, std::string_view stackTrace) {
  Write(LogLevel::Exception, message, stackTrace);
}

int Log::Subscribe(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int token = state.nextToken++;
  state.listeners.emplace_back(token, std::move(listener));
  return token;
}

void Log::Unsubscribe(int token) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // A token that is unknown or already removed changes nothing.
  std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().echoLevel = level;
}

LogLevel Log::EchoLevel() {
  std::lock_guard lock(State().mutex);
  return State().echoLevel;
}

}  // namespace Tovrek::Engine
