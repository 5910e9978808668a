/*
 * Plays a looping demonstration over the board: a drawn hand presses on a piece, carries a
 * translucent copy to its place and lets go. Showing a piece builds the hand once, rebuilds the
 * copy from that piece's tiles and restarts the clock; the per-frame update advances the clock and
 * then redraws everything from it. The drawing step keeps no animation state of its own, so pose,
 * fade and copy follow from the elapsed time and from where the tiles and cells are at that
 * moment. A negative piece index means hidden and stops the updates.
 */
#include "board/GuideHand.h"

#include <algorithm>

#include "board/GameArea.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

constexpr Engine::Color HandColour{0.99f, 0.98f, 0.96f, 1};
// Dark round the hand, so that it stands out on light cells as well as on the dark tray.
constexpr Engine::Color HandOutline{0.07f, 0.09f, 0.14f, 0.9f};
constexpr Engine::Color HandShadow{0.02f, 0.03f, 0.06f, 0.3f};
constexpr Engine::Color RingColour{0.99f, 0.98f, 0.96f, 0.9f};
constexpr float OutlineWidth = 7;

// Eases in and out between 0 and 1, with no slope at either end: 0.25 gives about 0.16, 0.5 gives
// 0.5. The clamp keeps inputs outside the range from bending back.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A part of the hand, placed from the fingertip (the hand's origin), y upwards.
SceneObject* Part(SceneObject* parent, const char* name, Vec2 centre, Vec2 size, float radius, Engine::Color colour,
                  float rotation = 0) {
  SceneObject* part = SceneObject::Create(name, parent);
  Engine::UINode& node = part->Node();
  node.anchorMin = {0.5f, 0.5f};
  node.anchorMax = {0.5f, 0.5f};
  node.pivot = {0.5f, 0.5f};
  node.sizeDelta = size;
  node.anchoredPosition = centre;
  node.rotationZ = rotation;
  auto* image = part->AddComponent<Engine::Image>();
  image->sprite.shape = Engine::SpriteShape::RoundedRectangle;
  image->sprite.cornerRadius = radius;
  image->color = colour;
  // Presses must reach the board beneath, so no part of the hand catches them.
  image->raycastTarget = false;
  return part;
}

// A pointing hand: the index finger up to the fingertip, the palm and the thumb below it;
// `grow` widens every part on all sides (for its outline).
void DrawHand(SceneObject* parent, Vec2 offset, Engine::Color colour, float grow = 0) {
  // Twice `grow` in size but once in radius leaves a rim of even width: at 7 the finger goes from
  // 52 by 136 to 66 by 150, and its radius of 33 still makes fully round ends.
  const Vec2 more{2 * grow, 2 * grow};
  Part(parent, "thumb", offset + Vec2{-40, -150}, Vec2{46, 100} + more, 23 + grow, colour, 38);
  Part(parent, "palm", offset + Vec2{34, -172}, Vec2{140, 132} + more, 46 + grow, colour);
  Part(parent, "finger", offset + Vec2{0, -64}, Vec2{52, 136} + more, 26 + grow, colour);
}

}  // namespace

void GuideHand::EnsureHand() {
  if (hand) {
    return;
  }
  SceneObject* copy = SceneObject::Create("guide_ghost", Owner());
  copy->Node().anchorMin = {0.5f, 0.5f};
  copy->Node().anchorMax = {0.5f, 0.5f};
  copy->Node().sizeDelta = {0, 0};
  auto* copyGroup = copy->AddComponent<Engine::FadeGroup>();
  copyGroup->interactable = false;
  copyGroup->blocksInput = false;
  // The copy and the hand are siblings under the owner, so moving or scaling one leaves the other
  // alone.
  ghost = copy;
  ghostFade = copyGroup;
  SceneObject* root = SceneObject::Create("guide_hand", Owner());
  Engine::UINode& node = root->Node();
  node.anchorMin = {0.5f, 0.5f};
  node.anchorMax = {0.5f, 0.5f};
  node.pivot = {0.5f, 0.5f};
  node.sizeDelta = {0, 0};
  SceneObject* ring = Part(root, "ring", {0, 0}, {84, 84}, 42, RingColour);
  if (auto* image = ring->GetComponent<Engine::Image>()) {
    image->sprite.shape = Engine::SpriteShape::Circle;
    image->sprite.outlineWidth = 8;
  }
  // Painted from back to front: the ring is already there, then come the offset shadow, the
  // outline and the hand itself. Another order would cover the lighter fill.
  DrawHand(root, {10, -12}, HandShadow, OutlineWidth);
  DrawHand(root, {0, 0}, HandOutline, OutlineWidth);
  DrawHand(root, {0, 0}, HandColour);
  auto* group = root->AddComponent<Engine::FadeGroup>();
  group->interactable = false;
  group->blocksInput = false;
  hand = root;
  fade = group;
  root->SetActive(false);
}

