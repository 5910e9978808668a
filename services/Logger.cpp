/*
 * Writes tagged lines to the platform log and mirrors them in an on-screen label when a logger
 * with a label is available. The static log calls meet in Write, which picks the platform severity
 * and then passes the line through Instance to Append. Exception reports take a second path: the
 * callback registered by Subscribe formats them and appends them itself. Both paths check the
 * thread first, because the label belongs to the main thread.
 */
#include "services/Logger.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace Tovrek {

// The subscription is left out of the copy and stays 0, so destroying the copy cannot end the
// original's subscription.
Logger::Logger(const Logger& other)
    : Engine::ComponentOf<Logger>(other),
      logText(other.logText),
      enableTextColor(other.enableTextColor),
      warningColor(other.warningColor),
      errorColor(other.errorColor) {}

void Logger::Log(std::string_view tag, std::string_view message) { Write(Level::Info, tag, message); }
void Logger::LogWarning(std::string_view tag, std::string_view message) { Write(Level::Warning, tag, message); }
void Logger::LogError(std::string_view tag, std::string_view message) { Write(Level::Error, tag, message); }

// Clamping keeps each channel within two hex digits: 0.5 gives 127.5, rounds to 128 and prints as
// "80", while 1.7 is clamped to 1 and prints as "FF".
std::string Logger::Colorize(std::string_view line, Engine::Color color) {
  auto channel = [](float value) {
    const float scaled = std::round(Engine::Clamp01(value) * 255.0f);
    return static_cast<unsigned>(scaled);
  };
  // Eight hex digits and the terminating zero.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return "<color=#" + std::string(hex) + ">" + std::string(line) + "</color>";
}

void Logger::Write(Level level, std::string_view tag, std::string_view message) {
  std::string line = "[" + std::string(tag) + "] " + std::string(message);
  switch (level) {
    case Level::Info:
      Engine::Log::Info(line);
      break;
    case Level::Warning:
      Engine::Log::Warning(line);
      break;
    case Level::Error:
      Engine::Log::Error(line);
      break;
  }
  // Off the main thread the scene must not be searched or touched.
  const std::thread::id sceneThread = mainThread.load();
  if (sceneThread != std::thread::id() && sceneThread != std::this_thread::get_id()) {
    return;
  }
  if (Engine::Scene::Current() == nullptr) {
    return;
  }
  Logger* logger = Instance();
  if (logger == nullptr || !logger->logText) {
    return;
  }
  // Colour is added only now, so the platform log has already received the line without markup.
  // Info lines keep the label's own colour.
  if (logger->enableTextColor && level == Level::Warning) {
    line = Colorize(line, logger->warningColor);
  } else if (logger->enableTextColor && level == Level::Error) {
    line = Colorize(line, logger->errorColor);
  }
  logger->Append(line);
}

Logger* Logger::Instance() {
  if (instance.Get() == nullptr) {
    if (Engine::Scene* scene = Engine::Scene::Current()) {
      if (Logger* found = scene->FindFirst<Logger>()) {
        instance = found;
        // A logger found here may not have run Awake yet, so it is subscribed at once.
        found->Subscribe();
      }
    }
  }
  return instance.Get();
}

void Logger::Awake() {
  Logger* current = instance.Get();
  if (current == this) {
    Subscribe();  // found by a search before its own Awake: already the logger
    return;
  }
  if (current != nullptr) {
    Engine::Log::Warning("[Logger] There is more than one Logger in the scene.");
    return;
  }
  instance = this;
  Subscribe();
}

// Clearing the handle only for the logger in use keeps a departing duplicate from unseating it.
void Logger::OnDestroy() {
  Unsubscribe();
  if (instance.Get() == this) {
    instance = nullptr;
  }
}

void Logger::Append(const std::string& line) {
  Engine::TextLabel* label = logText.Get();
  if (label == nullptr) {
    return;
  }
  label->text += "\n";
  label->text += line;
}

void Logger::Subscribe() {
  mainThread = std::this_thread::get_id();
  if (subscription != 0) {
    return;
  }
  // The callback holds a handle, not a bare pointer, so it can tell when the logger is gone.
  Engine::Handle<Logger> self(this);
  const std::thread::id sceneThread = std::this_thread::get_id();
  subscription = Engine::Log::Subscribe(
      [self, sceneThread](Engine::LogLevel level, const std::string& message, const std::string& stackTrace) {
        if (level != Engine::LogLevel::Exception || sceneThread != std::this_thread::get_id()) {
          return;  // the logger's own lines are appended directly
        }
        Logger* logger = self.Get();
        if (logger == nullptr) {
          return;
        }
        std::string trace = stackTrace;
        // Calling pop_back on an empty string is undefined, hence the check.
        if (!trace.empty()) {
          trace.pop_back();  // the trace's trailing line break
        }
        std::string line = message + "\n" + trace;
        if (logger->enableTextColor) {
          line = Colorize(line, logger->errorColor);
        }
        logger->Append(line);
      });
}

// Resetting to 0 makes a repeated call harmless and lets Subscribe register again.
void Logger::Unsubscribe() {
  if (subscription != 0) {
    Engine::Log::Unsubscribe(subscription);
    subscription = 0;
  }
}

}  // namespace Tovrek
