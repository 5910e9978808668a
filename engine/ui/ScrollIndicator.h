#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

class ScrollView;
class SceneObject;

// A slim bar along the right edge of a scroll view's viewport that shows which part of the list
// is in view: its length is the viewport's share of the content, its place the scroll offset. It
// shows while the list moves and fades out once the list has rested a moment; a list that fits
// its viewport shows none. The scroll view on the same object adds one unless told not to. The
// bar takes no input.
class ScrollIndicator : public ComponentOf<ScrollIndicator> {
public:
  static constexpr float RestDelay = 0.6f;     // seconds at rest before the bar fades
  static constexpr float FadeDuration = 0.3f;  // seconds the fade takes

  float width = 10;      // reference units
  float inset = 8;       // from the viewport's right, top and bottom edges
  float minLength = 60;  // the bar is never shorter, however long the list
  Color color{1, 1, 1, 0.45f};

  void Awake() override;
  void Start() override;
  void Update() override;

  // The bar's object, made at Start (null before).
  SceneObject* Bar() const { return bar.Get(); }
  // The bar's opacity now: 1 while the list moves, down to 0 once it rests.
  float Opacity() const { return opacity; }

private:
  void MakeBar();

  Handle<SceneObject> bar;
  float lastOffset = 0;
  float lastContentHeight = -1;
  float restTime = RestDelay + FadeDuration;  // at rest from the start: nothing shows until a move
  float opacity = 0;
};

}  // namespace Tovrek::Engine
