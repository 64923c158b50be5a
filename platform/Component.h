// The base of every scene component: the lifecycle events the engine delivers to it.
#pragma once

namespace gridfall {

class Engine;
class GameObject;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Engine& engine() const;

  // A disabled component gets no Start, Update or FixedUpdate; it still hears app events.
  bool enabled = true;

 protected:
  // Creation: after the whole template or scene that holds the component has been built, so the
  // references the scene sets are in place; at once for a component added at run time.
  virtual void Awake() {}
  // Before the component's first frame, once its object is active.
  virtual void Start() {}
  // The empty ones note that they are empty, so the frame loop stops calling them.
  virtual void Update() { emptyUpdate_ = true; }
  virtual void FixedUpdate() { emptyFixedUpdate_ = true; }
  // The app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The object is being removed; its handles already read as none.
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  unsigned long long sequence_ = 0;  // the engine's count of components when this one joined
  bool awoken_ = false;
  bool started_ = false;
  bool emptyUpdate_ = false;
  bool emptyFixedUpdate_ = false;
};

}  // namespace gridfall
