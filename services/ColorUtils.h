#pragma once

#include "engine/Math.h"

namespace Tovrek {

// How different two colours look to a person: the CIE 1976 distance in L*a*b*.
class ColorUtils {
public:
  static float GetColorDiff(Engine::Color first, Engine::Color second);

private:
  struct Xyz {
    double x, y, z;
  };
  struct Lab {
    double l, a, b;
  };
  static Xyz ColorToXyz(Engine::Color color);
  static Lab XyzToLab(Xyz xyz);
};

}  // namespace Tovrek
