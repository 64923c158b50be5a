// The grid game scene ("GameScene"): camera, board, tray, interface and magic hat, built in code.
#pragma once

namespace gridfall {

class Engine;

void BuildGameScene(Engine& engine);

}  // namespace gridfall
