#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek {

// The tagged log of the framework ("[Ads] Ready"), with an optional on-screen copy in a text
// label for looking at a device without a debugger. Exception reports of the platform log show
// up there too, with their stack traces.
class Logger : public Engine::ComponentOf<Logger> {
public:
  Engine::Handle<Engine::TextLabel> logText;  // the on-screen log, or none
  bool enableTextColor = false;
  Engine::Color warningColor = Engine::Color::White();
  Engine::Color errorColor = Engine::Color::White();

  static void Log(std::string_view tag, std::string_view message);
  static void LogWarning(std::string_view tag, std::string_view message);
  static void LogError(std::string_view tag, std::string_view message);

  // The logger in use; found in the scene when none is set yet.
  static Logger* Instance();

  // "<color=#RRGGBBAA>line</color>".
  static std::string Colorize(std::string_view line, Engine::Color color);

  Logger() = default;
  Logger(const Logger& other);
  void Awake() override;
  void OnDestroy() override;

private:
  enum class Level { Info, Warning, Error };
  static void Write(Level level, std::string_view tag, std::string_view message);
  void Append(const std::string& line);
  void Subscribe();
  void Unsubscribe();

  static inline Engine::Handle<Logger> instance;
  int subscription = 0;
  // The on-screen log belongs to the main thread (the one the logger woke on); lines from other
  // threads reach only the platform log.
  static inline std::atomic<std::thread::id> mainThread;
};

}  // namespace Tovrek
