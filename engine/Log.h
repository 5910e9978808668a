#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Tovrek::Engine {

enum class LogLevel { Info, Warning, Error, Exception };

// The platform log: every line goes to standard error with its level, and to every subscriber.
// Exception reports carry the exception's message and a stack trace (which may be empty).
class Log {
public:
  using Listener = std::function<void(LogLevel level, const std::string& message, const std::string& stackTrace)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message, std::string_view stackTrace);

  // Returns a token for Unsubscribe. Listeners may subscribe or unsubscribe while a line is delivered.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int token);

  // Tests and tools turn the standard-error echo off to keep their output readable.
  static void SetEcho(bool echo);
  // The lowest level echoed to standard error (information lines are echoed by default).
  static void SetEchoLevel(LogLevel level);
};

}  // namespace Tovrek::Engine
