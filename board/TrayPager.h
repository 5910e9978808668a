#pragma once

#include <functional>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

// The tray when its pieces do not all fit at a readable size: it shows them a page at a time,
// with an arrow button at each side and a row of dots below that tells which page is on show.
// The player turns a page with an arrow or with a sideways swipe across the tray.
//
// It owns only what a player sees of the paging (arrows, dots, which slots are on show); the
// board decides which piece lies in which slot.
class TrayPager {
public:
  // What a page layout has to respect. Sizes are in the tray's reference units.
  struct Request {
    Engine::Vec2 region;               // the tray's whole rectangle
    float padding = 0;                 // inside the tray, on every side
    Engine::Vec2 spacing;              // between slots
    std::vector<Engine::Vec2> pieces;  // every piece's natural size
    float minScale = 0;                // pieces are never drawn smaller than this
    float maxScale = 1;                // nor, when paged, larger than on the grid
    float minSlot = 0;                 // a slot's shorter side, the touch target
  };
  struct Plan {
    int perPage = 0;
    int columns = 1;
    int rows = 1;
    Engine::Vec2 slot;       // a slot's size
    float scale = 1;         // every piece's scale in the tray
    Engine::Vec2 trayShift;  // where the slots' rectangle sits, from the tray's own centre
    Engine::Vec2 traySize;   // and its size; the rest is the arrows' and dots' room
    int Pages(int pieces) const { return perPage > 0 ? (pieces + perPage - 1) / perPage : 1; }
  };

  // Room kept for the paging controls, in reference units.
  static constexpr float ArrowRoom = 110;
  static constexpr float DotsRoom = 44;
  // 48 dp at the reference width of 1080 units for 360 dp.
  static constexpr float MinTouchTarget = 48 * 1080.0f / 360;
  // The least share of the grid's scale a tray piece is drawn at.
  static constexpr float MinShareOfGridScale = 0.6f;

  // The layout with the fewest pages that keeps every piece at least at `minScale` in a slot at
  // least `minSlot` wide and high, and among those the largest scale. One piece a page when
  // nothing else does.
  static Plan Choose(const Request& request);

  // Shows paging for `pieces` pieces, `perPage` a page, with its controls under `parent` around
  // the slots' rectangle (`centre`, `size`, in `parent`'s space). Earlier controls are removed.
  void Build(Engine::SceneObject* parent, Engine::Vec2 centre, Engine::Vec2 size, int pieces, int perPage);
  // Removes the controls; every slot shows again.
  void Clear();

  bool IsPaged() const { return pageCount > 1; }
  int PageCount() const { return pageCount; }
  int CurrentPage() const { return currentPage; }
  int PageOf(int piece) const { return perPage > 0 ? piece / perPage : 0; }
  bool IsOnShow(int piece) const { return !IsPaged() || PageOf(piece) == currentPage; }
  // Turns to the page (clamped); the slots that leave are hidden by the board's next Apply.
  void ShowPage(int page);
  void Turn(int step) { ShowPage(currentPage + step); }
  // The arrow buttons, for the automation that turns pages as a player would; null when unpaged.
  Engine::Button* PreviousButton() const { return previous.Get(); }
  Engine::Button* NextButton() const { return next.Get(); }
  // Shows the slots of the current page and hides the others; called after every turn.
  void Apply(const std::vector<Engine::SceneObject*>& slots) const;

  // Told after the page on show changed, by an arrow, a swipe or ShowPage.
  std::function<void()> onTurned;

  // A swipe: a press in the tray, released in the tray far enough to one side, mostly sideways.
  // (A piece carried out of the tray onto the grid turns no page, whichever way it went.)
  void OnPress(Engine::Vec2 screen, bool inTray, int pointerId);
  // The step the swipe turns by (0 when it was none).
  int OnRelease(Engine::Vec2 screen, bool inTray, int pointerId);

private:
  Engine::Button* MakeArrow(Engine::SceneObject* parent, Engine::Vec2 at, bool forward);
  void RefreshControls();

  int pageCount = 1;
  int currentPage = 0;
  int perPage = 0;
  Engine::Handle<Engine::SceneObject> controls;
  Engine::Handle<Engine::Button> previous;
  Engine::Handle<Engine::Button> next;
  std::vector<Engine::Handle<Engine::Image>> dots;
  bool swipeTracked = false;
  int swipePointer = 0;
  Engine::Vec2 swipeFrom{};
};

}  // namespace Tovrek::Tessary
