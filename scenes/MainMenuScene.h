// The main menu scene ("MainMenuScene"): the logo and the menu over a backdrop that follows the theme.
#pragma once

namespace gridfall {

class Engine;

void BuildMainMenuScene(Engine& engine);

}  // namespace gridfall
