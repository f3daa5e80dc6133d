#pragma once

#include <cstddef>
#include <cstdint>

namespace Qel::Platform {

/// The steps of a frame, in order. In each, components run first and then services.
enum class FramePhase {
    FixedUpdate, ///< Zero or more times a frame.
    Update,      ///< Triggers are delivered after the components.
    Animate,     ///< Clips, animators and tweens.
    LateUpdate,
    EndOfFrame, ///< Services only. Destroyed objects are gone by now.
};

inline constexpr std::size_t ComponentPhaseCount = 4;

/// The times of the current frame, in seconds.
struct FrameTime {
    float delta = 0;         ///< Scaled and capped; inside a fixed step, `fixedDelta`.
    float unscaledDelta = 0; ///< As given to `Tick`.
    float fixedDelta = 0.02F;
    float scale = 1;
    float now = 0; ///< Scaled time since the world began.
    float unscaledNow = 0;
    std::int64_t frame = 0;
};

/// Something that a world has one of, and that takes part in its frames.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnPhase(FramePhase phase) = 0;
};

} // namespace Qel::Platform
