// The online sign-in question: "Sign in" or "Not now", answered once.
#pragma once

#include <functional>
#include <string>

#include "platform/ObjectHandle.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class TextLabel;

class SignInScreen : public CanvasGame {
 public:
  static constexpr const char* resourcePath = Prefabs::kCanvasSignIn;
  using Answer = std::function<void(bool signIn)>;

  Ref<TextLabel> textName;

  // Opens the question over whatever shows; it stays across scene loads until answered. Nullptr
  // when the screen cannot be made, and then `answer` is never called.
  static SignInScreen* Open(Engine& engine, const std::string& displayName, Answer answer);

  void ButtonSignIn() { Reply(true); }
  void ButtonNotNow() { Reply(false); }

 protected:
  // A screen removed unanswered (the app quits) counts as "Not now", so the answer is never lost.
  void OnDestroy() override { Reply(false, false); }

 private:
  void Reply(bool signIn, bool hide = true);
  Answer answer_;
};

}  // namespace gridfall
