// The engine: object creation and removal, build scopes, scene switches, and the frame in its fixed order.
#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Drawable.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/TouchArea.h"

namespace gridfall {

namespace {

// The engines alive in this process, the newest last.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}

template <class T>
void DropRemoved(std::vector<T*>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](T* c) { return c->gameObject().destroyed(); }), list.end());
}

// Colours as a screen shows them: a slow fade that moves a channel by less than one step of eight
// bits puts the same picture on screen, so it is not presented again until it crosses a step.
bool LooksTheSame(Color a, Color b) {
  if (a == b) return true;
  // Only which step a channel falls in matters here, not a rounding that is right below zero.
  auto step = [](float channel) { return static_cast<int>(channel * 255.0f + 0.5f); };
  return step(a.r) == step(b.r) && step(a.g) == step(b.g) && step(a.b) == step(b.b) && step(a.a) == step(b.a);
}

bool SameItem(const DrawItem& a, const DrawItem& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a.corners[i] == b.corners[i])) return false;
  return a.type == b.type && a.sprite == b.sprite && LooksTheSame(a.color, b.color) && a.fontSize == b.fontSize &&
         a.alignment == b.alignment && a.gradient == b.gradient && LooksTheSame(a.bottomColor, b.bottomColor) &&
         a.text == b.text;
}

// Two lists that would put the same picture on screen.
bool SameDrawing(const DrawList& a, const DrawList& b) {
  return LooksTheSame(a.background, b.background) && a.viewCenter == b.viewCenter && a.viewSize == b.viewSize &&
         std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), SameItem);
}

}  // namespace

// While a template or a scene is being built, new components wait; they wake when the outermost
// build ends, so the fields the builder sets after AddComponent are in place by then.
class Engine::BuildScope {
 public:
  explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
  ~BuildScope() {
    if (--engine_.buildDepth_ == 0) engine_.WakePending();
  }

 private:
  Engine& engine_;
};

Engine::Engine(Backend& backend, EngineSettings settings)
    : backend_(backend), settings_(std::move(settings)), objects_(*this) {
  LiveEngines().push_back(this);
  scenes_.setUnknownNameReporter([this](const std::string& what) { ReportUnknownName(what); });
}

void Engine::ReportUnknownName(const std::string& what) {
  Log("error: " + what);
  unknownNames_.push_back(what);
}

Engine::~Engine() {
  // Every object hears OnDestroy while the facilities it may call still exist.
  for (GameObject* root : objects_.Roots())
    if (!root->destroyed()) objects_.Destroy(*root);
  objects_.ReleaseDestroyed();
  auto& engines = LiveEngines();
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

Engine* Engine::Active() {
  const auto& engines = LiveEngines();
  return engines.empty() ? nullptr : engines.back();
}

Camera* Engine::mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

void Engine::RegisterCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void Engine::UnregisterCamera(Camera* camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  return objects_.Create(std::move(name), parent);
}

GameObject& Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
  BuildScope scope(*this);
  return prefab(*this, parent);
}

GameObject* Engine::Instantiate(const std::string& resourcePath, GameObject* parent) {
  const Prefab* prefab = resources_.LoadPrefab(resourcePath);
  if (!prefab) {
    ReportUnknownName("no template at '" + resourcePath + "'");
    return nullptr;
  }
  const Prefab copy = *prefab;  // the builder may register templates of its own
  return &Instantiate(copy, parent);
}

void Engine::Destroy(GameObject& object) { objects_.Destroy(object); }

void Engine::Destroy(GameObject& object, float delay) {
  routines_.After(object, delay, "Destroy", [this, handle = object.handle()] {
    if (GameObject* target = handle.get()) objects_.Destroy(*target);
  });
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  root->survivesSceneLoads_ = true;
}

void Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= scenes_.sceneCount())
    throw std::out_of_range("no scene has build index " + std::to_string(buildIndex));
  SwitchScene(buildIndex);
}

