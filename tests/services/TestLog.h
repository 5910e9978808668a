/*
 * Subscribes to the platform log and collects its lines, with the echo off, until it is destroyed,
 * so that tests can count what was logged.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

// Records the platform log while it lives, and keeps the test output quiet.
class TestLog {
public:
  struct Line {
    Tovrek::Engine::LogLevel level;
    std::string message;
  };
  TestLog() {
    Tovrek::Engine::Log::SetEcho(false);
    token = Tovrek::Engine::Log::Subscribe(
        [this](Tovrek::Engine::LogLevel level, const std::string& message, const std::string&) {
          lines.push_back({level, message});
        });
  }
  ~TestLog() {
    Tovrek::Engine::Log::Unsubscribe(token);
    Tovrek::Engine::Log::SetEcho(true);
  }
  // The subscription holds this object's address, and a copy would unsubscribe the same token a
  // second time.
  TestLog(const TestLog&) = delete;
  TestLog& operator=(const TestLog&) = delete;

  // Lines of that level containing the text.
  int Count(Tovrek::Engine::LogLevel level, const std::string& part) const {
    int count = 0;
    for (const auto& line : lines) {
      count += line.level == level && line.message.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
  }
  bool Has(Tovrek::Engine::LogLevel level, const std::string& part) const { return Count(level, part) > 0; }
  // An empty text is found in any message, so only the level decides.
  int CountLevel(Tovrek::Engine::LogLevel level) const { return Count(level, ""); }

  std::vector<Line> lines;

private:
  int token = 0;
};
