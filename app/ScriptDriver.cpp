/*
 * Plays parsed script commands in order. Step hands the current one to RunCurrent and moves on for
 * as long as commands report that they are done, so several instant commands can run in one frame;
 * a false result keeps the index where it is until the next call, or comes with a status that ends
 * the run. Progress inside a longer command lives in the started flag, the stroke, the placer and
 * the autoplayer, which Step clears before the next command. Text lookups walk the scene tree and
 * work in script coordinates, turned into screen pixels just before a raycast or a queued event.
 */
#include "app/ScriptDriver.h"

#include <fstream>
#include <string_view>

#include "app/StateReport.h"
#include "app/UiDump.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "services/CurrencyManager.h"

namespace Tovrek::Tessary {

using namespace Engine;
using Kind = ScriptCommand::Kind;

namespace {
constexpr int DefaultDragSteps = 10;

// "shift+tab" is Tab with Shift held; every other name is the key alone.
InputEvent KeyEvent(const std::string& name) {
  constexpr std::string_view ShiftPrefix = "shift+";
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.key = name;
  // The strict size test leaves a bare "shift+" as a plain key name instead of making an empty
  // one. "shift+tab" has 9 characters against 6, so it becomes "tab" with shift set.
  if (name.size() > ShiftPrefix.size() && name.compare(0, ShiftPrefix.size(), ShiftPrefix) == 0) {
    event.key = name.substr(ShiftPrefix.size());
    event.shift = true;
  }
  return event;
}

// The match is exact, case included, and a label that is inactive or disabled does not count even
// when its text fits.
bool ShowsText(const SceneObject& object, const std::string& text) {
  for (TextLabel* label : object.GetComponentsInChildren<TextLabel>(false)) {
    if (label->IsActiveAndEnabled() && label->text == text) {
      return true;
    }
  }
  return false;
}

// Either handler is enough, but an object that has a Button also needs it to be interactable. The
// FadeGroup tests come last and apply to both sorts: a fully faded object is refused even if its
// handlers would still work.
bool TakesInput(const SceneObject& object) {
  if (!EventSystem::HasHandler<IPointerClickHandler>(object) && !EventSystem::HasHandler<IPointerDownHandler>(object)) {
    return false;
  }
  if (const auto* button = object.GetComponent<Button>(); button != nullptr && !button->IsInteractable()) {
    return false;
  }
  return FadeGroup::AlphaAt(object) > 0 && FadeGroup::InteractableAt(object) && FadeGroup::BlocksInputAt(object);
}

// Parents are added before their children, which gives tree order, and an inactive or destroyed
// object drops its whole subtree. A match does not stop the descent: when one handler object
// contains another and both show the text, both are found, the outer one first.
void Search(SceneObject& object, const std::string& text, std::vector<SceneObject*>& found) {
  if (!object.ActiveSelf() || object.IsDestroyed()) {
    return;
  }
  if (TakesInput(object) && ShowsText(object, text)) {
    found.push_back(&object);
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    Search(*object.Child(i), text, found);
  }
}

// What takes a press at the point, routed as the event system routes one.
SceneObject* PressTaker(SceneObject* hit) {
  // The click handler is looked for only when there is no press handler. TapTarget can thus
  // compare its candidate with the object that would get the press, not with the raw hit, which
  // may be some other object.
  SceneObject* taker = EventSystem::FindHandler<IPointerDownHandler>(hit);
  return taker != nullptr ? taker : EventSystem::FindHandler<IPointerClickHandler>(hit);
}

// An object as a script author would recognise it: its path and the first text it shows.
std::string Describe(const SceneObject& object) {
  std::string description = object.Path();
  for (const TextLabel* label : object.GetComponentsInChildren<TextLabel>(false)) {
    if (label->IsActiveAndEnabled() && !label->text.empty()) {
      description += " ('" + Script::Excerpt(label->text) + "')";
      break;
    }
  }
  return description;
}

// Adds half the size to the rectangle's corner: x 100 with w 200 gives a centre at 200.
Vec2 CentreInScript(const SceneObject& object) {
  const auto rect = UiDump::ScriptRect(object);
  return {rect["x"].get<float>() + rect["w"].get<float>() * 0.5f,
          rect["y"].get<float>() + rect["h"].get<float>() * 0.5f};
}

}  // namespace

ScriptDriver::ScriptDriver(std::vector<ScriptCommand> commands_, Hooks hooks_)
    : commands(std::move(commands_)), hooks(std::move(hooks_)) {}

// World y grows upwards and script y downwards, so y is flipped against the reference height
// first: with a height of 1920, script y 100 becomes world y 1820.
Vec2 ScriptDriver::ToScreen(float x, float y) { return UINode::WorldToScreen({x, Canvas::ReferenceResolution.y - y}); }

Vec2 ScriptDriver::FromScreen(Vec2 screen) {
  const Vec2 world = UINode::ScreenToWorld(screen);
  return {world.x, Canvas::ReferenceResolution.y - world.y};
}

SceneObject* ScriptDriver::FindByText(const std::string& text) {
  const auto found = FindAllByText(text);
  return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> ScriptDriver::FindAllByText(const std::string& text) {
  std::vector<SceneObject*> found;
  // Without a current scene the list stays empty, which callers see as a text that nothing shows.
  if (Scene* scene = Scene::Current()) {
    Search(scene->Root(), text, found);
  }
  return found;
}

SceneObject* ScriptDriver::TapTarget(const std::string& text, std::string& error) {
  const auto candidates = FindAllByText(text);
  if (candidates.empty()) {
    error = "nothing visible and interactable shows the text '" + Script::Excerpt(text) + "'";
    return nullptr;
  }
  // A tap lands on whatever is on top at that point: a popup over a button would take it, and
  // the script would go on as if the button had been pressed.
  for (SceneObject* candidate : candidates) {
    // Later candidates get their turn when an earlier one is covered: if two buttons show the same
    // text and a popup lies over the first, the second is returned.
    const Vec2 centre = CentreInScript(*candidate);
    if (PressTaker(EventSystem::Raycast(ToScreen(centre.x, centre.y))) == candidate) {
      return candidate;
    }
  }
  // No candidate passed, so the error speaks of the first in tree order. It names the object that
  // would take the press there, or else the bare hit.
  const Vec2 centre = CentreInScript(*candidates.front());
  SceneObject* hit = EventSystem::Raycast(ToScreen(centre.x, centre.y));
  SceneObject* cover = PressTaker(hit) != nullptr ? PressTaker(hit) : hit;
  error = "the text '" + Script::Excerpt(text) + "' is covered at its centre by " +
          (cover != nullptr ? Describe(*cover) : std::string("nothing that takes a press"));
  return nullptr;
}

// Returns false so that RunCurrent can pass the result straight on; the Failed status is what sets
// it apart from a command that merely waits. The line number comes from commands[next], so next
// must still point at the command that failed.
bool ScriptDriver::Fail(const std::string& why) {
  error = "script line " + std::to_string(commands[next].line) + ": " + why;
  status = Status::Failed;
  return false;
}

void ScriptDriver::QueuePointer(InputEvent::Type type, Vec2 scriptPosition) const {
  ScriptPointer(pointerId).Queue(type, ToScreen(scriptPosition.x, scriptPosition.y));
}

ScriptDriver::Status ScriptDriver::Step() {
  // Once the status is Finished or Failed, further calls do nothing but return it again.
  while (status == Status::Running) {
    if (next >= commands.size()) {
      status = Status::Finished;
      break;
    }
    if (!RunCurrent()) {
      break;  // it goes on in the next frame (or failed)
    }
    ++next;
    // These fields serve all commands in turn, so they are reset as soon as one is done. With
    // started left set, the next wait would compare the time with the old deadline and end at
    // once.
    started = false;
    stroke = {};
    placer.reset();
    autoplayer.reset();
  }
  return status;
}

bool ScriptDriver::RunCurrent() {
  const ScriptCommand& command = commands[next];
  // The numbers are indexed without a size test, apart from the optional step count of a drag, so
  // each command has to arrive with as many values as its kind takes.
  const auto& n = command.numbers;
  switch (command.kind) {
    case Kind::Wait:
      if (!started) {
        started = true;
        waitUntil = Time::GameTime() + n[0];
      }
      // The deadline was fixed on the first call, so a wait of 0 is done within it. The small
      // tolerance absorbs rounding in the game time, which could otherwise cost one more frame.
      return Time::GameTime() >= waitUntil - 1e-9;
    case Kind::Frames:
      if (!started) {
        started = true;
        // A count of 3 begun at frame 100 ends when the frame count reaches 103; a count of 0 ends
        // at once.
        frameUntil = Time::FrameCount() + static_cast<std::uint64_t>(n[0]);
      }
      return Time::FrameCount() >= frameUntil;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Key:
      // Queue once, then let one frame deliver it.
      if (started) {
        // Step starts the following command in this same call, so a down and an up on successive
        // lines are queued one frame apart.
        return true;
      }
      started = true;
      if (command.kind == Kind::Key) {
        Input::Queue(KeyEvent(command.text));
      } else {
        QueuePointer(command.kind == Kind::Down   ? InputEvent::Type::PointerDown
                     : command.kind == Kind::Move ? InputEvent::Type::PointerMove
                                                  : InputEvent::Type::PointerUp,
                     {n[0], n[1]});
      }
      return false;
    case Kind::Tap:
    case Kind::TapText:
    case Kind::Drag: {
      if (!started) {
        started = true;
        Vec2 from{}, to{};
        int steps = 0;
        if (command.kind == Kind::TapText) {
          std::string why;
          // The target is looked up only once, when the tap begins. The release goes to the same
          // script point as the press, even if the element has moved by then.
          SceneObject* target = TapTarget(command.text, why);
          if (target == nullptr) {
            return Fail(why);
          }
          from = to = CentreInScript(*target);
        } else if (command.kind == Kind::Tap) {
          from = to = {n[0], n[1]};
        } else {
          from = {n[0], n[1]};
          to = {n[2], n[3]};
          // A drag with the default of 10 steps queues 12 events: the press, ten moves and the
          // release. A tap keeps 0 steps and queues two.
          steps = n.size() > 4 ? static_cast<int>(n[4]) : DefaultDragSteps;
        }
        // down, the moves, up: one frame each, as a finger would.
        stroke = PointerStroke::Line(from, to, steps);
      }
      // Tested before sending, so the command ends one call after the release was queued and the
      // next one finds the release delivered.
      if (stroke.Finished()) {
        return true;
      }
      const PointerStroke::Event event = stroke.Next();
      QueuePointer(event.type, event.point);
      return false;
    }
    case Kind::Pointer:
      // Stays in force for the commands that follow until another pointer command changes it.
      pointerId = static_cast<int>(n[0]);
      return true;
    case Kind::Window:
      if (!hooks.resize || !hooks.resize(static_cast<int>(n[0]), static_cast<int>(n[1]))) {
        return Fail("the window cannot be resized");
      }
      return true;
    case Kind::Pause:
    case Kind::Resume:
      // A missing pause hook is passed over, whereas a missing resize or screenshot hook fails the
      // script.
      if (hooks.pause) {
        hooks.pause(command.kind == Kind::Pause);
      }
      return true;
    case Kind::Screenshot: {
      std::string why;
      if (!hooks.screenshot || !hooks.screenshot(command.text, why)) {
        return Fail("could not write the screenshot " + command.text + (why.empty() ? "" : ": " + why));
      }
      return true;
    }
    case Kind::Dump: {
      Scene* scene = Scene::Current();
      std::ofstream file(command.text, std::ios::binary | std::ios::trunc);
      if (scene == nullptr || !file) {
        return Fail("could not write the dump " + command.text);
      }
      file << UiDump::Build(scene->Root()).dump(1) << '\n';
      // Flushing here brings out an error that was still hidden in the buffer, such as a full
      // disk, while the command can still fail for it.
      if (!file.flush()) {
        return Fail("could not write the dump " + command.text);
      }
      return true;
    }
    case Kind::State:
      if (hooks.out != nullptr) {
        *hooks.out << StateReport::Line() << std::endl;
      }
      return true;
    case Kind::Place: {
      // The placer's existence serves as the started flag: it is built on the first call, with the
      // pointer id of that moment, and takes its first step in the same call.
      if (!placer) {
        placer = std::make_unique<PiecePlacer>(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                                               pointerId);
      }
      const auto result = placer->Step();
      if (result == PiecePlacer::Status::Failed) {
        return Fail("place: " + placer->Error());
      }
      return result == PiecePlacer::Status::Done;
    }
    case Kind::Give:
      if (!CurrencyManager::Exists()) {
        return Fail("give: the game has no currencies");
      }
      // Amounts within Script::MaxGiveAmount, 1,000,000,000 either way, fit a 32-bit int, so the
      // cast keeps their value.
      CurrencyManager::Instance()->Give(command.text, static_cast<int>(command.amount));
      return true;
    case Kind::Autoplay: {
      if (!autoplayer) {
        autoplayer = std::make_unique<Autoplayer>(static_cast<int>(n[0]), pointerId, hooks.out);
      }
      if (autoplayer->Step() != Autoplayer::Status::Done) {
        return false;
      }
      autoplayFailures += autoplayer->FailedLevels();
      if (autoplayFailures > 0) {
        // The lines after it expect the game where the levels would have left it; the run ends
        // with the failure (exit 1), not with a script error it would cause further down.
        next = commands.size();
        status = Status::Finished;
        return false;
      }
      return true;
    }
    case Kind::Quit:
      // The false result leaves Step's loop before it adds one to next, which already stands at
      // the end.
      next = commands.size();
      status = Status::Finished;
      return false;
  }
  return true;
}

}  // namespace Tovrek::Tessary
