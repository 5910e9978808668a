#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovrek::Engine {

// In rising order of weight: a level shown on standard error shows every heavier one too.
enum class LogLevel { Debug, Info, Warning, Error, Exception };

// The platform log: every line goes to standard error with its level, and to every subscriber.
// Exception reports carry the exception's message and a stack trace (which may be empty).
class Log {
public:
  using Listener = std::function<void(LogLevel level, const std::string& message, const std::string& stackTrace)>;

  // Details only a developer chasing a problem wants to see.
  static void Debug(std::string_view message);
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
  // Listeners hear every level whatever the echo level.
  static void SetEchoLevel(LogLevel level);
  static LogLevel EchoLevel();
  // "debug", "info", "warning", "error" (as the echo prefixes them); none for anything else.
  static std::optional<LogLevel> LevelFromName(std::string_view name);
  static const char* LevelName(LogLevel level);
};

}  // namespace Tovrek::Engine
