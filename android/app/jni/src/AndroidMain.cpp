// The game's entry point on Android. SDL's activity calls SDL_main on its own thread once the
// surface exists; from there the game runs exactly as the desktop launcher runs it, with no
// options: the data folder defaults to SDL's preference path (the app's private files folder).
// Not built yet; see docs/ANDROID.md for what must change around it first.
#include <SDL.h>
#include <jni.h>

#include <atomic>

#include "app/Launcher.h"

namespace {

// Written by the UI thread; the game thread is to read them at the start of a frame and hand
// them to Device::SetSafeArea (not written yet: docs/ANDROID.md, "Safe area").
std::atomic<int> insets[4];

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tovrek_tessary_TessaryActivity_nativeSetSafeInsets(JNIEnv*, jclass,
                                                                                              jint left, jint top,
                                                                                              jint right, jint bottom) {
  insets[0] = left;
  insets[1] = top;
  insets[2] = right;
  insets[3] = bottom;
}

extern "C" int SDL_main(int argc, char** argv) {
  // The back key reaches the game (as "escape") instead of closing the activity; the game's own
  // back stack decides when back means quit.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
  return Tovrek::Tessary::Launcher::Run(argc, argv);
}
