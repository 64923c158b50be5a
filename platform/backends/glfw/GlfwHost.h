// What differs between the desktop and the browser: the window's making, opening addresses, pacing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"

struct GLFWwindow;

namespace gridfall {
class Letterbox;
}

namespace gridfall {

// The desktop build compiles GlfwDesktop.cpp; a browser build compiles its own file in its place.
class GlfwHost {
 public:
  // A window with an OpenGL ES 2 context of about `width` × `height` logical pixels, made smaller
  // to fit the screen. nullptr and `problem` set when no window can be made.
  static GLFWwindow* OpenWindow(int width, int height, const std::string& title, std::string& problem);
  // GLFW's description of its last error ("unknown error" when it has none to give).
  static std::string LastError();
  // Opens the address outside the game; the empty string when it was handed on, else what went wrong.
  static std::string OpenAddress(const std::string& address);
  // Whether the backend itself must hold frames to the target rate (the browser paces them itself).
  static bool pacesFrames();
  static void Sleep(double seconds);
  // Touches and app events that reach the host outside GLFW since the last call: the browser's own
  // touch events and the page's visibility. The desktop has none.
  static void TakeHostInput(const Letterbox& letterbox, std::vector<TouchEvent>& touches, std::vector<AppEvent>& appEvents);
  // Runs `frame` until it answers false: a plain loop on the desktop, the page's frame callback in
  // the browser (where this returns at once and the frames go on).
  static void RunLoop(std::function<bool()> frame);
};

}  // namespace gridfall
