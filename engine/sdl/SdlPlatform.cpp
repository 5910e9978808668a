#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIRenderer.h"

namespace Tovrek::Engine {

namespace {

constexpr float FallbackDpi = 160;
constexpr float LongestFrame = 0.1f;

std::string NoDisplay(const std::string& reason) {
  return "no display: " + reason + "; run with --headless or under a virtual display (xvfb-run)";
}

std::string KeyName(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) {
    return "escape";  // a phone's back key is the game's back key
  }
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string& error) {
  // Before any texture exists, so that scaled pictures are filtered.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  // With no display at all SDL falls back to a driver that shows nothing; a window nobody can
  // see is worse than a clear refusal, unless that driver was asked for on purpose (tests).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      (asked == nullptr || std::string(asked) != driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = NoDisplay("there is no X11 or Wayland display");
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  platform->fixedDt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
  platform->window = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width > 0 ? options.width : 540,
      options.height > 0 ? options.height : 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (platform->window == nullptr) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* sdlRenderer =
      SDL_CreateRenderer(platform->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (sdlRenderer == nullptr) {
    Log::Info(std::string("[Platform] No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    sdlRenderer = SDL_CreateRenderer(platform->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlRenderer == nullptr) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  platform->renderer = std::make_unique<Renderer>(sdlRenderer);
  platform->ui = std::make_unique<UIRenderer>(*platform->renderer, options.assetsDir);

  std::string audioError;
  platform->mixer = MixerAudioDevice::Open(audioError);
  if (platform->mixer == nullptr) {
    Log::Info("[Platform] No sound device (" + audioError + "); the game plays silently");
  }
  AudioDevice::SetCurrent(&platform->Audio());
  Device::SetSafeArea({});
  platform->UpdateScreen();
  platform->lastCounter = SDL_GetPerformanceCounter();
  return platform;
}

SdlPlatform::~SdlPlatform() {
  if (&AudioDevice::Current() == &Audio()) {
    AudioDevice::SetCurrent(nullptr);
  }
  mixer.reset();
  ui.reset();
  renderer.reset();
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

AudioDevice& SdlPlatform::Audio() {
  if (mixer != nullptr) {
    return *mixer;
  }
  return silent;
}

void SdlPlatform::UpdateScreen() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer->Native(), &width, &height);
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) {
    dpi = FallbackDpi;
  }
  Device::SetScreen({static_cast<float>(width), static_cast<float>(height)}, dpi);
}

SdlPlatform::Point SdlPlatform::ToScreen(float windowX, float windowY) const {
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  const Vec2 output = renderer->OutputSize();
  // On high-DPI screens the window's points and the renderer's pixels differ.
  const float scaleX = output.x / static_cast<float>(std::max(windowWidth, 1));
  const float scaleY = output.y / static_cast<float>(std::max(windowHeight, 1));
  return {windowX * scaleX, output.y - windowY * scaleY};
}

int SdlPlatform::FingerIndex(std::int64_t finger, bool release) {
  auto found = fingers.find(finger);
  int index = 0;
  if (found != fingers.end()) {
    index = found->second;
  } else {
    // The lowest index no finger on the screen uses, as a phone numbers its touches.
    while (std::any_of(fingers.begin(), fingers.end(), [index](const auto& entry) { return entry.second == index; })) {
      ++index;
    }
    fingers[finger] = index;
  }
  if (release) {
    fingers.erase(finger);
  }
  return index;
}

void SdlPlatform::SetPaused(bool value) {
  if (paused == value) {
    return;
  }
  paused = value;
  if (onApplicationPause) {
    onApplicationPause(value);
  }
}

bool SdlPlatform::PumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event, open);
  }
  return open;
}

void SdlPlatform::HandleEvent(const SDL_Event& event, bool& open) {
  switch (event.type) {
    case SDL_QUIT:
      open = false;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          open = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreen();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer may have lost every texture; they are made again on the next draw.
      ui->ReleaseTextures();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        const Point p = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        InputEvent input;
        input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        input.pointerId = -1;
        input.position = {p.x, p.y};
        Input::Queue(std::move(input));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        const Point p = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        InputEvent input;
        input.type = InputEvent::Type::PointerMove;
        input.pointerId = -1;
        input.position = {p.x, p.y};
        Input::Queue(std::move(input));
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const Point p = ToScreen(static_cast<float>(x), static_cast<float>(y));
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputEvent input;
        input.type = InputEvent::Type::Wheel;
        input.pointerId = -1;
        input.position = {p.x, p.y};
        input.wheel = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
        Input::Queue(std::move(input));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 output = renderer->OutputSize();
      InputEvent input;
      input.type = event.type == SDL_FINGERDOWN
                       ? InputEvent::Type::PointerDown
                       : (event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove);
      input.pointerId = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERUP);
      // Touch positions come as fractions of the window, top-left origin.
      input.position = {event.tfinger.x * output.x, (1.0f - event.tfinger.y) * output.y};
      input.isTouch = true;
      Input::Queue(std::move(input));
      break;
    }
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) {
        InputEvent input;
        input.type = InputEvent::Type::KeyDown;
        input.key = KeyName(event.key.keysym.sym);
        Input::Queue(std::move(input));
      }
      break;
    default:
      break;
  }
}

float SdlPlatform::NextFrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - lastCounter) /
                         static_cast<double>(std::max<std::uint64_t>(SDL_GetPerformanceFrequency(), 1));
  lastCounter = now;
  return std::clamp(static_cast<float>(seconds), 0.0f, LongestFrame);
}

bool SdlPlatform::DrawFrame(Scene& scene) {
  UpdateScreen();
  ui->Draw(scene);
  Audio().Update();
  bool saved = true;
  // Read back before presenting: after it the back buffer's content is undefined.
  if (const std::string path = Device::TakeScreenshotRequest(); !path.empty()) {
    saved = renderer->SavePng(path);
  }
  SDL_RenderPresent(renderer->Native());
  return saved;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  // The presented frame cannot be read back, so the scene is drawn again as it stands; time has
  // not moved since, so it is the same picture.
  if (Scene* scene = Scene::Current()) {
    ui->Draw(*scene);
  }
  return renderer->SavePng(path);
}

void SdlPlatform::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[Platform] Cannot change full screen: ") + SDL_GetError());
    return;
  }
  fullscreen = on;
  UpdateScreen();
}

}  // namespace Tovrek::Engine
