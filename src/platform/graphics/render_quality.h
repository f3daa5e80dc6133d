#pragma once

#include "base/enum_names.h"

namespace Qel::Platform {

/// `Low` is playable on a software renderer.
enum class QualityLevel { Low, Medium, High };
QEL_ENUM_NAMES(QualityLevel, Low, Medium, High);

/// What the picture may cost. The world's one (`world.Get<RenderQuality>()`) can be changed at any time.
struct RenderQuality {
    float renderScale = 1; ///< Of the world's picture; the UI is always drawn in full.
    int samples = 4;       ///< With 1, edges are smoothed afterwards instead.
    int shadowMapSize = 4096;
    int shadowTaps = 3; ///< Along each side of the filter; 0 for no shadows.
    int pointLights = 8;
    int bloomDivisor = 2; ///< How much smaller than the picture its glow is.
    bool occlusion = true;
    bool bloom = true;

    bool operator==(const RenderQuality&) const = default;

    static constexpr RenderQuality Of(QualityLevel level) {
        switch (level) {
        case QualityLevel::Low:
            return {0.75F, 1, 1024, 1, 0, 4, false};
        case QualityLevel::Medium:
            return {1, 1, 2048, 2, 4, 4, false};
        case QualityLevel::High:
            break;
        }
        return {};
    }
};

} // namespace Qel::Platform
