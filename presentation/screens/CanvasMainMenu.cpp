// The main menu's buttons: screens opened by path, scenes loaded by name, the services and the store.
#include "presentation/screens/CanvasMainMenu.h"

#include "platform/Engine.h"
#include "platform/GameServices.h"
#include "presentation/GameNames.h"
#include "presentation/StoreLink.h"
#include "presentation/ThemeModeController.h"

namespace gridfall {

void CanvasMainMenu::ButtonPlay() { engine().Instantiate(Prefabs::kCanvasNewGame); }

void CanvasMainMenu::ButtonPlayTumble() { engine().scenes().LoadScene(kTumbleScene); }

void CanvasMainMenu::ButtonLeader() { ShowLeaderboards(engine()); }

void CanvasMainMenu::ShowLeaderboards(Engine& engine) {
  GameServices* services = GameServices::Instance();
  if (!services) return;
  if (services->IsSignedIn()) return services->ShowLeaderboard();
  services->SignIn([&engine](bool success) {
    engine.Log(success ? "Login Sucess" : "Login failed");
    // The provider may have changed while the sign-in ran; the one installed now shows the boards.
    if (GameServices* now = GameServices::Instance(); success && now) now->ShowLeaderboard();
  });
}

void CanvasMainMenu::ButtonSettings() { engine().Instantiate(Prefabs::kCanvasSelectSkin); }

void CanvasMainMenu::ButtonRate() { engine().OpenAddress(StoreLink::PageAddress(engine().packageIdentifier())); }

void CanvasMainMenu::ButtonToogleDayNight() { ThemeModeController::ToogleThemeMode(); }

void CanvasMainMenu::Back() { engine().Quit(); }

}  // namespace gridfall
