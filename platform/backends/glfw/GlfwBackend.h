// The windowed backend: a portrait GLFW window drawn with OpenGL ES 2, OpenAL sound, mouse as a finger.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/HeldAudioDevice.h"
#include "platform/backends/glfw/Letterbox.h"
#include "platform/backends/glfw/MouseTouch.h"

struct GLFWwindow;

namespace gridfall {

class Engine;
class GlesRenderer;
class OpenAlAudioDevice;

struct GlfwWindowSettings {
  int width = 540;  // logical pixels; the framebuffer may have more on a high-density screen
  int height = 960;
  std::string title = "Gridfall";
};

// The game area keeps the portrait aspect, centred in the window with black bars around it, and
// the screen the game sees is that area in framebuffer pixels. The mouse is finger 0 (presses on
// the bars are ignored; a drag that leaves the area is held at its edge). The window going to an
// icon or (on the desktop) losing focus sends the game to the background, and coming back brings it
// to the front; the close button quits. The frame duration is read here, from GLFW's clock.
class GlfwBackend : public Backend {
 public:
  explicit GlfwBackend(GlfwWindowSettings settings = {});
  ~GlfwBackend() override;
  GlfwBackend(const GlfwBackend&) = delete;
  GlfwBackend& operator=(const GlfwBackend&) = delete;

  // Whether the window opened; when not, `problem` says why and the backend must not be used.
  bool ok() const { return window_ != nullptr; }
  const std::string& problem() const { return problem_; }

  Vec2 screenSize() const override;
  float BeginFrame() override;
  void PollInput(Input& input, const std::function<void(AppEvent)>& onAppEvent) override;
  void Draw(const DrawList& list) override;
  // An unchanged frame is not drawn or presented again, unless the window needs its picture back
  // (it was uncovered or resized) or a screenshot waits for it.
  void Present(const DrawList& list, bool changed) override;
  void SetNextFrameWithin(double seconds) override { nextFrameWithin_ = seconds; }
  AudioDevice& audio() override;
  void OpenAddress(const std::string& address) override;
  void SetTargetFrameRate(int framesPerSecond) override;
  void Log(const std::string& line) override;

  // Screenshots hold the game area only and are written as PNG files.
  // Taken at the end of the next Draw, before the frame is presented.
  void RequestScreenshot(std::string path) { requestedScreenshot_ = std::move(path); }
  // The frame last drawn.
  bool SaveScreenshot(const std::string& path);
  // The engine's scene as it is now, drawn for the picture only.
  bool SaveScreenshot(const Engine& engine, const std::string& path);

  GLFWwindow* window() const { return window_; }
  const Letterbox& letterbox() const { return letterbox_; }
  int targetFrameRate() const { return targetFrameRate_; }
  // With idle waits on, a frame whose engine needs nothing soon waits for input (or for the time the
  // engine named) instead of running at the frame rate. Off by default: a scripted run counts frames
  // of a fixed pace, and the interactive loop turns it on.
  void setIdleWaits(bool on) { idleWaits_ = on; }
  long presentedFrames() const { return presentedFrames_; }
  const GlesRenderer& renderer() const { return *renderer_; }
  // The sound device, once it has opened (the first call may wait for that).
  OpenAlAudioDevice& openAl() const;

 private:
  void InstallCallbacks();
  void UpdateLetterbox();
  Vec2 CursorInFramebuffer(double x, double y) const;
  void OnMouseButton(int button, int action);
  void OnCursor(double x, double y);
  void OnKey(int key, int action);
  void OnAttention(bool focused, bool iconified);
  bool WritePicture(const std::string& path);

  std::string problem_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlesRenderer> renderer_;
  mutable std::future<std::unique_ptr<OpenAlAudioDevice>> audioOpening_;
  mutable std::unique_ptr<OpenAlAudioDevice> audio_;
  // Without threads the plays asked before the first picture wait for it (see the constructor).
  std::unique_ptr<HeldAudioDevice> heldAudio_;
  Letterbox letterbox_;
  MouseTouch mouse_;
  std::vector<std::pair<Key, bool>> keys_;  // in order; true for a press
  std::vector<AppEvent> appEvents_;
  bool focused_ = true;
  bool iconified_ = false;
  bool background_ = false;      // the window lost the focus or was iconified
  bool hostBackground_ = false;  // the host's own word: the page is hidden
  bool quitSent_ = false;
  double lastFrameStart_ = -1;
  double nextFrameWithin_ = 0;
  bool idleWaits_ = false;
  bool needsRepaint_ = true;
  long presentedFrames_ = 0;
  int targetFrameRate_ = 60;
  std::optional<std::string> requestedScreenshot_;
};

// The game's key for a GLFW key code; Key::Unknown for keys the game has no name for.
Key KeyFromGlfwKey(int glfwKey);

}  // namespace gridfall
