// The window's making, the one host duty that needs GLFW itself.
#pragma once

#include <string>

struct GLFWwindow;

namespace gridfall {

// Implemented by the host file beside the rest of platform/Host.h (GlfwDesktop.cpp on the desktop).
class GlfwHost {
 public:
  // A window with an OpenGL ES 2 context of about `width` × `height` logical pixels, made smaller
  // to fit the screen. nullptr and `problem` set when no window can be made.
  static GLFWwindow* OpenWindow(int width, int height, const std::string& title, std::string& problem);
};

}  // namespace gridfall
