// The highlight pulses for as long as the screen lives; a skin button selects its skin at once.
#include "presentation/screens/CanvasSelectSkin.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "presentation/ThemeModeController.h"
#include "records/GameData.h"

namespace gridfall {

void CanvasSelectSkin::Start() {
  // From opaque to 80/255 and back, for ever: a value animation of the alpha on the screen object.
  engine().animations().Animate(gameObject(), Animation::ValueTo(1, kDimmestAlpha,
                                                                 [this](float alpha) {
                                                                   SetAlphaLight({1, 1, 1, alpha});
                                                                 })
                                                  .Time(kPulseSeconds)
                                                  .Loop(LoopType::PingPong));
  ButtonSelect(GameData::getSharedGamedata().currentSkinIndex);
  CanvasGame::Start();
}

void CanvasSelectSkin::ButtonSelect(int index) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const GameObject* button = buttons[i].get();
    if (static_cast<int>(i) == index && button && imageLight) imageLight->gameObject().setPosition(button->position());
  }
  ThemeModeController::UpdateToSkinIndex(index);
}

void CanvasSelectSkin::SetAlphaLight(Color color) {
  if (imageLight) imageLight->color = color;
}

void CanvasSelectSkin::ButtonBack() { engine().Destroy(gameObject()); }

}  // namespace gridfall
