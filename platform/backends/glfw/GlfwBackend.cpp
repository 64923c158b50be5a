// The windowed backend: a portrait GLFW window drawn with OpenGL ES 2, OpenAL sound, mouse as a finger.
#include "platform/backends/glfw/GlfwBackend.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <iostream>

#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/backends/glfw/GlesRenderer.h"
#include "platform/backends/glfw/GlfwHost.h"
#include "platform/backends/glfw/OpenAlAudioDevice.h"

namespace gridfall {

namespace {

GlfwBackend& Owner(GLFWwindow* window) { return *static_cast<GlfwBackend*>(glfwGetWindowUserPointer(window)); }

// Start-up troubles go to standard error; standard output carries the game's own log lines.
void Warn(const std::string& problem) {
  if (!problem.empty()) std::cerr << "gridfall: " << problem << "\n";
}

}  // namespace

Key KeyFromGlfwKey(int glfwKey) {
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (glfwKey - GLFW_KEY_A));
  if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (glfwKey - GLFW_KEY_0));
  if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (glfwKey - GLFW_KEY_KP_0));
  switch (glfwKey) {
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_SPACE:
      return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return Key::Return;
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    case GLFW_KEY_BACKSPACE:
      return Key::Backspace;
    case GLFW_KEY_TAB:
      return Key::Tab;
    default:
      return Key::Unknown;
  }
}

GlfwBackend::GlfwBackend(GlfwWindowSettings settings) {
  // Opening the sound device searches the sound servers, which takes a while: it happens beside
  // the window's making, and the first use of the device waits for it.
  const auto policy = Host::runsThreads() ? std::launch::async : std::launch::deferred;
  audioOpening_ = std::async(policy, [] { return std::make_unique<OpenAlAudioDevice>(); });
  // The font is baked meanwhile too: it needs no window.
  std::future<TextRenderer> textBaking = std::async(policy, [] { return TextRenderer(); });
  // Without threads, opening the device and composing the music would run inside the first frame
  // and hold back its picture; the sound is silent until the first tap there anyway, so the plays
  // of the first frame wait for the next one.
  if (!Host::runsThreads())
    heldAudio_ = std::make_unique<HeldAudioDevice>([this]() -> AudioDevice& { return openAl(); });
  if (!glfwInit()) {
    problem_ = "cannot start GLFW (is there a display?): " + GlfwHost::LastError();
    return;
  }
  window_ = GlfwHost::OpenWindow(settings.width, settings.height, settings.title, problem_);
  if (!window_) {
    glfwTerminate();
    return;
  }
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);
  renderer_ = std::make_unique<GlesRenderer>(textBaking.get());
  Warn(renderer_->problem());
  Warn(renderer_->text().problem());
  InstallCallbacks();
  UpdateLetterbox();
}

GlfwBackend::~GlfwBackend() {
  if (audioOpening_.valid()) audio_ = audioOpening_.get();  // closed here, with the rest
  if (!window_) return;
  glfwMakeContextCurrent(window_);
  renderer_.reset();  // its textures and buffers belong to the window's context
  glfwDestroyWindow(window_);
  glfwTerminate();
}

void GlfwBackend::InstallCallbacks() {
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(
      window_, [](GLFWwindow* w, int button, int action, int) { Owner(w).OnMouseButton(button, action); });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Owner(w).OnCursor(x, y); });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) { Owner(w).OnKey(key, action); });
  // The browser's GLFW reads every window as unfocused, so there the focus is never asked.
  if (GlfwHost::focusMeansBackground())
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
      Owner(w).OnAttention(focused == GLFW_TRUE, glfwGetWindowAttrib(w, GLFW_ICONIFIED) == GLFW_TRUE);
    });
  // An uncovered or resized window has lost its picture, which an unchanged frame would not bring back.
  glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) { Owner(w).needsRepaint_ = true; });
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { Owner(w).needsRepaint_ = true; });
  glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
    const bool focused = !GlfwHost::focusMeansBackground() || glfwGetWindowAttrib(w, GLFW_FOCUSED) == GLFW_TRUE;
    Owner(w).OnAttention(focused, iconified == GLFW_TRUE);
  });
}

// An iconified window has an empty framebuffer; the game keeps the last real screen size meanwhile.
void GlfwBackend::UpdateLetterbox() {
  int width = 0, height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  if (width > 0 && height > 0) letterbox_ = Letterbox::Fit({float(width), float(height)});
}

Vec2 GlfwBackend::screenSize() const { return {letterbox_.area().width, letterbox_.area().height}; }

float GlfwBackend::BeginFrame() {
  if (heldAudio_ && heldAudio_->holding() && presentedFrames_ > 0) heldAudio_->Release();
  if (background_ || hostBackground_) {
    // A phone runs no frames for an app in the background, so its games stand still: here the frames
    // that still run have no length, and the first one back counts none of the time away.
    if (Host::pacesFrames()) glfwWaitEventsTimeout(0.1);
    lastFrameStart_ = glfwGetTime();
    return 0;
  }
  if (Host::pacesFrames() && lastFrameStart_ >= 0) {
    const double framePeriod = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0;
    if (idleWaits_ && nextFrameWithin_ > framePeriod) {
      // Input wakes the wait early; the frame's duration below is read after it, so the clock
      // counts the whole wait.
      const double wait = lastFrameStart_ + nextFrameWithin_ - glfwGetTime();
      if (wait > 0) glfwWaitEventsTimeout(wait);
    } else if (framePeriod > 0) {
      Host::Sleep(lastFrameStart_ + framePeriod - glfwGetTime());
    }
  }
  const double now = glfwGetTime();
  // The first frame has no frame before it; a clock that steps back reads as no time passing.
  const double duration = lastFrameStart_ < 0 ? 0 : std::max(0.0, now - lastFrameStart_);
  lastFrameStart_ = now;
  return static_cast<float>(duration);
}

