// The bomb's count label.
#include "grid/Bomb.h"

#include <string>

#include "platform/TextLabel.h"

namespace gridfall {

void Bomb::ShowCount(int count) {
  if (TextLabel* label = textBombCount.get()) label->text = std::to_string(count);
}

}  // namespace gridfall
