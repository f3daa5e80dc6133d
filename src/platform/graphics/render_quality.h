#pragma once

#include "base/enum_names.h"

namespace Qel::Platform {

/// `Low` is playable on a software renderer.
enum class QualityLevel { Low, Medium, High };
QEL_ENUM_NAMES(QualityLevel, Low, Medium, High);

/// What the picture may cost. The world's one (`world.Get<RenderQuality>()`) can be changed at any time.
struct RenderQuality {
    float renderScale = 1; ///< Of the world's picture; the UI is always drawn in full.
    int samples = 4;       ///< With 1, edges are smoothed afterwards instead, if `smoothing`.
    int shadowMapSize = 4096;
    int shadowTaps = 3;    ///< Along each side of the filter; 0 for no shadows.
    float shadowReach = 1; ///< Of the atmosphere's shadow distance.
    int pointLights = 8;
    int bloomDivisor = 2; ///< How much smaller than the picture its glow is.
    /// Round pieces whose own radius is below this many pixels take half their sides. At 0, those do whose whole thing
    /// is within 20 pixels of its centre.
    float coarseRadius = 0;
    bool occlusion = true;
    bool bloom = true;
    bool smoothing = true;
    bool mapRelief = true; ///< The relief of the maps that a scene paints over surfaces turns their normals.
    /// The shadows of what never moves are kept in a map of their own, larger than the sun's view by a margin, and
    /// drawn again only when that view leaves it or they change; each frame copies them and draws what moves over them.
    bool keepsStillShadows = false;

    bool operator==(const RenderQuality&) const = default;

    static constexpr RenderQuality Of(QualityLevel level) {
        switch (level) {
        case QualityLevel::Low:
            // A nearer sun's view, of about as many texels a metre, takes fewer casters.
            return {.renderScale = 0.75F,
                    .samples = 1,
                    .shadowMapSize = 512,
                    .shadowTaps = 1,
                    .shadowReach = 0.6F,
                    .pointLights = 0,
                    .bloomDivisor = 4,
                    .coarseRadius = 20,
                    .occlusion = false,
                    .mapRelief = false,
                    .keepsStillShadows = true};
        case QualityLevel::Medium:
            return {.samples = 1,
                    .shadowMapSize = 2048,
                    .shadowTaps = 2,
                    .pointLights = 4,
                    .bloomDivisor = 4,
                    .occlusion = false};
        case QualityLevel::High:
            break;
        }
        return {};
    }
};

} // namespace Qel::Platform
