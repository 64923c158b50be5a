// What differs between the desktop and the browser: the window's making, opening addresses, pacing.
#pragma once

#include <string>

struct GLFWwindow;

namespace gridfall {

// The desktop build compiles GlfwDesktop.cpp; a browser build compiles its own file in its place.
class GlfwHost {
 public:
  // A window with an OpenGL ES 2 context of about `width` × `height` logical pixels, made smaller
  // to fit the screen. nullptr and `problem` set when no window can be made.
  static GLFWwindow* OpenWindow(int width, int height, const std::string& title, std::string& problem);
  // Opens the address outside the game; the empty string when it was handed on, else what went wrong.
  static std::string OpenAddress(const std::string& address);
  // Whether the backend itself must hold frames to the target rate (the browser paces them itself).
  static bool pacesFrames();
  static void Sleep(double seconds);
};

}  // namespace gridfall
