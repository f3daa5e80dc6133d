#pragma once

#include "base/enum_names.h"

namespace Qel::Platform {

/// How a tween's progress follows its time. `Unset` is the default, which is `OutQuad`.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InQuart,
    OutQuart,
    InOutQuart,
};
QEL_ENUM_NAMES(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
               InOutCubic, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
               InBounce, OutBounce, InOutBounce, InQuart, OutQuart, InOutQuart);

/// Exactly 0 at 0 and 1 at 1; some overshoot in between.
float Eased(Ease ease, float t);

} // namespace Qel::Platform
