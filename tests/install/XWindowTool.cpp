// What a player (through the window manager) does to the game's window, for the windowed test:
// find it, minimise it (a window manager unmaps a minimised window), bring it back, close it.
//   tessary_test_xwindow wait|unmap|map|close TITLE
// Talks to the X server in $DISPLAY. Exit 0 when done, 1 when the window is not there, 2 on bad use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

Window Find(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    const bool match = title == name;
    XFree(name);
    if (match) {
      return window;
    }
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      found = Find(display, children[i], title);
    }
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_test_xwindow wait|unmap|map|close TITLE\n");
    return 2;
  }
  const std::string action = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "tessary_test_xwindow: cannot open the display\n");
    return 1;
  }
  // The game may still be starting: look for its window for up to ten seconds.
  Window window = 0;
  for (int attempt = 0; attempt < 100 && window == 0; ++attempt) {
    window = Find(display, DefaultRootWindow(display), argv[2]);
    if (window == 0) {
      usleep(100 * 1000);
    }
  }
  int status = 0;
  if (window == 0) {
    std::fprintf(stderr, "tessary_test_xwindow: no window titled '%s'\n", argv[2]);
    status = 1;
  } else if (action == "unmap") {
    XUnmapWindow(display, window);
  } else if (action == "map") {
    XMapWindow(display, window);
  } else if (action == "close") {
    XEvent close;
    std::memset(&close, 0, sizeof close);
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
  } else if (action != "wait") {
    std::fprintf(stderr, "tessary_test_xwindow: unknown action '%s'\n", action.c_str());
    status = 2;
  }
  XFlush(display);
  XCloseDisplay(display);
  return status;
}
