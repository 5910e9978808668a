/*
 * Swaps registered nodes between two stored placements as the reference area crosses from tall to
 * wide or back. Add records both placements, and Follow, run on enabling and every frame, acts
 * only when the wanted side differs from applied.
 */
#include "ui/OrientationLayout.h"

#include "engine/Canvas.h"

namespace Tovrek {

OrientationLayout::Placement OrientationLayout::Placement::Of(const Engine::UINode& node) {
  return {node.anchorMin, node.anchorMax, node.pivot, node.anchoredPosition, node.sizeDelta};
}

OrientationLayout::Placement OrientationLayout::Placement::At(Engine::Vec2 anchor, Engine::Vec2 position,
                                                              Engine::Vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

void OrientationLayout::Placement::ApplyTo(Engine::UINode& node) const {
  node.anchorMin = anchorMin;
  node.anchorMax = anchorMax;
  node.pivot = pivot;
  node.anchoredPosition = anchoredPosition;
  node.sizeDelta = sizeDelta;
}

void OrientationLayout::Placement::ApplyHorizontallyTo(Engine::UINode& node) const {
  node.anchorMin.x = anchorMin.x;
  node.anchorMax.x = anchorMax.x;
  node.pivot.x = pivot.x;
  node.anchoredPosition.x = anchoredPosition.x;
  node.sizeDelta.x = sizeDelta.x;
}

void OrientationLayout::Add(Engine::UINode& node, const Placement& landscape, bool horizontalOnly) {
  // The portrait placement is read from the node here, before the landscape one can overwrite it
  // below.
  entries.push_back({&node, Placement::Of(node), landscape, horizontalOnly});
  // Follow will not act until the next turn, so a node added while landscape is already applied is
  // placed now.
  if (applied == Applied::Landscape) {
    entries.back().horizontalOnly ? landscape.ApplyHorizontallyTo(node) : landscape.ApplyTo(node);
  }
}

bool OrientationLayout::IsLandscape() {
  const Engine::Vec2 area = Engine::Canvas::ReferenceSize();
  // An exactly square area counts as portrait.
  return area.x > area.y;
}

void OrientationLayout::OnEnable() { Follow(); }

// Every frame rather than on a resize event: the screen size is read straight from the device,
// which every backend updates its own way.
void OrientationLayout::Update() { Follow(); }

void OrientationLayout::Follow() {
  const Applied wanted = IsLandscape() ? Applied::Landscape : Applied::Portrait;
  if (wanted == applied) {
    return;
  }
  // Nothing to put back on the first look in portrait: the nodes are as authored.
  const bool first = applied == Applied::Nothing;
  // Updated before the handlers run, so LandscapeApplied already gives them the new answer.
  applied = wanted;
  if (!(first && wanted == Applied::Portrait)) {
    for (const Entry& entry : entries) {
      // Entries whose node is gone are skipped.
      if (Engine::UINode* node = entry.node.Get()) {
        const Placement& placement = wanted == Applied::Landscape ? entry.landscape : entry.portrait;
        entry.horizontalOnly ? placement.ApplyHorizontallyTo(*node) : placement.ApplyTo(*node);
      }
    }
  }
  // Also runs on the first look in portrait, where no node was moved, so listeners learn the
  // starting orientation.
  onOrientationChanged.Invoke(wanted == Applied::Landscape);
}

}  // namespace Tovrek
