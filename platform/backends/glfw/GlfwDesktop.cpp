// The desktop host: the loop and its signals, the data directory, the font file, the window, xdg-open.
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Host.h"
#include "platform/PersistentFiles.h"
#include "platform/backends/glfw/GlfwHost.h"

namespace gridfall {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Ctrl-C in the terminal or a polite kill quits like the close button, so the player record is written.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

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

// The libraries the window's context will load, opened ahead so that their loading and relocation
// (the Mesa driver alone is 25 MB) overlap the rest of start-up. Opening them again later is then
// only a look-up; the handles are kept for the whole run, as the context keeps its own.
void LoadGraphicsLibraries() {
  for (const char* library : {"libEGL.so.1", "libGLESv2.so.2"}) ::dlopen(library, RTLD_NOW | RTLD_GLOBAL);
  void* vendor = ::dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!vendor) return;
  // Mesa's drivers are one file under many names in "dri" beside the vendor library; the loader
  // knows a file it has opened under any of its names.
  Dl_info info{};
  if (!::dladdr(::dlsym(vendor, "__egl_Main"), &info) || !info.dli_fname) return;
  const std::string vendorPath = info.dli_fname;
  const auto slash = vendorPath.find_last_of('/');
  if (slash == std::string::npos) return;
  ::dlopen((vendorPath.substr(0, slash) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

void Host::PrepareWindow() {
  // Xlib's input method otherwise parses the locale's compose table (half a megabyte, a character
  // at a time) when the display opens; the game has no text input for it to compose.
  ::setenv("XCOMPOSEFILE", "/dev/null", 1);
  try {
    std::thread(&LoadGraphicsLibraries).detach();
  } catch (const std::system_error&) {
    // No thread: the window loads the libraries itself, as it would anyway.
  }
}

std::string GlfwHost::LastError() {
  const char* description = nullptr;
  glfwGetError(&description);
  return description ? description : "unknown error";
}

void GlfwHost::TakeHostInput(const Letterbox&, std::vector<TouchEvent>&, std::vector<AppEvent>&) {}

GLFWwindow* GlfwHost::OpenWindow(int width, int height, const std::string& title, std::string& problem) {
  FitToWorkArea(width, height);
  // OpenGL ES 2 first through EGL, which makes its context in about a millisecond where GLX spins
  // for fifteen, then through the native API; a machine with neither gets the default context, and
  // the renderer keeps to calls that both have.
  CommonHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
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
std::string Host::OpenAddress(const std::string& address) {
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

bool Host::pacesFrames() { return true; }

bool Host::runsThreads() { return true; }

bool GlfwHost::focusMeansBackground() { return true; }

void Host::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Host::RunLoop(const std::function<bool()>& frame, const std::function<void()>& stop) {
  stopRequested = 0;
  auto* const previousInterrupt = std::signal(SIGINT, RequestStop);
  auto* const previousTerminate = std::signal(SIGTERM, RequestStop);
  bool stopped = false;
  for (;;) {
    if (stopRequested && !stopped) {
      stopped = true;
      stop();
    }
    if (!frame()) break;
  }
  std::signal(SIGINT, previousInterrupt);
  std::signal(SIGTERM, previousTerminate);
}

// $XDG_DATA_HOME/gridfall, else ~/.local/share/gridfall.
std::string Host::DataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/gridfall";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/gridfall";
}

bool Host::PrepareDataDirectory(const std::string& directory, std::string& problem) {
  namespace fs = std::filesystem;
  if (directory.empty()) {
    problem = "the data directory has no name";
    return false;
  }
  std::error_code error;
  fs::create_directories(directory, error);
  if (!fs::is_directory(directory, error)) {
    problem = "'" + directory + "' is not a directory" + (error ? " (" + error.message() + ")" : "");
    return false;
  }
  // The saves write a temporary file beside each record and rename it, so the directory itself must
  // be writable, not only the files in it.
  if (::access(directory.c_str(), R_OK | W_OK | X_OK) != 0) {
    problem = "'" + directory + "' cannot be written: " + std::generic_category().message(errno);
    return false;
  }
  // The desktop has threads and an AfterSave that may run on any of them: the saved games are
  // written behind the game, which then never waits for the disk in a frame.
  PersistentFiles::SetSavesBehind(true);
  return true;
}

// Desktop files are on the disk once the replace has synced them; nothing is left to flush.
void Host::AfterSave() {}

// A desktop game plays locally unless told of a server.
std::string Host::DefaultServer() { return ""; }

// $GRIDFALL_FONT when it is set, else the DejaVu font every Debian desktop has.
std::vector<std::uint8_t> Host::FontBytes(std::string& problem) {
  const char* configured = std::getenv("GRIDFALL_FONT");
  const std::string path = configured && *configured ? configured : kDefaultFont;
  // Only a regular file of a font's size is read: a FIFO would hang the start, a device never end.
  std::error_code error;
  constexpr std::uintmax_t kLargestFont = 64u << 20;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kLargestFont) {
    problem = "cannot read the font '" + path + "': texts will not be drawn";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) problem = "cannot read the font '" + path + "': texts will not be drawn";
  return bytes;
}

}  // namespace gridfall
