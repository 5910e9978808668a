/*
 * Builds the test ads out of scene objects and runs their countdowns. A banner is laid out once
 * and then stays until Remove. A full-screen ad counts down in Update; a reward video then
 * finishes by itself, while an interstitial gets its close button and waits for Close or the back
 * key. These endings all go through Finish, which destroys the object and reports the result once.
 */
#include "ads/local/LocalAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace Tovrek {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vec2;

constexpr Color BannerColor{0.16f, 0.18f, 0.22f, 1};
constexpr Color FullScreenColor{0.08f, 0.09f, 0.12f, 1};
constexpr Color TestLabelColor{1.0f, 0.84f, 0.25f, 1};

SceneObject* CreateCanvasObject(const std::string& name, int sortingOrder) {
  SceneObject* object = SceneObject::Create(name);
  auto* canvas = object->AddComponent<Engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  object->Node().Stretch();
  return object;
}

// The anchors are fractions of the parent and the size delta is zero, so the label fills exactly
// the anchored rectangle: {0, 0} to {1, 1} covers the whole parent.
Engine::TextLabel* AddLabel(SceneObject* parent, const std::string& name, const std::string& text, float fontSize,
                            Vec2 anchorMin, Vec2 anchorMax, Color color) {
  SceneObject* object = SceneObject::Create(name, parent);
  object->Node().SetAnchors(anchorMin, anchorMax);
  object->Node().sizeDelta = {0, 0};
  object->Node().anchoredPosition = {0, 0};
  auto* label = object->AddComponent<Engine::TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->wrap = true;
  return label;
}

}  // namespace

LocalAdOverlay* LocalAdOverlay::CreateBanner(const LocalAdSize& size, LocalAdPosition position) {
  SceneObject* root = CreateCanvasObject("LocalAdNetwork Banner", BannerSortingOrder);
  auto* overlay = root->AddComponent<LocalAdOverlay>();
  overlay->kind = Kind::Banner;

  // The banner's size is in device pixels; the canvas draws in reference units.
  const float scale = Engine::Canvas::ScaleFactor() > 0 ? Engine::Canvas::ScaleFactor() : 1.0f;
  // At a scale factor of 2, 100 device pixels become 50 units. A factor of zero or less is
  // replaced by 1, which keeps the division valid.
  const float height = size.HeightInPixels() / scale;
  const float width = size.fullWidth ? 0 : size.WidthInPixels() / scale;
  SceneObject* strip = SceneObject::Create("Strip", root);
  Engine::UINode& node = strip->Node();
  const bool top =
      position == LocalAdPosition::Top || position == LocalAdPosition::TopLeft || position == LocalAdPosition::TopRight;
  // 1 is the top edge and 0 the bottom. A position that isn't one of the three top ones goes to
  // the bottom, and one that names no corner stays centred at x = 0.5.
  const float y = top ? 1.0f : 0.0f;
  float x = 0.5f;
  if (position == LocalAdPosition::TopLeft || position == LocalAdPosition::BottomLeft) {
    x = 0;
  } else if (position == LocalAdPosition::TopRight || position == LocalAdPosition::BottomRight) {
    x = 1;
  }
  if (size.fullWidth) {
    // The anchors already span the parent's width, so the width delta stays 0 and only the height
    // is given.
    node.SetAnchors({0, y}, {1, y});
    node.pivot = {0.5f, y};
    node.sizeDelta = {0, height};
  } else {
    // Anchor and pivot are the same point, so the strip's own corner or edge lies on the screen's:
    // TopRight gives {1, 1} for both and the strip grows inwards.
    node.SetAnchors({x, y}, {x, y});
    node.pivot = {x, y};
    node.sizeDelta = {width, height};
  }
  node.anchoredPosition = {0, 0};
  auto* image = strip->AddComponent<Engine::Image>();
  image->color = BannerColor;
  // The text takes 45% of the strip's height but is never under 12: a height of 50 gives 22.5, and
  // a height of 20 would give 9 and gets 12.
  AddLabel(strip, "Label", "TEST AD · banner", std::max(12.0f, height * 0.45f), {0, 0}, {1, 1}, TestLabelColor);
  return overlay;
}

