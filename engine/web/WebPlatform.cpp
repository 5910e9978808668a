#include "engine/web/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

// The page follows one finger, the first down: a palm or a second finger on a phone's glass
// neither starts a second drag nor moves the piece under the first.
std::optional<SDL_FingerID> trackedFinger;

int SDLCALL KeepOneFinger(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_FINGERDOWN:
      if (trackedFinger) {
        return 0;
      }
      trackedFinger = event->tfinger.fingerId;
      return 1;
    case SDL_FINGERMOTION:
      return trackedFinger == event->tfinger.fingerId ? 1 : 0;
    case SDL_FINGERUP:
      if (trackedFinger != event->tfinger.fingerId) {
        return 0;
      }
      trackedFinger.reset();
      return 1;
    default:
      return 1;
  }
}

// clang-format off
EM_JS(void, ListenToThePage, (), {
  document.addEventListener("visibilitychange", function() {
    Module._TessaryWebPageHidden(document.visibilityState === "hidden" ? 1 : 0);
  });
  window.addEventListener("pagehide", function() { Module._TessaryWebPageHidden(1); });
  window.addEventListener("pageshow", function() {
    Module._TessaryWebPageHidden(document.visibilityState === "hidden" ? 1 : 0);
  });
  // The back gesture (and the browser's back button) is the game's back key: the page keeps one
  // history entry of its own in front, put back each time it is taken.
  history.pushState({tessary: true}, "");
  window.addEventListener("popstate", function() {
    history.pushState({tessary: true}, "");
    Module._TessaryWebBack();
  });
});
// The page's languages (navigator.languages), comma-separated into `out`; tags are ASCII.
EM_JS(int, ReadPageLanguages, (char* out, int size), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var text = Array.prototype.join.call(list, ",");
  var n = 0;
  for (var i = 0; i < text.length && n + 1 < size; ++i) {
    var c = text.charCodeAt(i);
    if (c < 128) { HEAPU8[out + n] = c; n++; }
  }
  HEAPU8[out + n] = 0;
  return n;
});
// clang-format on

std::vector<std::string> PageLanguages() {
  std::array<char, 512> buffer{};
  const int length = ReadPageLanguages(buffer.data(), static_cast<int>(buffer.size()));
  std::vector<std::string> tags;
  std::string tag;
  for (int i = 0; i <= length; ++i) {
    const char c = i < length ? buffer[static_cast<std::size_t>(i)] : ',';
    if (c == ',') {
      if (!tag.empty()) {
        tags.push_back(tag);
      }
      tag.clear();
    } else {
      tag += c;
    }
  }
  return tags;
}

}  // namespace

namespace Tovrek::Engine {

std::unique_ptr<WebPlatform> WebPlatform::Create(const PlatformOptions& options, std::string& error) {
  std::unique_ptr<WebPlatform> platform(new WebPlatform());
  platform->window = SdlPlatform::Create(options, error);
  if (platform->window == nullptr) {
    return nullptr;
  }
  platform->window->LetHostPaceFrames();
  SDL_SetEventFilter(KeepOneFinger, nullptr);
  // SDL's own focus and visibility events pause and resume too; both paths meet in SetPaused, so
  // the game hears each change once.
  WebPlatform* raw = platform.get();
  platform->window->onApplicationPause = [raw](bool value) { raw->SetPaused(value); };
  current = raw;
  ListenToThePage();
  Device::SetPreferredLanguages(PageLanguages());
  return platform;
}

WebPlatform::~WebPlatform() {
  if (current == this) {
    current = nullptr;
  }
}

void WebPlatform::SetPaused(bool value) {
  if (paused == value) {
    return;
  }
  paused = value;
  if (onApplicationPause) {
    onApplicationPause(value);
  }
}

void WebPlatform::OnPageHidden(bool hidden) { SetPaused(hidden); }

bool WebPlatform::PumpEvents() { return window->PumpEvents(); }
float WebPlatform::NextFrameSeconds() { return window->NextFrameSeconds(); }
bool WebPlatform::DrawFrame(Scene& scene) { return window->DrawFrame(scene); }
bool WebPlatform::SaveScreenshot(const std::string& path) { return window->SaveScreenshot(path); }
AudioDevice& WebPlatform::Audio() { return window->Audio(); }
void WebPlatform::SetFullscreen(bool on) { window->SetFullscreen(on); }
bool WebPlatform::IsFullscreen() const { return window->IsFullscreen(); }
UIRenderer& WebPlatform::UI() { return window->UI(); }

}  // namespace Tovrek::Engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void TessaryWebPageHidden(int hidden) {
  if (auto* platform = Tovrek::Engine::WebPlatform::Current()) {
    platform->OnPageHidden(hidden != 0);
  }
}

EMSCRIPTEN_KEEPALIVE void TessaryWebBack() {
  Tovrek::Engine::InputEvent input;
  input.type = Tovrek::Engine::InputEvent::Type::KeyDown;
  input.key = "escape";
  Tovrek::Engine::Input::Queue(std::move(input));
}
}
