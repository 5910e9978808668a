#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/io/FileStorage.h"
#include "engine/sdl/MixerAudioDevice.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/UIRenderer.h"
#include "engine/sdl/WindowPlacement.h"

namespace Tovrek::Engine {

namespace {

constexpr float FallbackDpi = 160;
constexpr float LongestFrame = 0.1f;
// Without vsync the loop paces itself at this rate, sleeping in between.
constexpr double PacedFrame = 1.0 / 60.0;
// A presented frame shorter than this means vsync is not holding frames back; after this many
// of them in a row the loop paces itself. No real display refreshes that fast.
constexpr double ImpossibleVsyncFrame = 1.0 / 250.0;
constexpr int QuickFramesBeforePacing = 30;
// While the window is minimised the loop only wakes this often, to notice signals and requests.
constexpr int MinimisedWakeMs = 100;
// When SDL knows no display area, the window is only kept below this.
constexpr int LargestWindowWithoutDisplay = 16384;
// Before the window manager has framed the window its title bar's height is unknown; this much
// is kept free above the window so the bar opens on the screen (refitted once the frame is known).
constexpr WindowFrame AssumedFrame{32, 0, 0, 0};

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

// The window's icon, in the one picture format SDL reads by itself: SDL_image is opened only when
// the game first shows a picture, well after the window is up.
constexpr const char* WindowIconAsset = "icons/window.bmp";

std::string RememberedPlacePath() { return FileStorage::DataFolder() + "/" + std::string(WindowPlacement::FileName); }

// The usable area (the display without its panels and docks) of the display the box's centre is
// on, else of the first display.
WindowBox UsableArea(const WindowBox& box) {
  int chosen = 0;
  const SDL_Point centre{box.x + box.width / 2, box.y + box.height / 2};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) {
      chosen = display;
      break;
    }
  }
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(chosen, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return {0, 0, LargestWindowWithoutDisplay, LargestWindowWithoutDisplay};
  }
  return {usable.x, usable.y, usable.w, usable.h};
}

bool IsFullscreenFlags(std::uint32_t flags) {
  return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP ||
         (flags & SDL_WINDOW_FULLSCREEN) != 0;
}

// The user's languages as tags ("de-AT"), most wanted first; SDL asks the system (LANGUAGE and
// LANG on Linux).
std::vector<std::string> PreferredLocales() {
  std::vector<std::string> tags;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) {
    return tags;
  }
  for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
    tags.push_back(locale->country != nullptr ? std::string(locale->language) + "-" + locale->country
                                              : std::string(locale->language));
  }
  SDL_free(locales);
  return tags;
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
  bool placed = false;
  const WindowBox opening = OpeningPlace(options, placed);
  platform->window = SDL_CreateWindow(options.title.c_str(), opening.x, opening.y, opening.width, opening.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (platform->window == nullptr) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  platform->FitInsideFrame(placed);
  platform->SetIcon(options.assetsDir);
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
  SDL_RendererInfo info{};
  platform->vsync = SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // Frames are kept in a texture of the window's size and only what changed is drawn again.
  platform->renderer = std::make_unique<Renderer>(sdlRenderer, Renderer::Output::Window);
  platform->ui = std::make_unique<UIRenderer>(*platform->renderer, options.assetsDir);

  platform->audio = std::make_unique<DeferredAudioDevice>(
      [](std::string& why) -> std::unique_ptr<AudioDevice> { return MixerAudioDevice::Open(why); });
  AudioDevice::SetCurrent(&platform->Audio());
  Device::SetSafeArea({});
  Device::SetPreferredLanguages(PreferredLocales());
  platform->UpdateScreen();
  platform->lastCounter = SDL_GetPerformanceCounter();
  platform->lastPump = platform->lastCounter;
  return platform;
}

