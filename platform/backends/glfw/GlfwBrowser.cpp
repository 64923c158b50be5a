// The browser host: the page's frame callback, the IndexedDB data directory and its flush, the font
// inside the program, the canvas as the window, the page's own touches and visibility, addresses in a tab.
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/Host.h"
#include "platform/backends/glfw/GlfwHost.h"
#include "platform/backends/glfw/ScreenTouches.h"

namespace gridfall {

namespace {

// The page (web/host.js) mounts the IndexedDB store here and reads it before the program starts.
constexpr const char* kDataDirectory = "/data";
// Packed into the program at build time (web/CMakeLists.txt).
constexpr const char* kFontFile = "/font.ttf";

enum class PagePhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

struct PageTouch {
  PagePhase phase;
  long identifier;
  Vec2 point;  // canvas pixels: CSS pixels × device pixel ratio, origin at the top-left
};

// What the page reported between two polls. The page calls in from its event handlers, which run
// between frames on the same thread, so no lock is needed.
struct PageInput {
  GLFWwindow* window = nullptr;
  std::vector<PageTouch> touches;
  std::vector<AppEvent> appEvents;
  bool hidden = false;
  ScreenTouches fingers;
  std::function<bool()> frame;  // the game's frame while the loop runs
};

PageInput& Page() {
  static PageInput page;
  return page;
}

// The canvas's backing store follows its CSS size at the device's pixel ratio, so the game is
// drawn one to one on the phone's own pixels.
void FitCanvas() {
  GLFWwindow* window = Page().window;
  if (!window) return;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int current = 0, currentHeight = 0;
  glfwGetWindowSize(window, &current, &currentHeight);
  // Not glfwSetWindowSize: this GLFW takes a window the size of the screen for a wish to go full
  // screen, which a page may not do unasked. The canvas's own resize tells GLFW the new size.
  if (current != width || currentHeight != height) EM_ASM({ Browser.setCanvasSize($0, $1); }, width, height);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FitCanvas();
  return EM_FALSE;
}

// One frame of the game, timed for the page's frame figures.
void RunOneFrame() {
  PageInput& page = Page();
  if (!page.frame) return;
  const double start = emscripten_get_now();
  const bool goOn = page.frame();
  EM_ASM({ gridfallHost.frameDone($0); }, emscripten_get_now() - start);
  if (!goOn) {
    page.frame = nullptr;
    emscripten_cancel_main_loop();
  }
}

}  // namespace

GLFWwindow* GlfwHost::OpenWindow(int width, int height, const std::string& title, std::string& problem) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!window) {
    problem = "this browser cannot draw with WebGL";
    return nullptr;
  }
  Page().window = window;
  FitCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  return window;
}

// This GLFW keeps no error text; the only thing that fails here is WebGL.
std::string GlfwHost::LastError() { return "WebGL is not available"; }

void Host::RunLoop(const std::function<bool()>& frame, const std::function<void()>&) {
  Page().frame = frame;
  // Called at the display's pace. main() does not return from here, so what it made stays alive;
  // a page is never asked to stop, it is hidden or closed.
  emscripten_set_main_loop(RunOneFrame, 0, 1);
}

// The page loads the graphics itself, before the program runs.
void Host::PrepareWindow() {}

std::string Host::DataDirectory() { return kDataDirectory; }

bool Host::PrepareDataDirectory(const std::string& directory, std::string& problem) {
  struct stat info {};
  if (directory.empty())
    problem = "the data directory has no name";
  else if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
    problem = std::strerror(errno);
  else if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    problem = "'" + directory + "' is not a directory";
  return problem.empty();
}

// The files live in memory until the page writes them back to IndexedDB; the page keeps to one
// write at a time and never writes before the store has been read.
void Host::AfterSave() {
  EM_ASM({ gridfallHost.flush(); });
}

std::vector<std::uint8_t> Host::FontBytes(std::string& problem) {
  std::ifstream in(kFontFile, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) problem = "the font is missing from this build: texts will not be drawn";
  return bytes;
}

// What web/host.js found at start: the page's origin when gridfall-server serves the page.
std::string Host::DefaultServer() {
  char origin[600] = {};
  EM_ASM(
      {
        var server = (typeof gridfallHost != "undefined" && gridfallHost.pageServer) || "";
        stringToUTF8(server, $0, $1);
      },
      origin, sizeof origin);
  return origin;
}

// Only web addresses leave the game, in a tab of their own that cannot reach back into this page.
std::string Host::OpenAddress(const std::string& address) {
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0)
    return "refusing to open '" + address + "': only web addresses open from the browser";
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return "";
}

// The browser calls each frame at the display's pace; holding a frame back would only stall the page.
bool Host::pacesFrames() { return false; }

bool Host::runsThreads() { return false; }

bool GlfwHost::focusMeansBackground() { return false; }

void Host::Sleep(double) {}

void GlfwHost::TakeHostInput(const Letterbox& letterbox, std::vector<TouchEvent>& touches,
                             std::vector<AppEvent>& appEvents) {
  FitCanvas();
  PageInput& page = Page();
  for (const PageTouch& touch : page.touches) {
    switch (touch.phase) {
      case PagePhase::Began:
        page.fingers.Begin(touch.identifier, touch.point, letterbox);
        break;
      case PagePhase::Moved:
        page.fingers.Move(touch.identifier, touch.point, letterbox);
        break;
      case PagePhase::Ended:
        page.fingers.End(touch.identifier, touch.point, letterbox);
        break;
      case PagePhase::Cancelled:
        page.fingers.Cancel(touch.identifier);
        break;
    }
  }
  page.touches.clear();
  for (const TouchEvent& event : page.fingers.TakeEvents()) touches.push_back(event);
  for (AppEvent event : page.appEvents) appEvents.push_back(event);
  page.appEvents.clear();
}

}  // namespace gridfall

// Called by the page (web/host.js). Touch points are in canvas pixels, origin at the top-left.
extern "C" {

EMSCRIPTEN_KEEPALIVE void gridfall_touch(int phase, double identifier, double x, double y) {
  if (phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(identifier)) return;
  gridfall::Page().touches.push_back({static_cast<gridfall::PagePhase>(phase),
                                      static_cast<long>(identifier),
                                      {static_cast<float>(x), static_cast<float>(y)}});
}

// The page hidden is the app going to the background; shown again, coming back. A finger down when
// the page goes away never lifts, so it is cancelled.
EMSCRIPTEN_KEEPALIVE void gridfall_page_hidden(int hidden) {
  gridfall::PageInput& page = gridfall::Page();
  if ((hidden != 0) == page.hidden) return;
  page.hidden = hidden != 0;
  if (page.hidden) {
    page.touches.clear();
    page.fingers.CancelAll();
  }
  page.appEvents.push_back(page.hidden ? gridfall::AppEvent::Background : gridfall::AppEvent::Foreground);
  // A hidden page gets no more frames: this one lets the game see that it is in the background and
  // save before the browser freezes it.
  if (page.hidden) gridfall::RunOneFrame();
}

}  // extern "C"
