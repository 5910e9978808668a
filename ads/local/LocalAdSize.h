#pragma once

#include <cmath>

#include "engine/Device.h"

namespace Tovrek {

enum class LocalAdPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// The standard banner sizes of the local ad network, in density-independent points (160 per
// inch). The smart banner spans the screen's width, its height follows the screen's height.
struct LocalAdSize {
  int width = 320;
  int height = 50;
  bool fullWidth = false;

  static LocalAdSize Banner() { return {320, 50, false}; }
  static LocalAdSize MediumRectangle() { return {300, 250, false}; }
  static LocalAdSize IABBanner() { return {468, 60, false}; }
  static LocalAdSize Leaderboard() { return {728, 90, false}; }
  static LocalAdSize SmartBanner() { return {0, 0, true}; }

  static float PixelsPerPoint() { return Engine::Device::Dpi() / 160.0f; }

  float HeightInPixels() const {
    if (!fullWidth) {
      return std::round(static_cast<float>(height) * PixelsPerPoint());
    }
    const float screenPoints = Engine::Device::ScreenSize().y / PixelsPerPoint();
    const float points = screenPoints <= 400 ? 32.0f : (screenPoints <= 720 ? 50.0f : 90.0f);
    return std::round(points * PixelsPerPoint());
  }
  float WidthInPixels() const {
    return fullWidth ? Engine::Device::ScreenSize().x : std::round(static_cast<float>(width) * PixelsPerPoint());
  }
};

}  // namespace Tovrek