SdlPlatform::~SdlPlatform() {
  if (&AudioDevice::Current() == &Audio()) {
    AudioDevice::SetCurrent(nullptr);
  }
  audio.reset();
  ui.reset();
  renderer.reset();
  if (window != nullptr) {
    RememberPlace();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowBox SdlPlatform::OpeningPlace(const PlatformOptions& options, bool& placed) {
  const PlatformOptions defaults;
  WindowBox box{0, 0, options.width > 0 ? options.width : defaults.width,
                options.height > 0 ? options.height : defaults.height};
  placed = false;
  // A size asked for on the command line wins over the remembered one.
  if (!options.sizeGiven && box.width == defaults.width && box.height == defaults.height) {
    const std::string path = RememberedPlacePath();
    if (FileStorage::Exists(path)) {
      constexpr std::uintmax_t LongestPlaceFile = 4096;
      const FileText read = FileStorage::ReadAll(path, LongestPlaceFile);
      std::string why = read.error;
      const std::optional<WindowBox> remembered =
          read.ok ? WindowPlacement::Parse(read.text, why) : std::optional<WindowBox>{};
      if (remembered) {
        box = *remembered;
        placed = true;
      } else {
        Log::Warning("[Platform] Ignoring the remembered window place in " + path + ": " + why);
      }
    }
  }
  return WindowPlacement::Fit(box, placed, UsableArea(box), AssumedFrame);
}

void SdlPlatform::FitInsideFrame(bool placed) {
  // The frame is known once the window manager has taken the window; none (a virtual display,
  // full-screen desktops) leaves the place as it is.
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    return;
  }
  if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0) {
    return;
  }
  WindowBox box;
  SDL_GetWindowPosition(window, &box.x, &box.y);
  SDL_GetWindowSize(window, &box.width, &box.height);
  const WindowBox fitted = WindowPlacement::Fit(box, placed, UsableArea(box), frame);
  if (fitted.width != box.width || fitted.height != box.height) {
    SDL_SetWindowSize(window, fitted.width, fitted.height);
  }
  if (fitted.x != box.x || fitted.y != box.y) {
    SDL_SetWindowPosition(window, fitted.x, fitted.y);
  }
}

void SdlPlatform::SetIcon(const std::string& assetsDir) {
  const std::string path = (assetsDir.empty() ? std::string("assets") : assetsDir) + "/" + WindowIconAsset;
  SDL_Surface* icon = SDL_LoadBMP(path.c_str());
  if (icon == nullptr) {
    Log::Warning("[Platform] No window icon (" + path + "): " + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::RememberPlace() {
  // Full screen and minimised are not places to come back to; the last windowed place stays.
  if (fullscreen || minimised || IsFullscreenFlags(SDL_GetWindowFlags(window))) {
    return;
  }
  WindowBox box;
  SDL_GetWindowPosition(window, &box.x, &box.y);
  SDL_GetWindowSize(window, &box.width, &box.height);
  const std::string path = RememberedPlacePath();
  const FileResult written = FileStorage::WriteAll(path, WindowPlacement::Format(box));
  if (!written.ok) {
    Log::Warning("[Platform] Could not remember the window place in " + path + ": " + written.error);
  }
}

AudioDevice& SdlPlatform::Audio() { return *audio; }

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
  if (paused) {
    ReleaseHeldPointers();
  }
  if (onApplicationPause) {
    onApplicationPause(value);
  }
}

void SdlPlatform::SetMinimised(bool value) {
  if (minimised == value) {
    return;
  }
  minimised = value;
  if (!minimised) {
    // The time spent away is not game time: the first frame back is an ordinary one.
    lastCounter = SDL_GetPerformanceCounter();
  }
}

void SdlPlatform::ReleaseHeldPointers() {
  if (mouseHeld) {
    mouseHeld = false;
    InputEvent input;
    input.type = InputEvent::Type::PointerUp;
    input.pointerId = -1;
    input.position = {lastMouseX, lastMouseY};
    Input::Queue(std::move(input));
  }
  // Fingers still on the glass are let go where the game last saw them.
  for (const auto& [finger, index] : fingers) {
    InputEvent input;
    input.type = InputEvent::Type::PointerUp;
    input.pointerId = index;
    input.isTouch = true;
    const Input::PointerState& primary = Input::Primary();
    input.position = primary.position;
    Input::Queue(std::move(input));
  }
  fingers.clear();
}

bool SdlPlatform::IsFullscreen() const {
  // The window manager can leave full screen on its own; the window's flags know.
  return window != nullptr ? IsFullscreenFlags(SDL_GetWindowFlags(window)) : fullscreen;
}

void SdlPlatform::WaitForNextFrame(bool& open) {
  if (hostPaced) {
    return;
  }
  const double frequency = static_cast<double>(std::max<std::uint64_t>(SDL_GetPerformanceFrequency(), 1));
  const double sinceLast = static_cast<double>(SDL_GetPerformanceCounter() - lastPump) / frequency;
  if (vsync) {
    quickFrames = sinceLast < ImpossibleVsyncFrame ? quickFrames + 1 : 0;
    if (quickFrames >= QuickFramesBeforePacing) {
      Log::Info("[Platform] Vsync does not pace the frames here; the loop paces itself");
      vsync = false;
    }
  }
  if (minimised) {
    // Nothing is drawn and game time stands still: sleep until the window comes back (or a
    // while passes, so signals and quit requests are still noticed).
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, MinimisedWakeMs) != 0) {
      HandleEvent(event, open);
    }
    return;
  }
  if (vsync) {
    return;  // presenting waits for the display
  }
  while (open) {
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastPump) / frequency;
    const int remainingMs = static_cast<int>((PacedFrame - elapsed) * 1000.0);
    if (remainingMs <= 0) {
      break;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, remainingMs) != 0) {
      HandleEvent(event, open);
    }
  }
}

