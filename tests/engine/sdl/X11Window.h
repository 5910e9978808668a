#pragma once

#include <string>

struct SDL_Window;

namespace Tovrek::Engine::Testing {

// Acting on the window as the X server's window manager would.

// Sends the window what an X window manager sends when the player clicks its close button
// (WM_DELETE_WINDOW). Kept apart from the tests: Xlib's macros clash with everything.
bool SendWindowClose(SDL_Window* window, std::string& error);

// Unmaps or maps the window from outside, as a window manager does when the player minimises it
// and brings it back (virtual displays have no window manager to ask).
bool SetWindowMapped(SDL_Window* window, bool mapped, std::string& error);

// Moves and sizes the window from outside, as a window manager does when it grants full screen.
bool MoveResizeWindow(SDL_Window* window, int x, int y, int width, int height, std::string& error);

// The width of the first icon the window shows the desktop (_NET_WM_ICON); 0 when it has none.
int WindowIconWidth(SDL_Window* window, std::string& error);

}  // namespace Tovrek::Engine::Testing
