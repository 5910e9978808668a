#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace Tovrek::Engine {

// What the device offers the game: the screen, the keys that went down this frame (the system
// back key is Escape on desktop), a quit request and a screenshot request. The platform backend
// fills it in; everything else reads it.
class Device {
public:
  static Vec2 ScreenSize() { return screenSize; }  // pixels
  static float Dpi() { return dpi; }
  // The part of the screen not covered by notches or rounded corners, in pixels from the
  // bottom-left corner; the whole screen on desktop.
  static Rect SafeArea() { return safeArea.width > 0 ? safeArea : Rect{0, 0, screenSize.x, screenSize.y}; }

  // Keys by lower-case name: "escape", "s", "f11", "space", "return", "a" … "z", "0" … "9".
  static bool KeyWentDown(const std::string& name) { return keysDown.count(name) != 0; }
  static bool BackKeyWentDown() { return KeyWentDown("escape"); }

  // The languages the system's user prefers, most wanted first, as language tags ("de-AT",
  // "en"); empty where the platform does not say (headless, which plays the game's default).
  static const std::vector<std::string>& PreferredLanguages() { return preferredLanguages; }

  static void RequestQuit() { quitRequested = true; }
  static bool QuitRequested() { return quitRequested; }

  // Writes a PNG of the whole screen once the current frame has been drawn.
  static void RequestScreenshot(const std::string& path) { screenshotPath = path; }
  static std::string TakeScreenshotRequest() {
    std::string path = screenshotPath;
    screenshotPath.clear();
    return path;
  }

  // Used by the platform.
  static void SetScreen(Vec2 size, float dotsPerInch) {
    screenSize = size;
    dpi = dotsPerInch;
  }
  static void SetSafeArea(Rect area) { safeArea = area; }
  static void BeginFrameKeys() { keysDown.clear(); }
  static void PressKey(const std::string& name) { keysDown.insert(name); }
  static void ResetQuit() { quitRequested = false; }
  static void SetPreferredLanguages(std::vector<std::string> languages) { preferredLanguages = std::move(languages); }

private:
  static inline Vec2 screenSize{1080, 1920};
  static inline float dpi = 160;
  static inline Rect safeArea{};
  static inline std::unordered_set<std::string> keysDown;
  static inline bool quitRequested = false;
  static inline std::string screenshotPath;
  static inline std::vector<std::string> preferredLanguages;
};

}  // namespace Tovrek::Engine
