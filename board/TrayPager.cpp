#include "board/TrayPager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Canvas.h"

namespace Tovrek::Tessary {

using Engine::Color;
using Engine::SceneObject;
using Engine::SpriteShape;
using Engine::Vec2;

namespace {

// The controls sit on the tray's panel colour family: quiet, but plainly buttons.
const Color ArrowFace = Color::FromHex("#3C4658");
const Color ArrowMark = Color::FromHex("#F4F6FA");
const Color DotOn = Color::FromHex("#F4F6FA");
const Color DotOff = Color{0.96f, 0.97f, 0.98f, 0.3f};
constexpr float ArrowSize = 96;
constexpr float DotSize = 20;
constexpr float DotGap = 16;
// A swipe is at least this long, in reference units, and at least twice as wide as it is high.
constexpr float SwipeLength = 110;

struct Fit {
  Vec2 slot;
  float scale = 0;
};

Fit FitPieces(const TrayPager::Request& request, Vec2 area, int columns, int rows) {
  const float cols = static_cast<float>(columns);
  const float rowCount = static_cast<float>(rows);
  Fit fit;
  fit.slot = {(area.x - 2 * request.padding - request.spacing.x * (cols - 1)) / cols,
              (area.y - 2 * request.padding - request.spacing.y * (rowCount - 1)) / rowCount};
  fit.scale = request.maxScale;
  for (const Vec2& piece : request.pieces) {
    if (piece.x > 0) {
      fit.scale = std::min(fit.scale, fit.slot.x / piece.x);
    }
    if (piece.y > 0) {
      fit.scale = std::min(fit.scale, fit.slot.y / piece.y);
    }
  }
  return fit;
}

// The best arrangement of `perPage` slots in `area`: the largest scale over every row count.
TrayPager::Plan BestFor(const TrayPager::Request& request, Vec2 area, int perPage) {
  TrayPager::Plan best;
  best.perPage = perPage;
  best.scale = -1;
  for (int rows = 1; rows <= perPage; ++rows) {
    const int columns = (perPage + rows - 1) / rows;
    if (columns * (rows - 1) >= perPage) {
      break;  // a row would stay empty
    }
    const Fit fit = FitPieces(request, area, columns, rows);
    if (fit.slot.x <= 0 || fit.slot.y <= 0) {
      continue;
    }
    // A bigger slot breaks a tie of scales: a larger touch target for the same picture.
    const bool better =
        fit.scale > best.scale + 1e-4f || (std::fabs(fit.scale - best.scale) <= 1e-4f &&
                                           std::min(fit.slot.x, fit.slot.y) > std::min(best.slot.x, best.slot.y));
    if (better) {
      best.columns = columns;
      best.rows = rows;
      best.slot = fit.slot;
      best.scale = fit.scale;
    }
  }
  return best;
}

bool Readable(const TrayPager::Request& request, const TrayPager::Plan& plan) {
  return plan.scale >= request.minScale - 1e-4f && std::min(plan.slot.x, plan.slot.y) >= request.minSlot - 1e-3f;
}

}  // namespace

TrayPager::Plan TrayPager::Choose(const Request& request) {
  const int count = std::max(1, static_cast<int>(request.pieces.size()));
  Plan whole = BestFor(request, request.region, count);
  whole.traySize = request.region;
  if (Readable(request, whole)) {
    return whole;
  }
  // Paged: the arrows take a strip at each side and the dots one below.
  const Vec2 area{request.region.x - 2 * ArrowRoom, request.region.y - DotsRoom};
  for (int perPage = count - 1; perPage >= 1; --perPage) {
    Plan plan = BestFor(request, area, perPage);
    if (Readable(request, plan) || perPage == 1) {
      plan.traySize = area;
      plan.trayShift = {0, DotsRoom / 2};
      return plan;
    }
  }
  return whole;  // a single piece that fits nowhere: drawn as large as its one slot allows
}

void TrayPager::Build(SceneObject* parent, Vec2 centre, Vec2 size, int pieces, int perPage_) {
  Clear();
  perPage = std::max(1, perPage_);
  pageCount = std::max(1, (pieces + perPage - 1) / perPage);
  currentPage = 0;
  if (pageCount <= 1 || parent == nullptr) {
    return;
  }
  SceneObject* folder = SceneObject::Create("tray_pager", parent);
  folder->Node().sizeDelta = {0, 0};
  controls = folder;
  const float side = size.x / 2 + ArrowRoom / 2;
  previous = MakeArrow(folder, centre - Vec2{side, 0}, false);
  next = MakeArrow(folder, centre + Vec2{side, 0}, true);
  const float width = static_cast<float>(pageCount) * DotSize + static_cast<float>(pageCount - 1) * DotGap;
  const float y = centre.y - size.y / 2 - DotsRoom / 2;
  for (int i = 0; i < pageCount; ++i) {
    SceneObject* dot = SceneObject::Create("page_dot_" + std::to_string(i), folder);
    dot->Node().sizeDelta = {DotSize, DotSize};
    dot->Node().anchoredPosition = {centre.x - width / 2 + DotSize / 2 + static_cast<float>(i) * (DotSize + DotGap), y};
    auto* image = dot->AddComponent<Engine::Image>();
    image->sprite.shape = SpriteShape::Circle;
    image->raycastTarget = false;
    dots.emplace_back(image);
  }
  RefreshControls();
}

Engine::Button* TrayPager::MakeArrow(SceneObject* parent, Vec2 at, bool forward) {
  SceneObject* arrow = SceneObject::Create(forward ? "tray_next_page" : "tray_previous_page", parent);
  arrow->Node().sizeDelta = {ArrowSize, ArrowSize};
  arrow->Node().anchoredPosition = at;
  auto* face = arrow->AddComponent<Engine::Image>();
  face->sprite.shape = SpriteShape::Circle;
  face->color = ArrowFace;
  // A chevron of two rounded bars meeting at the point, which faces the way the page goes.
  const float length = ArrowSize * 0.4f;
  const float thickness = ArrowSize * 0.1f;
  const float sign = forward ? -1.0f : 1.0f;
  for (int i = 0; i < 2; ++i) {
    const float up = i == 0 ? 1.0f : -1.0f;
    SceneObject* bar = SceneObject::Create("mark", arrow);
    bar->Node().sizeDelta = {length, thickness};
    bar->Node().anchoredPosition = {sign * length * 0.18f - sign * ArrowSize * 0.05f, up * length * 0.3f};
    bar->Node().rotationZ = up * sign * 45.0f;
    auto* image = bar->AddComponent<Engine::Image>();
    image->sprite.shape = SpriteShape::RoundedRectangle;
    image->sprite.cornerRadius = thickness * 0.5f;
    image->color = ArrowMark;
    image->raycastTarget = false;
  }
  auto* button = arrow->AddComponent<Engine::Button>();
  button->targetGraphic = face;
  const int step = forward ? 1 : -1;
  button->onClick.Add([this, step] { Turn(step); });
  return button;
}

void TrayPager::Clear() {
  SceneObject::Destroy(controls.Get());
  controls = nullptr;
  previous = nullptr;
  next = nullptr;
  dots.clear();
  pageCount = 1;
  currentPage = 0;
  perPage = 0;
  swipeTracked = false;
}

void TrayPager::ShowPage(int page) {
  const int clamped = std::clamp(page, 0, std::max(0, pageCount - 1));
  if (clamped == currentPage) {
    return;
  }
  currentPage = clamped;
  RefreshControls();
  if (onTurned) {
    onTurned();
  }
}

void TrayPager::RefreshControls() {
  if (Engine::Button* button = previous.Get()) {
    button->SetInteractable(currentPage > 0);
  }
  if (Engine::Button* button = next.Get()) {
    button->SetInteractable(currentPage + 1 < pageCount);
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (Engine::Image* dot = dots[i].Get()) {
      dot->color = static_cast<int>(i) == currentPage ? DotOn : DotOff;
    }
  }
}

void TrayPager::Apply(const std::vector<SceneObject*>& slots) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != nullptr) {
      slots[i]->SetActive(IsOnShow(static_cast<int>(i)));
    }
  }
}

void TrayPager::OnPress(Vec2 screen, bool inTray, int pointerId) {
  if (swipeTracked) {
    return;  // one finger at a time, as the drag
  }
  swipeTracked = inTray && IsPaged();
  swipePointer = pointerId;
  swipeFrom = screen;
}

int TrayPager::OnRelease(Vec2 screen, bool inTray, int pointerId) {
  if (!swipeTracked || pointerId != swipePointer) {
    return 0;
  }
  swipeTracked = false;
  if (!inTray) {
    return 0;
  }
  const float scale = Engine::Canvas::ScaleFactor();
  const Vec2 moved = (screen - swipeFrom) / (scale > 0 ? scale : 1);
  if (std::fabs(moved.x) < SwipeLength || std::fabs(moved.x) < 2 * std::fabs(moved.y)) {
    return 0;
  }
  // The pieces follow the finger: a swipe to the left brings the next page in from the right.
  return moved.x < 0 ? 1 : -1;
}

}  // namespace Tovrek::Tessary