void Engine::SwitchScene(int buildIndex) {
  for (GameObject* root : objects_.Roots())
    if (!root->destroyed() && !root->survivesSceneLoads_) objects_.Destroy(*root);
  scenes_.setActive(scenes_.NameOf(buildIndex));
  const SceneManager::Builder builder = scenes_.BuilderOf(buildIndex);
  BuildScope scope(*this);
  builder(*this);
}

void Engine::RunFrame() {
  const float duration = backend_.BeginFrame();
  const int fixedSteps = clock_.BeginFrame(duration);
  routines_.BeginFrame();

  appEvents_.clear();
  backend_.PollInput(input_, [this](AppEvent event) { appEvents_.push_back(event); });
  input_.BeginFrame();
  RefreshDrawOrderForPresses();
  for (std::size_t i = 0; i < appEvents_.size(); ++i) SendAppEvent(appEvents_[i]);
  http_.DeliverCompletions();

  DispatchButtonPresses();

  RunStarts();
  for (int step = 0; step < fixedSteps; ++step) RunUpdates(true);
  RunStarts();
  RunUpdates(false);

  routines_.Advance(clock_.deltaTime());
  animations_.Advance(clock_.deltaTime());

  EndFrame();

  DrawFrame();
  backend_.SetNextFrameWithin(NeedsFrameWithin());
}

void Engine::DrawFrame() {
  if (!backend_.wantsDrawList()) {
    // Nobody looks at a headless frame unless a reader asked for the list.
    drawOrderStale_ = true;
    screenChanged_ = true;
    return;
  }
  CollectDrawList(nextDrawList_);
  drawOrderStale_ = false;
  screenChanged_ = !SameDrawing(nextDrawList_, drawList_);
  std::swap(nextDrawList_, drawList_);
  backend_.Present(drawList_, screenChanged_);
}

// Presses pick buttons by the drawing order of the frame before; when that frame was not drawn,
// the order is worked out now, before this frame's events change anything.
// Only a touch that could land on a button needs the order: one over the board alone (a dragged
// piece) picks no button whatever lies on top, so its frame skips the walk of the whole tree.
void Engine::RefreshDrawOrderForPresses() {
  if (!drawOrderStale_ || buttons_.empty()) return;
  const Camera* camera = mainCamera();
  for (const Touch& touch : input_.touches())
    if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) {
      if (camera) {
        const Vec3 scene = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
        if (!AnyButtonUnder({scene.x, scene.y})) continue;
      }
      CollectDrawList(nextDrawList_);
      drawOrderStale_ = false;
      return;
    }
}

bool Engine::AnyButtonUnder(Vec2 scenePoint) const {
  for (const GameObject* object : objects_.objectsInCreationOrder()) {
    const Rectangle* rectangle = object->rectangle();
    if (!rectangle || object->destroyed() || !rectangle->Contains(scenePoint) || !object->activeInHierarchy()) continue;
    for (const GameObject* above = object; above; above = above->parent())
      if (above->GetComponent<Button>()) return true;
  }
  return false;
}

double Engine::NeedsFrameWithin() const {
  if (screenChanged_ || quitRequested_ || animations_.count() > 0 || routines_.runningCount() > 0 ||
      scenes_.hasPendingLoad())
    return 0;
  const double nextCall = routines_.SecondsUntilNextCall();
  return nextCall >= 0 ? std::min(nextCall, kLongestIdleWait) : kLongestIdleWait;
}

void Engine::SendAppEvent(AppEvent event) {
  if (event == AppEvent::Quit) {
    if (quitRequested_) return;
    quitRequested_ = true;
  }
  DeliverAppEvent(event);
}

void Engine::DeliverAppEvent(AppEvent event) {
  // Every live component hears it, inactive and disabled ones included.
  const auto& components = objects_.components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (!component->awoken_ || component->gameObject().destroyed()) continue;
    switch (event) {
      case AppEvent::Background:
        component->OnApplicationPause(true);
        break;
      case AppEvent::Foreground:
        component->OnApplicationPause(false);
        break;
      case AppEvent::Quit:
        component->OnApplicationQuit();
        break;
    }
  }
}

void Engine::Quit() { SendAppEvent(AppEvent::Quit); }

void Engine::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond;
  backend_.SetTargetFrameRate(framesPerSecond);
}

