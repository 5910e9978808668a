/*
 * Takes each colour from gamma-encoded sRGB through linear light and XYZ to L*a*b*, then measures
 * the straight-line distance between the two points.
 */
#include "services/ColorUtils.h"

#include <cmath>

namespace Tovrek {
namespace {
double Linear(double channel) { return channel > 0.04045 ? std::pow((channel + 0.055) / 1.055, 2.4) : channel / 12.92; }
// Near black a straight line replaces the cube root; t = 0 gives 16/116, so black gets l = 0.
double LabCurve(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }
}  // namespace

ColorUtils::Xyz ColorUtils::ColorToXyz(Engine::Color color) {
  const double r = Linear(color.r) * 100.0;
  const double g = Linear(color.g) * 100.0;
  const double b = Linear(color.b) * 100.0;
  return {r * 0.4124 + g * 0.3576 + b * 0.1805, r * 0.2126 + g * 0.7152 + b * 0.0722,
          r * 0.0193 + g * 0.1192 + b * 0.9505};
}

ColorUtils::Lab ColorUtils::XyzToLab(Xyz xyz) {
  // Dividing by the D65 white point brings white to about 1 on each axis: l near 100, a and b near
  // 0.
  const double x = LabCurve(xyz.x / 95.047);
  const double y = LabCurve(xyz.y / 100.0);
  const double z = LabCurve(xyz.z / 108.883);
  return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

float ColorUtils::GetColorDiff(Engine::Color first, Engine::Color second) {
  const Lab p = XyzToLab(ColorToXyz(first));
  const Lab q = XyzToLab(ColorToXyz(second));
  return static_cast<float>(
      std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b)));
}

}  // namespace Tovrek