void GlfwBackend::PollInput(Input& input, const std::function<void(AppEvent)>& onAppEvent) {
  assert(ok() && "a backend whose window did not open cannot run frames");
  glfwPollEvents();
  UpdateLetterbox();
  for (const TouchEvent& event : mouse_.TakeEvents()) input.Queue(event);
  std::vector<TouchEvent> hostTouches;
  const std::size_t fromHost = appEvents_.size();
  GlfwHost::TakeHostInput(letterbox_, hostTouches, appEvents_);
  for (std::size_t i = fromHost; i < appEvents_.size(); ++i)
    if (appEvents_[i] != AppEvent::Quit) hostBackground_ = appEvents_[i] == AppEvent::Background;
  for (const TouchEvent& event : hostTouches) input.Queue(event);
  for (const auto& [key, pressed] : keys_) {
    if (pressed)
      input.QueueKeyDown(key);
    else
      input.QueueKeyUp(key);
  }
  keys_.clear();
  if (glfwWindowShouldClose(window_) && !quitSent_) {
    quitSent_ = true;
    appEvents_.push_back(AppEvent::Quit);
  }
  const std::vector<AppEvent> events = std::move(appEvents_);
  appEvents_.clear();
  for (AppEvent event : events) onAppEvent(event);
}

Vec2 GlfwBackend::CursorInFramebuffer(double x, double y) const {
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  glfwGetFramebufferSize(window_, &width, &height);
  // Window coordinates are logical; on a high-density screen a framebuffer pixel is smaller.
  const double scaleX = windowWidth > 0 ? double(width) / windowWidth : 1;
  const double scaleY = windowHeight > 0 ? double(height) / windowHeight : 1;
  return {static_cast<float>(x * scaleX), static_cast<float>(y * scaleY)};
}

void GlfwBackend::OnMouseButton(int button, int action) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window_, &x, &y);
  UpdateLetterbox();
  const Vec2 point = CursorInFramebuffer(x, y);
  if (action == GLFW_PRESS)
    mouse_.Press(point, letterbox_);
  else if (action == GLFW_RELEASE)
    mouse_.Release(point, letterbox_);
}

void GlfwBackend::OnCursor(double x, double y) { mouse_.Move(CursorInFramebuffer(x, y), letterbox_); }

// A held key repeats in GLFW; the game wants one key-down per press.
void GlfwBackend::OnKey(int key, int action) {
  const Key mapped = KeyFromGlfwKey(key);
  if (mapped == Key::Unknown || action == GLFW_REPEAT) return;
  keys_.emplace_back(mapped, action == GLFW_PRESS);
}

void GlfwBackend::OnAttention(bool focused, bool iconified) {
  focused_ = focused;
  iconified_ = iconified;
  const bool background = iconified_ || !focused_;
  if (background == background_) return;
  background_ = background;
  if (background) mouse_.Cancel();
  appEvents_.push_back(background ? AppEvent::Background : AppEvent::Foreground);
}

void GlfwBackend::Present(const DrawList& list, bool changed) {
  if (!changed && !needsRepaint_ && !requestedScreenshot_) return;
  Draw(list);
}

void GlfwBackend::Draw(const DrawList& list) {
  assert(ok() && "a backend whose window did not open cannot draw");
  UpdateLetterbox();
  needsRepaint_ = false;
  ++presentedFrames_;
  renderer_->Render(list, letterbox_);
  if (requestedScreenshot_) {
    WritePicture(*requestedScreenshot_);
    requestedScreenshot_.reset();
  }
  glfwSwapBuffers(window_);
}

AudioDevice& GlfwBackend::audio() {
  if (heldAudio_) return *heldAudio_;
  return openAl();
}

OpenAlAudioDevice& GlfwBackend::openAl() const {
  if (!audio_) {
    audio_ = audioOpening_.get();
    Warn(audio_->problem());
  }
  return *audio_;
}

void GlfwBackend::OpenAddress(const std::string& address) {
  const std::string problem = Host::OpenAddress(address);
  if (!problem.empty()) Warn(problem);
}

void GlfwBackend::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond;  // 0 or less: no cap beyond the display's own pace
  if (ok()) glfwSwapInterval(1);
}

// Standard output carries the driver's dumps in scripted runs, so the log goes to standard error.
void GlfwBackend::Log(const std::string& line) { std::cerr << line << std::endl; }

bool GlfwBackend::SaveScreenshot(const std::string& path) {
  if (!ok()) return false;
  renderer_->RenderAgain();
  return WritePicture(path);
}

bool GlfwBackend::SaveScreenshot(const Engine& engine, const std::string& path) {
  if (!ok()) return false;
  UpdateLetterbox();
  renderer_->Render(engine.CollectDrawList(), letterbox_);
  return WritePicture(path);
}

bool GlfwBackend::WritePicture(const std::string& path) {
  const GlesRenderer::Picture picture = renderer_->ReadGameArea();
  if (picture.rgba.empty()) {
    Warn("no picture for '" + path + "': nothing has been drawn");
    return false;
  }
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
    Warn("cannot write the picture '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace gridfall