void Engine::RegisterComponent(Component& component) {
  component.sequence_ = ++componentCount_;
  startsDue_ = true;
  objects_.RegisterComponent(component);
  if (auto* area = dynamic_cast<TouchArea*>(&component)) touchAreas_.push_back(area);
  if (auto* button = dynamic_cast<Button*>(&component)) buttons_.push_back(button);
  pendingStart_.push_back(&component);
  if (buildDepth_ > 0)
    pendingAwake_.push_back(&component);
  else
    Wake(component);
}

void Engine::Wake(Component& component) {
  if (component.awoken_ || component.gameObject().destroyed()) return;
  component.awoken_ = true;
  startsDue_ = true;
  component.Awake();
}

void Engine::WakePending() {
  // Awake may build templates of its own; their components wake at the end of that nested build.
  while (!pendingAwake_.empty()) {
    std::vector<Component*> waking;
    waking.swap(pendingAwake_);
    for (Component* component : waking) Wake(*component);
  }
}

void Engine::RunStarts() {
  // By index: a Start that adds components at run time has them started in this same pass.
  if (!startsDue_) {
    const bool enabledSince =
        std::any_of(waitingForEnable_.begin(), waitingForEnable_.end(), [](const Component* c) { return c->enabled; });
    if (!enabledSince) return;
  }
  startsDue_ = false;
  waitingForEnable_.clear();
  bool anyStarted = false;
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* component = pendingStart_[i];
    const GameObject& object = component->gameObject();
    if (component->started_ || !component->awoken_ || object.destroyed()) continue;
    if (!component->enabled) {
      waitingForEnable_.push_back(component);
      continue;
    }
    if (!object.activeInHierarchy()) continue;
    component->started_ = true;
    anyStarted = true;
    JoinUpdates(*component);
    component->Start();
  }
  if (!anyStarted) return;
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](const Component* c) { return c->started_; }),
      pendingStart_.end());
}

// In the order the components were added, as the whole component list would give them.
void Engine::JoinUpdates(Component& component) {
  const auto before = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
  updaters_.insert(std::upper_bound(updaters_.begin(), updaters_.end(), &component, before), &component);
  fixedUpdaters_.insert(std::upper_bound(fixedUpdaters_.begin(), fixedUpdaters_.end(), &component, before), &component);
}

void Engine::RunUpdates(bool fixedStep) {
  // Components started during this pass wait for the next frame (none can start here).
  std::vector<Component*>& components = fixedStep ? fixedUpdaters_ : updaters_;
  const std::size_t count = components.size();
  bool anyEmpty = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (fixedStep ? component->emptyFixedUpdate_ : component->emptyUpdate_) {
      anyEmpty = true;
      continue;
    }
    if (!component->enabled) continue;
    const GameObject& object = component->gameObject();
    if (object.destroyed() || !object.activeInHierarchy()) continue;
    if (fixedStep)
      component->FixedUpdate();
    else
      component->Update();
  }
  // An update found empty is never called again.
  if (anyEmpty)
    components.erase(
        std::remove_if(components.begin(), components.end(),
                       [fixedStep](const Component* c) { return fixedStep ? c->emptyFixedUpdate_ : c->emptyUpdate_; }),
        components.end());
}

void Engine::EndFrame() {
  if (const auto load = scenes_.TakePendingLoad()) SwitchScene(*load);
  // The typed lists let go of removed components before their memory is released; a frame that
  // removed nothing has nothing to drop.
  if (objects_.anyDestroyed()) {
    DropRemoved(touchAreas_);
    DropRemoved(buttons_);
    DropRemoved(pendingStart_);
    DropRemoved(updaters_);
    DropRemoved(fixedUpdaters_);
    DropRemoved(waitingForEnable_);
  }
  presses_.erase(std::remove_if(presses_.begin(), presses_.end(), [](const Press& p) { return !p.object.get(); }),
                 presses_.end());
  objects_.ReleaseDestroyed();
}

