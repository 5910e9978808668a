#pragma once

#include <string>

namespace Tovrek::Tessary {

// A small home screen made with the platform layer alone — a title, a button and a scrolling list —
// shown until the game's own scene is built on top of it.
class HomeScene {
public:
  static bool Build(std::string& error);
};

}  // namespace Tovrek::Tessary
