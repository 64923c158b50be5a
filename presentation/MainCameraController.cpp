// Sets the app's target frame rate when the camera is created.
#include "presentation/MainCameraController.h"

#include "platform/Engine.h"

namespace gridfall {

void MainCameraController::Awake() { engine().SetTargetFrameRate(kFramesPerSecond); }

}  // namespace gridfall
