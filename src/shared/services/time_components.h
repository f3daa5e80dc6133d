#pragma once

#include <cstdint>

#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The client's frame clock, in seconds.
struct SystemTimeComponent {
    std::uint32_t Frame = 0;
    float Total = 0;
    float Delta = 0;
};

/// The frame number of the process that controls the actor.
struct TimeComponent {
    std::uint32_t value = 0;

    void DescribeWire(WireLayout& wire);
};

/// Seconds of battle so far and the planned length of the battle.
struct GameTimeComponent {
    float timeFromStart = 0;
    float gameDuration = 0;

    void DescribeWire(WireLayout& wire);
};

/// Seconds since the entity was made.
struct LifeTimeComponent {
    float value = 0;
};

/// A repeating timer: seconds since its last tick and the length of a tick.
struct TickTimeComponent {
    float time = 0;
    float duration = 0;
};

/// How often the entity's timer ticked in this frame.
struct TicksComponent {
    int count = 0;
};

/// Seconds that a projectile waited for its cast, to be made up in its next step.
struct TransferredTimeComponent {
    float seconds = 0;
};

/// The length of a client's frame, in seconds.
struct ClientTimeDeltaComponent {
    float deltaTime = 0;
};

/// A frame number of another peer.
struct RemoteFrameComponent {
    std::uint32_t Value = 0;
};

} // namespace Qel::Lumo::Shared
