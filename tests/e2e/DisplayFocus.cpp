// The X focus of the test's display, moved from the test as a window manager would move it.
#include "tests/e2e/DisplayFocus.h"

#include <X11/Xlib.h>

namespace gridfall::testing {

DisplayFocus::DisplayFocus() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {}

unsigned long DisplayFocus::focused() const {
  Window window = None;
  int revert = 0;
  XGetInputFocus(display_.get(), &window, &revert);
  return window;
}

unsigned long DisplayFocus::root() const { return DefaultRootWindow(display_.get()); }

bool DisplayFocus::IsWindow(unsigned long window) { return window != None && window != PointerRoot; }

void DisplayFocus::MoveTo(unsigned long window) {
  XSetInputFocus(display_.get(), window, RevertToPointerRoot, CurrentTime);
  XSync(display_.get(), False);
}

}  // namespace gridfall::testing
