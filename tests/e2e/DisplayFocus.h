// The X focus of the test's display, moved from the test as a window manager would move it.
#pragma once

#include <memory>

struct _XDisplay;

namespace gridfall::testing {

// The virtual display has no window manager, so a test tells the X server itself which window has
// the focus. Windows are X window ids; Xlib stays out of the tests' own headers.
class DisplayFocus {
 public:
  DisplayFocus();  // the display of $DISPLAY; open() is false without one
  bool open() const { return display_ != nullptr; }
  unsigned long focused() const;  // the window that has the focus
  unsigned long root() const;
  // False for no window or the display's "pointer root" stand-in: no real window has the focus.
  static bool IsWindow(unsigned long window);
  void MoveTo(unsigned long window);  // returns once the X server has moved it

 private:
  std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
};

}  // namespace gridfall::testing
