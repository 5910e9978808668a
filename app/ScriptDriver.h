#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/PiecePlacer.h"
#include "app/Script.h"
#include "app/ScriptPointer.h"
#include "engine/Math.h"

namespace Tovrek::Engine {
class SceneObject;
}

namespace Tovrek::Tessary {

// Plays a launcher script against the running game, one step per frame, through the same input
// path a player uses: pointer and key events go into the platform's input queue and reach the
// UI in the next frame's input phase. `state` and `dump` only read.
class ScriptDriver {
public:
  struct Hooks {
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    std::function<void(bool paused)> pause;
    std::function<bool(int width, int height)> resize;  // false when the size cannot be had
    std::ostream* out = nullptr;                        // where `state` prints
  };
  enum class Status { Running, Finished, Failed };

  ScriptDriver(std::vector<ScriptCommand> commands, Hooks hooks);

  // Called once before every frame: runs commands until one needs a frame to pass.
  Status Step();
  const std::string& Error() const { return error; }
  // Levels that autoplay commands failed so far; the first failure ends the script.
  int AutoplayFailures() const { return autoplayFailures; }

  // Script coordinates (reference units, origin top-left, y down) to screen pixels and back.
  static Engine::Vec2 ToScreen(float x, float y);
  static Engine::Vec2 FromScreen(Engine::Vec2 screen);
  // The first visible, interactable element (an object that takes presses or clicks) whose own
  // label or a child's label shows exactly `text`, in tree order; null when there is none.
  static Engine::SceneObject* FindByText(const std::string& text);
  // Every such element, in tree order.
  static std::vector<Engine::SceneObject*> FindAllByText(const std::string& text);
  // The element a tap on `text` would press: the first one showing it that is not covered at its
  // centre by something else; null with the reason (what covers it) when there is none.
  static Engine::SceneObject* TapTarget(const std::string& text, std::string& error);

private:
  // Runs the current command for this frame; returns true when it is done.
  bool RunCurrent();
  bool Fail(const std::string& why);
  void QueuePointer(Engine::InputEvent::Type type, Engine::Vec2 scriptPosition) const;

  std::vector<ScriptCommand> commands;
  Hooks hooks;
  std::size_t next = 0;
  int pointerId = -1;  // the mouse, until a `pointer` command picks a finger
  // Progress of the current multi-frame command.
  bool started = false;
  double waitUntil = 0;
  std::uint64_t frameUntil = 0;
  PointerStroke stroke;  // in script coordinates
  std::unique_ptr<PiecePlacer> placer;
  std::unique_ptr<Autoplayer> autoplayer;
  int autoplayFailures = 0;
  Status status = Status::Running;
  std::string error;
};

}  // namespace Tovrek::Tessary
