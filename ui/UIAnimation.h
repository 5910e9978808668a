#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/EasingCurve.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace Tovrek::Engine {
class FadeGroup;
class Graphic;
class SceneObject;
class TextLabel;
class UINode;
}  // namespace Tovrek::Engine

namespace Tovrek {

// The one tween of the game's UI: it sits on the object whose property it drives and moves one
// scalar (a position, scale, rotation or size component, or a fade group's alpha) or a graphic's
// colour from a start to an end value. Tweens are either authored (played on start or by id) or
// made by the factories below, which reuse a live tween of the same type on the object so that a
// new request retargets the running one instead of fighting it.
class UIAnimation : public Engine::ComponentOf<UIAnimation> {
public:
  // The numbers are stored in authored data.
  enum class Type {
    PositionX = 0,
    PositionY = 1,
    ScaleX = 2,
    ScaleY = 3,
    RotationZ = 4,
    Width = 5,
    Height = 6,
    Color = 7,
    Alpha = 8
  };
  enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
  enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

  using FinishedAction = Engine::Action<Engine::SceneObject*>;

  // Authored settings.
  std::string id;
  Type type = Type::PositionX;
  LoopType loopType = LoopType::None;
  Style style = Style::Linear;
  float duration = 0;
  float startDelay = 0;
  bool startOnFirstFrame = false;
  bool useCurrentFrom = false;
  bool playOnStart = false;
  Engine::EasingCurve animationCurve;
  // Run-time state.
  float elapsedTime = 0;
  float fromValue = 0;
  float toValue = 0;
  Engine::Color fromColor = Engine::Color::White();
  Engine::Color toColor = Engine::Color::White();
  bool destroyOnFinish = false;

  bool IsPlaying() const { return isPlaying; }
  // Marked to go away; the component itself is freed at the end of the frame.
  bool IsMarkedDestroyed() const { return isDestroyed; }
  // Runs with the tween's object when a non-looping pass ends. Owners usually add handlers;
  // Set() replaces them all.
  FinishedAction& OnAnimationFinished() { return onAnimationFinished; }

  void Play();
  // Only pauses the pass where it is; a delay already counting still starts it later.
  void Stop() { isPlaying = false; }

  void Start() override;
  void Update() override;

  // Operations on the tweens of one object (never its children), in the order they sit on it.
  static void PlayAllById(Engine::SceneObject* target, const std::string& animationId);
  static void StopAllById(Engine::SceneObject* target, const std::string& animationId);
  static UIAnimation* GetAnimation(Engine::SceneObject* target, Type animType);
  static std::vector<UIAnimation*> GetAnimationsById(Engine::SceneObject* target, const std::string& animationId);
  static void DestroyAllAnimations(Engine::SceneObject* target);

  // Factories: find or add the tween of the type on the object, set it up and return it unplayed.
  // The short forms take the start value from the property when played.
  static UIAnimation* PositionX(Engine::UINode& node, float to, float duration);
  static UIAnimation* PositionX(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* PositionY(Engine::UINode& node, float to, float duration);
  static UIAnimation* PositionY(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* ScaleX(Engine::UINode& node, float to, float duration);
  static UIAnimation* ScaleX(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* ScaleY(Engine::UINode& node, float to, float duration);
  static UIAnimation* ScaleY(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* RotationZ(Engine::UINode& node, float to, float duration);
  static UIAnimation* RotationZ(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* Width(Engine::UINode& node, float to, float duration);
  static UIAnimation* Width(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* Height(Engine::UINode& node, float to, float duration);
  static UIAnimation* Height(Engine::UINode& node, float from, float to, float duration);
  static UIAnimation* Alpha(Engine::FadeGroup& fadeGroup, float to, float duration);
  static UIAnimation* Alpha(Engine::FadeGroup& fadeGroup, float from, float to, float duration);
  static UIAnimation* Color(Engine::Graphic& graphic, Engine::Color to, float duration);
  static UIAnimation* Color(Engine::Graphic& graphic, Engine::Color from, Engine::Color to, float duration);

  // Fades the label out, changes its text and fades it back in to full opacity, over `duration`.
  static void SwapText(Engine::TextLabel& uiText, const std::string& text, float duration);

  static const char* TypeName(Type type);

private:
  static UIAnimation* CreateAnimation(Type type, Engine::SceneObject& object, bool useCurrentFrom, float from, float to,
                                      float duration);
  static UIAnimation* CreateColorAnimation(Engine::SceneObject& object, bool useCurrentFrom, Engine::Color from,
                                           Engine::Color to, float duration);
  static UIAnimation* CreateUIAnimation(Engine::SceneObject& object, Type type, float duration, bool useCurrentFrom);
  static UIAnimation* GetUIAnimation(Engine::SceneObject& object, Type type);

  void Init();
  bool Check();
  void SetFromValue();
  void UpdateAnimation(float time);
  float GetLerpT(float time) const;
  float Ease(float p) const;
  void SetValue(float t);
  void DestroyAnimation();
  Engine::FrameRoutine PlayAfterDelay(float delay);

  bool isPlaying = false;
  bool isDestroyed = false;
  Engine::Handle<Engine::UINode> rectT;
  Engine::Handle<Engine::Graphic> graphic;
  Engine::Handle<Engine::FadeGroup> fadeGroup;
  FinishedAction onAnimationFinished;
};

}  // namespace Tovrek
