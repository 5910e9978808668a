// Linked into every test executable: the tests never need a sound card or a display, so SDL is
// pointed at its silent and invisible drivers unless the caller chose others.
#include <cstdlib>

namespace {
const bool environmentReady = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