void GuideHand::Show(const GameArea& area, int pieceIndex) {
  EnsureHand();
  board = Engine::Handle<GameArea>(const_cast<GameArea*>(&area));
  piece = pieceIndex;
  time = 0;
  // Must come before the first Apply, which pairs the copy's children with the shape's cells by
  // index.
  BuildGhost(area);
  // The newest children are drawn last: over pieces dragged or set up since the hand was made.
  for (SceneObject* object : {ghost.Get(), hand.Get()}) {
    if (object != nullptr) {
      object->SetActive(true);
      // The copy moves first and the hand second, which leaves the hand above what it carries.
      object->SetParent(Owner(), false);
    }
  }
  // Poses the hand at time 0 straight away, so the last pose of an earlier showing is not seen.
  Apply();
}

void GuideHand::BuildGhost(const GameArea& area) {
  SceneObject* copy = ghost.Get();
  if (copy == nullptr) {
    return;
  }
  for (int i = copy->ChildCount() - 1; i >= 0; --i) {
    SceneObject::Destroy(copy->Child(i));
  }
  if (piece < 0 || static_cast<std::size_t>(piece) >= area.ShapeObjects().size()) {
    return;
  }
  const BoardPiece& shown = *area.ShapeObjects()[static_cast<std::size_t>(piece)];
  for (const auto& tile : shown.tiles) {
    const Engine::Image* picture = tile ? tile->tileBkg.Get() : nullptr;
    if (picture == nullptr) {
      continue;
    }
    SceneObject* cell = SceneObject::Create("ghost_cell", copy);
    cell->Node().anchorMin = {0.5f, 0.5f};
    cell->Node().anchorMax = {0.5f, 0.5f};
    // At the picture's own size, scaled like a cell of the grid, so that its corners match.
    cell->Node().sizeDelta = picture->Node().Size();
    auto* image = cell->AddComponent<Engine::Image>();
    // Look and colour are taken once per Show; later changes to the piece's colours are not
    // followed.
    image->sprite = picture->sprite;
    image->color = picture->color;
    image->raycastTarget = false;
  }
}

void GuideHand::Hide() {
  piece = -1;
  time = 0;
  for (SceneObject* object : {ghost.Get(), hand.Get()}) {
    if (object != nullptr) {
      object->SetActive(false);
    }
  }
}

// Looks both ends up afresh on each call, so a piece that moves is followed. `from` and `to` are
// written only on success.
bool GuideHand::TryGetPath(Vec2& from, Vec2& to) const {
  const GameArea* area = board.Get();
  if (area == nullptr || piece < 0 || static_cast<std::size_t>(piece) >= area->ShapeObjects().size()) {
    return false;
  }
  const BoardPiece& shown = *area->ShapeObjects()[static_cast<std::size_t>(piece)];
  const BoardCell* cell = shown.shape != nullptr ? area->GridTileAt(shown.shape->Anchor()) : nullptr;
  if (shown.tiles.empty() || !shown.tiles.front() || cell == nullptr || !cell->tile) {
    return false;
  }
  from = shown.tiles.front()->Node().WorldPosition();
  to = cell->tile->Node().WorldPosition();
  return true;
}

Vec2 GuideHand::FingertipWorld() const { return hand ? hand->Node().WorldPosition() : Vec2{}; }

float GuideHand::Alpha() const { return fade ? fade->alpha : 0.0f; }

void GuideHand::Update() {
  if (piece < 0) {
    return;
  }
  const GameArea* area = board.Get();
  // The player's own finger is down: the hand steps aside and starts afresh when it lifts.
  if (area != nullptr && area->Drag().IsPointerActive()) {
    time = 0;
  } else {
    time += Engine::Time::DeltaTime();
    if (time >= CycleDuration) {
      // Subtracting keeps the overshoot, so the loop does not drift: 2.41 seconds becomes 0.01,
      // not 0.
      time -= CycleDuration;
    }
  }
  Apply();
}

