// Easing curves of the animation facility: each maps progress 0..1 to an eased 0..1 (with overshoot).
#pragma once

namespace gridfall {

enum class Ease { Linear, OutExpo, InOutBounce, OutBack, InOutBack, OutElastic, InQuad, OutQuad, OutCubic };

float ApplyEase(Ease ease, float t);

}  // namespace gridfall