LocalAdOverlay* LocalAdOverlay::CreateFullScreen(Kind kind, float seconds, std::function<void(bool)> onFinished) {
  const bool reward = kind == Kind::RewardVideo;
  SceneObject* root =
      CreateCanvasObject(reward ? "LocalAdNetwork RewardVideo" : "LocalAdNetwork Interstitial", FullScreenSortingOrder);
  auto* overlay = root->AddComponent<LocalAdOverlay>();
  // Any kind other than RewardVideo is built as an interstitial.
  overlay->kind = reward ? Kind::RewardVideo : Kind::Interstitial;
  // Without a positive duration the countdown starts finished: an interstitial can be closed at
  // once, and a reward video ends on its first Update.
  overlay->remaining = seconds > 0 ? seconds : 0;
  overlay->onFinished = std::move(onFinished);

  SceneObject* background = SceneObject::Create("Background", root);
  background->Node().Stretch();
  auto* image = background->AddComponent<Engine::Image>();
  image->color = FullScreenColor;  // a raycast target: touches stop here
  AddLabel(background, "Title", "TEST AD", 120, {0.1f, 0.6f}, {0.9f, 0.75f}, TestLabelColor);
  AddLabel(background, "Kind", reward ? "Reward video" : "Interstitial", 64, {0.1f, 0.5f}, {0.9f, 0.6f},
           Color::White());
  overlay->countdownLabel =
      AddLabel(background, "Countdown", "", 56, {0.1f, 0.4f}, {0.9f, 0.5f}, Color{0.8f, 0.8f, 0.8f, 1});

  if (!reward) {
    SceneObject* closeObject = SceneObject::Create("Close", background);
    closeObject->Node().SetAnchors({1, 1}, {1, 1});
    closeObject->Node().pivot = {1, 1};
    closeObject->Node().anchoredPosition = {-40, -40};
    closeObject->Node().sizeDelta = {240, 110};
    auto* closeImage = closeObject->AddComponent<Engine::Image>();
    closeImage->color = Color{0.3f, 0.32f, 0.38f, 1};
    AddLabel(closeObject, "Label", "Close", 56, {0, 0}, {1, 1}, Color::White());
    auto* button = closeObject->AddComponent<Engine::Button>();
    Engine::Handle<LocalAdOverlay> self(overlay);
    button->onClick.Add([self] {
      if (LocalAdOverlay* target = self.Get()) {
        target->Close();
      }
    });
    overlay->closeButton = button;
    // Inactive while there is time left; Update turns it on when the countdown reaches zero.
    closeObject->SetActive(overlay->remaining <= 0);
  }
  overlay->RefreshCountdown();
  return overlay;
}

// Doesn't call onFinished, so an owner that takes its ad away gets no report of it ending.
void LocalAdOverlay::Remove(const Engine::Handle<LocalAdOverlay>& overlay) {
  if (LocalAdOverlay* target = overlay.Get(); target != nullptr && target->Owner() != nullptr) {
    SceneObject::Destroy(target->Owner());
  }
}

std::string LocalAdOverlay::CountdownText() const {
  // Rounded up, so 2.3 seconds left reads 3 and 0 appears only when the time has really run out.
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (kind == Kind::RewardVideo) {
    return "Reward in " + std::to_string(seconds);
  }
  if (kind == Kind::Interstitial) {
    return seconds > 0 ? "Close in " + std::to_string(seconds) : "";
  }
  return "";
}

void LocalAdOverlay::RefreshCountdown() {
  if (Engine::TextLabel* label = countdownLabel.Get()) {
    const std::string text = CountdownText();
    // The text changes about once a second, so the label is left alone on the frames between.
    if (label->text != text) {
      label->text = text;
    }
  }
}

void LocalAdOverlay::Update() {
  if (kind == Kind::Banner || finished) {
    return;
  }
  if (remaining > 0) {
    remaining -= Engine::Time::UnscaledDeltaTime();
    // Held at zero so that RemainingSeconds never reports a negative time.
    if (remaining < 0) {
      remaining = 0;
    }
    RefreshCountdown();
  }
  if (remaining <= 0) {
    if (kind == Kind::RewardVideo) {
      Finish(true);
    } else if (Engine::Button* button = closeButton.Get(); button != nullptr && !button->Owner()->ActiveSelf()) {
      // The active check limits this to the first frame after the countdown, though Update keeps
      // coming here until the ad is closed.
      button->Owner()->SetActive(true);
    }
  }
}

void LocalAdOverlay::Close() {
  if (CanClose()) {
    Finish(true);
  }
}

void LocalAdOverlay::OnBackKey() {
  if (kind == Kind::RewardVideo) {
    // With 2 seconds left this reports false, a video stopped early. It reports true only if the
    // countdown is already at zero.
    Finish(remaining <= 0);
  } else {
    Close();
  }
}

// The finished flag is raised first, so a second call, or one made from inside the callback, does
// nothing and Update stops counting. The callback is moved to a local because the overlay is
// handed to Destroy before it runs and must not be needed any more.
void LocalAdOverlay::Finish(bool ranOut) {
  if (finished) {
    return;
  }
  finished = true;
  std::function<void(bool)> callback = std::move(onFinished);
  onFinished = nullptr;
  SceneObject::Destroy(Owner());
  if (callback) {
    callback(ranOut);
  }
}

}  // namespace Tovrek
