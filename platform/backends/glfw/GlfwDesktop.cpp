// The desktop host: window hints and the context fallback, xdg-open through fork and exec, sleeping.
#include <GLFW/glfw3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/backends/glfw/GlfwHost.h"

namespace gridfall {

namespace {

void CommonHints() {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  // High-density screens: the window grows with the monitor's scale, drawing uses framebuffer pixels.
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
}

// A portrait window taller than the screen would hide the bottom of the game.
void FitToWorkArea(int& width, int& height) {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (!monitor) return;
  int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &areaWidth, &areaHeight);
  float scaleX = 1, scaleY = 1;
  glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
  if (areaWidth <= 0 || areaHeight <= 0 || scaleX <= 0 || scaleY <= 0) return;
  const float fit = std::min({1.0f, areaWidth / (width * scaleX), areaHeight / (height * scaleY)});
  width = std::max(1, static_cast<int>(width * fit));
  height = std::max(1, static_cast<int>(height * fit));
}

}  // namespace

std::string GlfwHost::LastError() {
  const char* description = nullptr;
  glfwGetError(&description);
  return description ? description : "unknown error";
}

GLFWwindow* GlfwHost::OpenWindow(int width, int height, const std::string& title, std::string& problem) {
  FitToWorkArea(width, height);
  // OpenGL ES 2 first through the native API, then through EGL; a machine with neither gets the
  // default context, and the renderer keeps to calls that both have.
  CommonHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  }
  if (!window) {
    CommonHints();
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  }
  if (!window) problem = "cannot open a window: " + LastError();
  return window;
}

// The address goes to the opener as one argument and never through a shell, so nothing in it is
// read as a command. GRIDFALL_OPEN_COMMAND names another opener (tests use it).
std::string GlfwHost::OpenAddress(const std::string& address) {
  if (address.empty()) return "no address to open";
  if (address.front() == '-') return "refusing to open '" + address + "': it would read as an option";
  const char* configured = std::getenv("GRIDFALL_OPEN_COMMAND");
  const std::string opener = configured && *configured ? configured : "xdg-open";
  std::vector<char*> arguments = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()), nullptr};

  // Forked twice, so the opener belongs to init and the game neither waits for it nor leaves a zombie.
  const pid_t child = fork();
  if (child < 0) return "cannot start " + opener;
  if (child == 0) {
    const pid_t openerProcess = fork();
    if (openerProcess == 0) {
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
    _exit(openerProcess < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "cannot start " + opener;
}

bool GlfwHost::pacesFrames() { return true; }

void GlfwHost::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void GlfwHost::TakeHostInput(const Letterbox&, std::vector<TouchEvent>&, std::vector<AppEvent>&) {}

void GlfwHost::RunLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

}  // namespace gridfall
