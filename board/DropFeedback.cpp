/*
 * Starts short custom-curve tweens on a node the caller owns and keeps no state of its own beyond
 * one shared, constant shake curve.
 */
#include "board/DropFeedback.h"

#include "engine/EasingCurve.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

namespace {

// Swings of shrinking width, each one back through straight, so the piece reads as refusing
// rather than as falling over.
const Engine::EasingCurve& ShakeCurve() {
  static const Engine::EasingCurve curve({{0, 0, 0, 0},
                                          {0.14f, 1, 0, 0},
                                          {0.36f, -0.85f, 0, 0},
                                          {0.58f, 0.55f, 0, 0},
                                          {0.8f, -0.25f, 0, 0},
                                          {1, 0, 0, 0}});
  return curve;
}

}  // namespace

void DropFeedback::Shake(Engine::UINode& node) {
  node.rotationZ = 0;
  // The curve ends at 0, so the tween finishes at its start angle, not at ShakeDegrees; a key of
  // -0.85 swings to -7.65 degrees.
  UIAnimation* shake = UIAnimation::RotationZ(node, 0, ShakeDegrees, ShakeDuration);
  shake->style = UIAnimation::Style::Custom;
  shake->animationCurve = ShakeCurve();
  shake->startOnFirstFrame = true;
  shake->Play();
}

void DropFeedback::Squash(Engine::UINode& node) {
  // Read before the tweens start, because this scale is where they end: at 0.5, x runs from 0.56
  // and y from 0.44. Set the node's final scale before calling; a call in mid-squash would keep
  // the distorted one.
  const Engine::Vec2 scale = node.localScale;
  const auto squash = [](UIAnimation* animation) {
    animation->style = UIAnimation::Style::Custom;
    animation->animationCurve = Engine::EasingCurve::BackOut(0.15f);
    animation->startOnFirstFrame = true;
    animation->Play();
  };
  squash(UIAnimation::ScaleX(node, scale.x * (1 + SquashAmount), scale.x, SquashDuration));
  squash(UIAnimation::ScaleY(node, scale.y * (1 - SquashAmount), scale.y, SquashDuration));
}

}  // namespace Tovrek::Tessary