bool SdlPlatform::PumpEvents() {
  bool open = true;
  WaitForNextFrame(open);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event, open);
  }
  if (toggleFullscreen) {
    toggleFullscreen = false;
    SetFullscreen(!IsFullscreen());
  }
  lastPump = SDL_GetPerformanceCounter();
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
        case SDL_WINDOWEVENT_HIDDEN:
          SetMinimised(true);
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetMinimised(false);
          SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer may have lost every texture, the kept frame too; they are made again and the
      // next frame is drawn whole.
      ui->ReleaseTextures();
      renderer->Invalidate();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        const Point p = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        InputEvent input;
        input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        input.pointerId = -1;
        input.position = {p.x, p.y};
        mouseHeld = event.type == SDL_MOUSEBUTTONDOWN;
        lastMouseX = p.x;
        lastMouseY = p.y;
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
        lastMouseX = p.x;
        lastMouseY = p.y;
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
        if (event.key.keysym.sym == SDLK_F11) {
          // The desktop's own full-screen key; the game still hears it like any other key. The
          // switch waits for the end of the batch, so the events before it keep the geometry
          // they happened in.
          toggleFullscreen = !toggleFullscreen;
        }
        InputEvent input;
        input.type = InputEvent::Type::KeyDown;
        input.key = KeyName(event.key.keysym.sym);
        input.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        // With Ctrl held the key is heard under both names, so a shortcut ("ctrl+z") never
        // changes what the plain key does.
        const bool isCtrl = event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL;
        if ((event.key.keysym.mod & KMOD_CTRL) != 0 && !isCtrl) {
          InputEvent chord = input;
          chord.key = "ctrl+" + input.key;
          Input::Queue(std::move(input));
          Input::Queue(std::move(chord));
        } else {
          Input::Queue(std::move(input));
        }
      }
      break;
    default:
      break;
  }
}

float SdlPlatform::NextFrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (minimised) {
    lastCounter = now;
    return 0;  // paused: game time stands still while the window is away
  }
  const double seconds = static_cast<double>(now - lastCounter) /
                         static_cast<double>(std::max<std::uint64_t>(SDL_GetPerformanceFrequency(), 1));
  lastCounter = now;
  return std::clamp(static_cast<float>(seconds), 0.0f, LongestFrame);
}

bool SdlPlatform::DrawFrame(Scene& scene) {
  if (framesShown > 0) {
    audio->Open();  // after the first picture, never before it
  }
  std::string path = Device::TakeScreenshotRequest();
  if (minimised && path.empty()) {
    Audio().Update();
    return true;  // nobody can see it
  }
  UpdateScreen();
  ui->Draw(scene);
  Audio().Update();
  bool saved = true;
  // The finished frame, as the player will see it once presented.
  if (!path.empty()) {
    saved = renderer->SavePng(path);
  }
  renderer->Present();
  ++framesShown;
  return saved;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  // The scene is drawn as it stands (time has not moved since the last frame, so nothing changes
  // unless the scene did), and the kept frame is read back.
  if (Scene* scene = Scene::Current()) {
    ui->Draw(*scene);
  }
  return renderer->SavePng(path);
}

void SdlPlatform::SetFullscreen(bool on) {
  const bool wasFullscreen = IsFullscreen();
  if (on && !wasFullscreen) {
    SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
  }
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[Platform] Cannot change full screen: ") + SDL_GetError());
    return;
  }
  if (!on && wasFullscreen && windowedWidth > 0 && windowedHeight > 0) {
    // A window manager puts the window back as it was; with none (a kiosk, a virtual display)
    // it would keep the size of the screen.
    SDL_SetWindowSize(window, windowedWidth, windowedHeight);
  }
  fullscreen = on;
  UpdateScreen();
}

bool SdlPlatform::TryResize(int width, int height) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  if (IsFullscreen()) {
    SetFullscreen(false);
  }
  SDL_SetWindowSize(window, width, height);
  UpdateScreen();
  return true;
}

}  // namespace Tovrek::Engine