void GuideHand::Apply() {
  SceneObject* root = hand.Get();
  Engine::FadeGroup* group = fade.Get();
  if (root == nullptr || group == nullptr) {
    return;
  }
  Vec2 from{}, to{};
  const GameArea* area = board.Get();
  Engine::FadeGroup* copyGroup = ghostFade.Get();
  if (!TryGetPath(from, to) || (area != nullptr && area->Drag().IsPointerActive())) {
    // Only the fades change here; both objects stay active and reappear once there is a path and
    // no finger is down.
    group->alpha = 0;
    if (copyGroup != nullptr) {
      copyGroup->alpha = 0;
    }
    return;
  }
  float alpha = 1;
  float scale = 1;
  float travel = 0;
  if (time < FadeInEnd) {
    alpha = Smooth(time / FadeInEnd);
    // Shrinks from 1.15 to 1 as it appears; at 0.15 seconds alpha is 0.5 and scale 1.075.
    scale = 1.15f - 0.15f * alpha;
  } else if (time < PressEnd) {
    scale = 1 - (1 - PressedScale) * Smooth((time - FadeInEnd) / (PressEnd - FadeInEnd));
  } else if (time < MoveEnd) {
    scale = PressedScale;
    // Halfway through the move, at 0.95 seconds, the fingertip is midway between piece and spot.
    travel = Smooth((time - PressEnd) / (MoveEnd - PressEnd));
  } else if (time < ReleaseEnd) {
    travel = 1;
    scale = PressedScale + (1 - PressedScale) * Smooth((time - MoveEnd) / (ReleaseEnd - MoveEnd));
  } else {
    travel = 1;
    // From 1.9 seconds to the end of the cycle the hand rests unseen at the spot.
    alpha = time < FadeOutEnd ? 1 - Smooth((time - ReleaseEnd) / (FadeOutEnd - ReleaseEnd)) : 0.0f;
  }
  group->alpha = alpha;
  Engine::UINode& node = root->Node();
  // The fingertip is the hand's origin, so scaling leaves the pointed spot in place.
  node.localScale = {scale, scale};
  const Vec2 fingertip = from + (to - from) * travel;
  node.SetWorldPosition(fingertip);
  // The copy is held from the press to the release, its anchor cell under the fingertip and each
  // of its cells as it lies in the solution, at the grid's size: it lands on the piece's spot.
  SceneObject* copy = ghost.Get();
  if (copy == nullptr || copyGroup == nullptr || area == nullptr) {
    return;
  }
  const bool held = time >= FadeInEnd && time < ReleaseEnd;
  copyGroup->alpha = held ? GhostAlpha * alpha : 0.0f;
  if (!held) {
    return;
  }
  copy->Node().SetWorldPosition(fingertip);
  // No checks are needed on the index, the shape or the anchor cell: TryGetPath has just succeeded
  // on the same ones.
  const BoardPiece& shown = *area->ShapeObjects()[static_cast<std::size_t>(piece)];
  const BoardCell* anchorCell = area->GridTileAt(shown.shape->Anchor());
  const Vec2 anchorWorld = anchorCell->tile->Node().WorldPosition();
  const Vec2 parentScale = copy->Node().LossyScale();
  for (int i = 0; i < copy->ChildCount() && static_cast<std::size_t>(i) < shown.shape->cellPositions.size(); ++i) {
    const BoardCell* cell = area->GridTileAt(shown.shape->cellPositions[static_cast<std::size_t>(i)]);
    if (cell == nullptr || !cell->tile || parentScale.x == 0 || parentScale.y == 0) {
      continue;
    }
    const Engine::UINode& cellNode = cell->tile->Node();
    const Vec2 cellScale = cellNode.LossyScale();
    Engine::UINode& ghostCell = copy->Child(i)->Node();
    // Divides out the copy's own world scale: a grid cell at 0.6 under a copy at 1.2 gets 0.5, and
    // so appears at the grid's size.
    ghostCell.localScale = {cellScale.x / parentScale.x, cellScale.y / parentScale.y};
    // Each cell keeps its grid offset from the anchor cell. When travel reaches 1 the fingertip is
    // at the anchor, so every cell placed here covers its target exactly.
    ghostCell.SetWorldPosition(fingertip + (cellNode.WorldPosition() - anchorWorld));
  }
}

}  // namespace Tovrek::Tessary