// Interface presses: a press goes to the button under it, unless an image drawn over that button
// takes it. The button is held until the finger lifts, is cancelled or moves off it; it clicks when
// the same finger lifts over it again.
void Engine::DispatchButtonPresses() {
  const Camera* camera = mainCamera();
  if (!camera || (buttons_.empty() && presses_.empty())) return;
  for (const Touch& touch : input_.touches()) {
    if (touch.phase == TouchPhase::Stationary) continue;
    auto press =
        std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == touch.fingerId; });
    const bool holding = press != presses_.end() && press->held;
    // A moving finger matters only while it holds a button: the look-up scans the interface.
    if (touch.phase == TouchPhase::Moved && !holding) continue;
    const Vec3 scene = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    Button* under = touch.phase == TouchPhase::Cancelled ? nullptr : ButtonAt({scene.x, scene.y});
    if (touch.phase == TouchPhase::Moved) {
      if (under != press->button) ReleasePress(*press);
      continue;
    }
    Press lifted{touch.fingerId, ObjectHandle(), nullptr, false};
    if (press != presses_.end()) {
      lifted = *press;
      presses_.erase(press);
      ReleasePress(lifted);
    }
    if (touch.phase == TouchPhase::Began) {
      if (!under) continue;
      presses_.push_back(Press{touch.fingerId, under->gameObject().handle(), under, true});
      under->FingerDown();
    } else if (touch.phase == TouchPhase::Ended && under && lifted.object.get() && under == lifted.button) {
      under->Click();
    }
  }
}

void Engine::ReleasePress(Press& press) {
  if (!press.held) return;
  press.held = false;
  if (press.object.get()) press.button->FingerUp();
}

Button* Engine::ButtonAt(Vec2 scenePoint) const {
  // The topmost image under the point (by last frame's drawing order), or a bare button.
  const GameObject* top = nullptr;
  int topRank = -3;
  for (const GameObject* object : objects_.objectsInCreationOrder()) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    const Rectangle* rectangle = object->rectangle();
    if (!rectangle || !rectangle->Contains(scenePoint)) continue;
    int rank = -3;
    for (const Drawable* drawable : object->drawables())
      if (drawable->enabled && dynamic_cast<const Image*>(drawable)) rank = std::max(rank, drawable->drawIndex_);
    if (rank == -3 && object->GetComponent<Button>()) rank = -2;
    if (rank >= topRank && rank > -3) {
      top = object;
      topRank = rank;
    }
  }
  // The press belongs to the nearest button at or above the object that was hit.
  for (const GameObject* object = top; object; object = object->parent()) {
    Button* button = object->GetComponent<Button>();
    if (!button) continue;
    return button->enabled && button->interactable ? button : nullptr;
  }
  return nullptr;
}

DrawList Engine::CollectDrawList() const {
  DrawList list;
  CollectDrawList(list);
  return list;
}

void Engine::CollectDrawList(DrawList& list) const {
  const Camera* camera = mainCamera();
  list.background = camera ? camera->backgroundColor : Color::Black();
  if (camera) {
    const Vec3 center = camera->gameObject().position();
    list.viewCenter = {center.x, center.y};
    list.viewSize = camera->viewSize();
  } else {
    const Vec2 screen = screenSize();
    list.viewCenter = {};
    list.viewSize = {screen.y > 0 ? 10 * screen.x / screen.y : 10, 10};
  }

  unsortedItems_.clear();
  drawKeys_.clear();
  drawnDrawables_.clear();
  for (const GameObject* object : objects_.objectsInCreationOrder())
    if (!object->destroyed() && !object->parent()) CollectTree(*object, false, unsortedItems_);

  SortDrawKeys();
  // The list's items are assigned in place, so their text keeps its storage from frame to frame.
  list.items.resize(sortedSequence_.size());
  for (std::size_t place = 0; place < sortedSequence_.size(); ++place) {
    const auto sequence = static_cast<std::size_t>(sortedSequence_[place]);
    list.items[place] = unsortedItems_[sequence];
    drawnDrawables_[sequence]->drawIndex_ = static_cast<int>(place);
  }
}

