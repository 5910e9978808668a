/*
 * Drives an SDL window through raw Xlib calls, so a test can play the part of the desktop. Each
 * entry point first takes the X11 display and window handle from SDL, then opens libX11, looks up
 * the functions it needs by name, acts, and closes the library again. The calls go over SDL's own
 * display connection. Failures are written to the caller's error string, which is left untouched
 * on success.
 */
#include "engine/sdl/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace Tovrek::Engine::Testing {

namespace {

// SDL compares info.version with its own before filling the struct, so the version is stamped
// first. The subsystem is checked because info.info is a union: its x11 member means something
// only for an X11 window.
bool WindowInfo(SDL_Window* window, SDL_SysWMinfo& info, std::string& error) {
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) {
    error = SDL_GetError();
    return false;
  }
  if (info.subsystem != SDL_SYSWM_X11) {
    error = "the window is not an X11 window";
    return false;
  }
  return true;
}

// SDL loads Xlib itself at run time; the same library is asked for its functions here, so the
// tests link nothing of X11.
void* OpenXlib(std::string& error) {
  // Each successful call takes one reference to the library, which the caller gives back with
  // dlclose once it has finished with the looked-up functions.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) {
    error = dlerror();
  }
  return x11;
}

}  // namespace

bool SetWindowMapped(SDL_Window* window, bool mapped, std::string& error) {
  SDL_SysWMinfo info;
  if (!WindowInfo(window, info, error)) {
    return false;
  }
  void* x11 = OpenXlib(error);
  if (x11 == nullptr) {
    return false;
  }
  using MapFunction = int (*)(Display*, ::Window);
  using Flush = int (*)(Display*);
  auto map = reinterpret_cast<MapFunction>(dlsym(x11, mapped ? "XMapWindow" : "XUnmapWindow"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  const bool done = map != nullptr && flush != nullptr;
  if (done) {
    map(info.info.x11.display, info.info.x11.window);
    // Xlib buffers requests on the client side; without the flush this one could wait there
    // unsent. True therefore means the request went out, not that the server has already acted on
    // it.
    flush(info.info.x11.display);
  } else {
    error = "libX11 lacks XMapWindow, XUnmapWindow or XFlush";
  }
  dlclose(x11);
  return done;
}

bool MoveResizeWindow(SDL_Window* window, int x, int y, int width, int height, std::string& error) {
  SDL_SysWMinfo info;
  if (!WindowInfo(window, info, error)) {
    return false;
  }
  void* x11 = OpenXlib(error);
  if (x11 == nullptr) {
    return false;
  }
  using MoveResize = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
  using Flush = int (*)(Display*);
  auto moveResize = reinterpret_cast<MoveResize>(dlsym(x11, "XMoveResizeWindow"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  const bool done = moveResize != nullptr && flush != nullptr;
  if (done) {
    // X takes unsigned sizes, so width and height must be positive: a negative one would wrap to a
    // huge number in the cast.
    moveResize(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
               static_cast<unsigned>(height));
    flush(info.info.x11.display);
  } else {
    error = "libX11 lacks XMoveResizeWindow or XFlush";
  }
  dlclose(x11);
  return done;
}

int WindowIconWidth(SDL_Window* window, std::string& error) {
  SDL_SysWMinfo info;
  if (!WindowInfo(window, info, error)) {
    return 0;
  }
  void* x11 = OpenXlib(error);
  if (x11 == nullptr) {
    return 0;
  }
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto getProperty = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
  auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  // Stays 0 when the property is missing or has another format. The error is then left alone,
  // which tells "no icon" from a failed lookup.
  int width = 0;
  if (internAtom != nullptr && getProperty != nullptr && release != nullptr) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom icon = internAtom(info.info.x11.display, "_NET_WM_ICON", False);
    // Asks for two 32-bit units from offset 0. The property starts with the first icon's width and
    // height, so the pixels are never fetched.
    if (getProperty(info.info.x11.display, info.info.x11.window, icon, 0, 2, False, AnyPropertyType, &actualType,
                    &actualFormat, &items, &left, &data) == Success &&
        data != nullptr && actualFormat == 32 && items >= 1) {
      // Format 32 properties come back as longs, whatever their size.
      width = static_cast<int>(reinterpret_cast<unsigned long*>(data)[0]);
    }
    // Xlib allocates the buffer, so it goes back through XFree even when the format check turned
    // the data down.
    if (data != nullptr) {
      release(data);
    }
  } else {
    error = "libX11 lacks XInternAtom, XGetWindowProperty or XFree";
  }
  dlclose(x11);
  return width;
}

bool SendWindowClose(SDL_Window* window, std::string& error) {
  SDL_SysWMinfo info;
  if (!WindowInfo(window, info, error)) {
    return false;
  }
  void* x11 = OpenXlib(error);
  if (x11 == nullptr) {
    return false;
  }
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using SendEvent = Status (*)(Display*, ::Window, Bool, long, XEvent*);
  using Flush = int (*)(Display*);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto sendEvent = reinterpret_cast<SendEvent>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  bool sent = false;
  if (internAtom != nullptr && sendEvent != nullptr && flush != nullptr) {
    Display* display = info.info.x11.display;
    XEvent close{};
    // A close request is a client message of type WM_PROTOCOLS whose first long names the
    // protocol, WM_DELETE_WINDOW. Format 32 makes the server read the data as longs.
    close.xclient.type = ClientMessage;
    close.xclient.window = info.info.x11.window;
    close.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which here is SDL.
    sent = sendEvent(display, info.info.x11.window, False, NoEventMask, &close) != 0;
    flush(display);
  } else {
    error = "libX11 lacks XInternAtom, XSendEvent or XFlush";
  }
  dlclose(x11);
  return sent;
}

}  // namespace Tovrek::Engine::Testing
