// The window's making, the one host duty that needs GLFW itself.
#pragma once

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"

struct GLFWwindow;

namespace gridfall {

class Letterbox;

// Implemented by the host file beside the rest of platform/Host.h (GlfwDesktop.cpp on the desktop).
class GlfwHost {
 public:
  // A window with an OpenGL ES 2 context of about `width` × `height` logical pixels, made smaller
  // to fit the screen. nullptr and `problem` set when no window can be made.
  static GLFWwindow* OpenWindow(int width, int height, const std::string& title, std::string& problem);
  // GLFW's description of its last error ("unknown error" when it has none to give).
  static std::string LastError();
  // Touches and app events that reach the host outside GLFW since the last call: the browser's own
  // touch events and the page's visibility. The desktop has none.
  static void TakeHostInput(const Letterbox& letterbox, std::vector<TouchEvent>& touches,
                            std::vector<AppEvent>& appEvents);
  // Whether the window losing the focus is the app going to the background. On the desktop it is;
  // in the browser only the page's visibility is (a click elsewhere on the screen leaves the game
  // in play), and that comes through TakeHostInput.
  static bool focusMeansBackground();
};

}  // namespace gridfall
