#pragma once

#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace Tovrek::Engine {
class FadeGroup;
class UINode;
}  // namespace Tovrek::Engine

namespace Tovrek {

// The base of the game's UI components (screens, popups, list rows, switches): quick access to the
// object's node and fade group, and three canned attention effects built from tweens.
class UINodeBehaviour : public Engine::Component {
public:
  // The object's own node; every scene object has one.
  Engine::UINode* RectT() const;
  // The object's fade group, added when there is none, so that any UI component can be faded.
  Engine::FadeGroup* CG();

  // Wobbles the node's x around origX: shakeAmount steps of shakeForce, each over the duration.
  void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
  // Grows the node by pulseForce and back, pulseAmount times.
  void Pulse(Engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
  // Turns the node to either side by twistForce degrees, twistAmount times, and back to 0.
  void Twist(int twistAmount, float twistForce, float twistAnimDuration);

protected:
  Engine::RoutineId shakeRoutine = 0;
  Engine::RoutineId pulseRoutine = 0;
  Engine::RoutineId twistRoutine = 0;
  Engine::Handle<Engine::FadeGroup> fadeGroup;

private:
  void Launch(Engine::RoutineId& field, Engine::FrameRoutine routine);
  Engine::FrameRoutine StartShake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
  Engine::FrameRoutine StartPulse(Engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
  Engine::FrameRoutine StartTwist(int twistAmount, float twistForce, float twistAnimDuration);
  void ShakeLeft(float origX, float animDuration, float shakeForce);
  void ShakeRight(float origX, float animDuration, float shakeForce);
};

}  // namespace Tovrek
