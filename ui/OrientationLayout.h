#pragma once

#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/UINode.h"

namespace Tovrek {

// Places nodes one way in a window taller than wide and another way in a window wider than tall,
// and follows the window when it is turned or resized across the line. The portrait placement is
// what the node was authored with; the landscape one is given beside it.
class OrientationLayout : public Engine::ComponentOf<OrientationLayout> {
public:
  struct Placement {
    Engine::Vec2 anchorMin{0.5f, 0.5f};
    Engine::Vec2 anchorMax{0.5f, 0.5f};
    Engine::Vec2 pivot{0.5f, 0.5f};
    Engine::Vec2 anchoredPosition{};
    Engine::Vec2 sizeDelta{100, 100};

    static Placement Of(const Engine::UINode& node);
    // At one anchor point of the parent, like the scene builders' boxes.
    static Placement At(Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size);
    void ApplyTo(Engine::UINode& node) const;
    // Only the horizontal half, leaving the vertical one to whoever else places the node (the
    // safe area and the banner move a screen's top and bottom edges).
    void ApplyHorizontallyTo(Engine::UINode& node) const;
  };
  struct Entry {
    Engine::Handle<Engine::UINode> node;
    Placement portrait;
    Placement landscape;
    bool horizontalOnly = false;
  };

  std::vector<Entry> entries;
  // Runs after the placements changed, with whether the window is landscape now, for what a
  // placement does not cover (a grid's column count).
  Engine::Action<bool> onOrientationChanged;

  // The node keeps its placement of now for portrait windows and takes `landscape` in wide ones.
  void Add(Engine::UINode& node, const Placement& landscape, bool horizontalOnly = false);
  // A window wider than tall, where the reference area widens with it (Canvas::ReferenceSize).
  static bool IsLandscape();
  // Whether the landscape placements are the ones applied.
  bool LandscapeApplied() const { return applied == Applied::Landscape; }

  void OnEnable() override;
  void Update() override;

private:
  enum class Applied { Nothing, Portrait, Landscape };
  void Follow();

  Applied applied = Applied::Nothing;
};

}  // namespace Tovrek
