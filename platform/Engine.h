// The engine: owns the objects and every facility, and runs one frame at a time in a fixed order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animations.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Notifications.h"
#include "platform/ObjectRegistry.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Routines.h"
#include "platform/SceneManager.h"

namespace gridfall {

class Button;
class Camera;
class Drawable;
class GameObject;
class TouchArea;

// What the game tells the engine about itself; its scenes set it (Configure) before they build.
struct EngineSettings {
  std::string packageIdentifier;
  // Drawing layers, back to front. Drawables on a layer not listed draw with "Default".
  std::vector<std::string> sortingLayers = {"Default"};
};

// Frame order (RunFrame):
//  1. input: the backend's touches and keys, then app events (background, foreground, quit), then the
//     completions of HTTP requests that arrived since the last frame (Http::DeliverCompletions);
//  2. button presses, releases and clicks of the interface;
//  3. start steps of components that have not started, then the fixed steps owed by the clock;
//  4. start steps again (for components made by fixed steps), then every component's Update;
//  5. timed routines, then calls by name whose delay has run out (delayed removals among them);
//  6. animations, then their completions;
//  7. end of frame: a requested scene load takes place, then removed objects are released;
//  8. drawing.
class Engine {
 public:
  Engine(Backend& backend, EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine of this process, for the game's process-wide helpers; set while an engine exists.
  static Engine* Active();

  // Facilities.
  Backend& backend() { return backend_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Animations& animations() { return animations_; }
  Routines& routines() { return routines_; }
  Notifications& notifications() { return notifications_; }
  Http& http() { return http_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return scenes_; }
  ObjectRegistry& objects() { return objects_; }
  const ObjectRegistry& objects() const { return objects_; }
  AudioDevice& audio() { return backend_.audio(); }
  Vec2 screenSize() const { return backend_.screenSize(); }
  float deltaTime() const { return clock_.deltaTime(); }

  // The main camera: the first live Camera component, or nullptr.
  Camera* mainCamera() const;
  void RegisterCamera(Camera* camera);
  void UnregisterCamera(Camera* camera);

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // From a template registered under a resource path; nullptr when none is, an error kept in
  // unknownNames().
  GameObject* Instantiate(const std::string& resourcePath, GameObject* parent = nullptr);
  void Destroy(GameObject& object);               // at once
  void Destroy(GameObject& object, float delay);  // after a delay, unless already gone
  void DontDestroyOnLoad(GameObject& object);     // the root of the object survives scene loads
  GameObject* Find(const std::string& name) const { return objects_.Find(name); }

  // Every scene and template asked for by a name nobody registered, in order: a misspelt name is
  // a fault, logged as an error line and kept here for the driver and the tests to fail on.
  const std::vector<std::string>& unknownNames() const { return unknownNames_; }
  void ReportUnknownName(const std::string& what);

  // Scenes: loads the scene now, without waiting for the end of a frame (start-up and tests).
  void LoadSceneNow(int buildIndex);

  // The loop.
  void RunFrame();
  void SendAppEvent(AppEvent event);  // delivered at once to every component
  void Quit();                        // the quit event is delivered, then the loop ends
  bool quitRequested() const { return quitRequested_; }

  // The host.
  const std::string& packageIdentifier() const { return settings_.packageIdentifier; }
  void OpenAddress(const std::string& address) { backend_.OpenAddress(address); }
  void SetTargetFrameRate(int framesPerSecond);
  int targetFrameRate() const { return targetFrameRate_; }
  void Log(const std::string& line) { backend_.Log(line); }
  const std::vector<std::string>& sortingLayers() const { return settings_.sortingLayers; }
  // Drawables remember their layer's place, so a game keeps one layer list for all its scenes.
  // A new layer list makes every drawable look its layer up again.
  void Configure(EngineSettings settings) {
    settings_ = std::move(settings);
    ++layerList_;
  }

  // Components made while a template or a scene is being built wake up when the build ends.
  void RegisterComponent(Component& component);
  // An object was switched on or off or moved under another parent: a component waiting for its
  // object to become active may start now. Until then the frame does not look at them.
  void NoteActivation() { startsDue_ = true; }
  // Builds the draw list of the current frame (also used by benchmarks and screenshot tests).
  DrawList CollectDrawList() const;
  // The same into a list whose storage is reused from frame to frame.
  void CollectDrawList(DrawList& list) const;

  // Whether the last frame drew something other than the frame before (always true on a backend
  // that takes no draw list, where nothing was compared); a window presents only then.
  bool screenChanged() const { return screenChanged_; }
  // Seconds within which the engine wants its next frame: 0 while anything moves on screen, runs
  // or animates; else the time to the next delayed call, at most kLongestIdleWait (components
  // that count time in their frame update, like the hint, still see frames at that pace).
  double NeedsFrameWithin() const;
  static constexpr double kLongestIdleWait = 0.1;

  // The touch areas the pick ray tests, in the order they were added.
  const std::vector<TouchArea*>& touchAreas() const { return touchAreas_; }
  // A number no other sound source of this engine has.
  int NewSoundSourceId() { return ++lastSoundSourceId_; }

 private:
  std::vector<std::string> unknownNames_;
  struct DrawKey {
    int layer;
    int order;
    int sequence;  // place in the tree walk, which keeps equal keys in tree order
  };
  struct Press {
    int fingerId;
    ObjectHandle object;
    Button* button;
    bool held;  // until the finger lifts, is cancelled or leaves the button
  };
  class BuildScope;

  void Wake(Component& component);
  void RunStarts();
  void RunUpdates(bool fixedStep);
  void JoinUpdates(Component& component);
  void WakePending();
  void SwitchScene(int buildIndex);
  void DeliverAppEvent(AppEvent event);
  void DispatchButtonPresses();
  void ReleasePress(Press& press);
  Button* ButtonAt(Vec2 scenePoint) const;
  void EndFrame();
  void CollectTree(const GameObject& object, bool parentMoved, std::vector<DrawItem>& items) const;
  void SortDrawKeys() const;
  int LayerIndex(const Drawable& drawable) const;
  void DrawFrame();
  void RefreshDrawOrderForPresses();
  bool AnyButtonUnder(Vec2 scenePoint) const;  // whether a press there could pick a button

  Backend& backend_;
  EngineSettings settings_;
  Clock clock_;
  Input input_;
  ObjectRegistry objects_;
  Animations animations_;
  Routines routines_;
  Notifications notifications_;
  Http http_;
  Resources resources_;
  SceneManager scenes_;
  std::vector<Camera*> cameras_;
  std::vector<TouchArea*> touchAreas_;
  std::vector<Button*> buttons_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  // The started components whose Update (FixedUpdate) may do something, in the order they were
  // added: the frame walks these instead of every component of the scene.
  std::vector<Component*> updaters_, fixedUpdaters_;
  // Whether a component waiting to start may have become ready; the disabled ones among those
  // waiting, whose `enabled` may be set again at any moment, are checked on every frame.
  bool startsDue_ = true;
  std::vector<Component*> waitingForEnable_;
  unsigned long long componentCount_ = 0;
  std::vector<AppEvent> appEvents_;
  std::vector<Press> presses_;
  DrawList drawList_;
  // Scratch of the draw-list build, kept so that a frame allocates nothing.
  mutable std::vector<DrawItem> unsortedItems_;
  mutable std::vector<DrawKey> drawKeys_;
  mutable std::vector<const Drawable*> drawnDrawables_;
  // The keys in tree order and their sorted order at the last build: the same keys need no sort.
  mutable std::vector<DrawKey> lastKeys_;
  mutable std::vector<int> sortedSequence_;
  // The distinct (layer, order) pairs of a sort, each with its count and then its first place.
  struct KeyBucket {
    int layer, order, place;
  };
  mutable std::vector<KeyBucket> keyBuckets_;
  mutable std::vector<int> bucketOfKey_;
  mutable std::vector<int> bucketRanks_;
  DrawList nextDrawList_;
  bool screenChanged_ = true;
  // The last frame was not drawn, so the drawing order the button presses read is not current.
  bool drawOrderStale_ = true;
  int buildDepth_ = 0;
  int layerList_ = 0;  // counts the layer lists Configure has set
  int lastSoundSourceId_ = 0;
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
};

}  // namespace gridfall
