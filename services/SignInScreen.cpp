// Shows the generated name and hands the player's one answer back to the online provider.
#include "services/SignInScreen.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace gridfall {

SignInScreen* SignInScreen::Open(Engine& engine, const std::string& displayName, Answer answer) {
  GameObject* object = engine.Instantiate(resourcePath);
  SignInScreen* screen = object ? object->GetComponent<SignInScreen>() : nullptr;
  if (!screen) return nullptr;
  engine.DontDestroyOnLoad(*object);
  screen->answer_ = std::move(answer);
  if (screen->textName) screen->textName->text = "You play as " + displayName;
  return screen;
}

void SignInScreen::Reply(bool signIn, bool hide) {
  if (!answer_) return;
  // Taken first: the answer may open another screen, or remove this one.
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (hide) HidePanelMain();
  answer(signIn);
}

}  // namespace gridfall