void Engine::SortDrawKeys() const {
  const bool sameKeys =
      drawKeys_.size() == lastKeys_.size() &&
      std::equal(drawKeys_.begin(), drawKeys_.end(), lastKeys_.begin(),
                 [](const DrawKey& a, const DrawKey& b) { return a.layer == b.layer && a.order == b.order; });
  if (sameKeys) return;  // the order of the last build still holds
  lastKeys_ = drawKeys_;
  // The keys come in tree order and a scene has few distinct (layer, order) pairs: a counting sort
  // over those pairs keeps tree order within each without comparing every key with the others.
  keyBuckets_.clear();
  bucketOfKey_.resize(drawKeys_.size());
  int last = -1;
  for (std::size_t i = 0; i < drawKeys_.size(); ++i) {
    const DrawKey& key = drawKeys_[i];
    if (last < 0 || keyBuckets_[last].layer != key.layer || keyBuckets_[last].order != key.order) {
      last = 0;
      while (last < static_cast<int>(keyBuckets_.size()) &&
             (keyBuckets_[last].layer != key.layer || keyBuckets_[last].order != key.order))
        ++last;
      if (last == static_cast<int>(keyBuckets_.size())) keyBuckets_.push_back({key.layer, key.order, 0});
    }
    ++keyBuckets_[last].place;
    bucketOfKey_[i] = last;
  }
  std::vector<int>& rank = bucketRanks_;
  rank.resize(keyBuckets_.size());
  for (std::size_t b = 0; b < rank.size(); ++b) rank[b] = static_cast<int>(b);
  std::sort(rank.begin(), rank.end(), [this](int a, int b) {
    const KeyBucket &x = keyBuckets_[a], &y = keyBuckets_[b];
    return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
  });
  int place = 0;
  for (const int b : rank) {
    const int count = keyBuckets_[b].place;
    keyBuckets_[b].place = place;
    place += count;
  }
  sortedSequence_.resize(drawKeys_.size());
  for (std::size_t i = 0; i < drawKeys_.size(); ++i)
    sortedSequence_[keyBuckets_[bucketOfKey_[i]].place++] = drawKeys_[i].sequence;
}

void Engine::CollectTree(const GameObject& object, bool parentMoved, std::vector<DrawItem>& items) const {
  if (!object.activeSelf()) {
    // Its subtree is not walked now, so it rebuilds its matrix when it shows again.
    if (parentMoved) object.worldDirty_ = true;
    return;
  }
  const bool moved = parentMoved || object.worldDirty_;
  if (moved) {
    const Mat4 local =
        Mat4::TranslateRotateScale(object.localPosition(), object.localEulerAngles(), object.localScale());
    object.drawnWorld_ = object.parent() ? object.parent()->drawnWorld_ * local : local;
    object.worldDirty_ = false;
  }
  for (const Drawable* drawable : object.drawables()) {
    if (!drawable->enabled) continue;
    const std::size_t first = items.size();
    drawable->drawMatrix_ = &object.drawnWorld_;
    drawable->AppendItems(items);
    drawable->drawMatrix_ = nullptr;
    const int layer = LayerIndex(*drawable);
    for (std::size_t i = first; i < items.size(); ++i) {
      drawKeys_.push_back(DrawKey{layer, drawable->sortingOrder, static_cast<int>(i)});
      drawnDrawables_.push_back(drawable);
    }
  }
  for (const GameObject* child : object.children()) CollectTree(*child, moved, items);
}

int Engine::LayerIndex(const Drawable& drawable) const {
  if (drawable.cachedLayerIndex_ >= 0 && drawable.cachedLayerList_ == layerList_ &&
      drawable.cachedLayer_ == drawable.sortingLayer)
    return drawable.cachedLayerIndex_;
  const auto& layers = settings_.sortingLayers;
  auto found = std::find(layers.begin(), layers.end(), drawable.sortingLayer);
  // A layer not in the list draws with "Default".
  if (found == layers.end()) found = std::find(layers.begin(), layers.end(), "Default");
  drawable.cachedLayer_ = drawable.sortingLayer;
  drawable.cachedLayerList_ = layerList_;
  drawable.cachedLayerIndex_ = found == layers.end() ? 0 : static_cast<int>(found - layers.begin());
  return drawable.cachedLayerIndex_;
}

}  // namespace gridfall
