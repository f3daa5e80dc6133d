#pragma once

#include <cstdint>

#include "base/enum_names.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IActivationRestriction;

/// Why an ability ended.
enum class DeactivationReason : std::uint8_t { Auto = 1, Manual = 2, Interrupted = 3 };
QEL_ENUM_NAMES(DeactivationReason, Auto, Manual, Interrupted);

/// The ability, absorber or moving object is on.
struct ActiveComponent {};

/// A player's request to use the ability; `activationParameters` is a client component slot, or 0.
struct ActivationRequestComponent {
    std::uint32_t requestNumber = 0;
    std::uint32_t activationParameters = 0;

    void DescribeWire(WireLayout& wire);
};

/// Seconds until the client drops its unanswered request.
struct ActivationRequestTimeoutComponent {
    float value = 0;
};

/// The number of the last request made (on a client) or taken (on the server).
struct ActivationRequestsHistoryComponent {
    std::uint32_t lastRequestNumber = 0;
};

/// A further rule that can refuse a request.
struct ActivationRestrictionComponent {
    AnyRef<IActivationRestriction> logic;
};

/// How often the ability was activated and switched off by hand, with the server time of the latest.
struct ActivationComponent {
    std::uint32_t activationNumber = 0;
    float activationTime = 0;
    std::uint32_t deactivationNumber = 0;
    float deactivationTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// The counts of `Activation` that this client has already acted on.
struct ActivationConfirmsComponent {
    std::uint32_t activation = 0;
    std::uint32_t deactivation = 0;
};

/// The ability was activated in this frame.
struct ActivatedInThisFrameComponent {
    std::uint32_t activationNumber = 0;
};

/// The server has confirmed an activation.
struct ActivatedEvent {
    RukEntityId entityId;
};

/// The ability was deactivated in this frame.
struct DeactivatedInThisFrameComponent {
    DeactivationReason reason = DeactivationReason::Auto;
};

/// The server's own wish to end the ability.
struct DeactivationInternalRequestComponent {
    DeactivationReason reason = DeactivationReason::Auto;
};

/// Why the ability last ended.
struct LastDeactivationReason {
    DeactivationReason value = DeactivationReason::Auto;

    void DescribeWire(WireLayout& wire);
};

/// Whether the client saw the ability active in its previous frame.
struct LastActiveStateComponent {
    bool value = false;
};

/// Seconds that a lasting ability has left, and those it started with.
struct AutoDeactivateComponent {
    float timeTillDeactivation = 0;
    float fullTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// The ability starts its cooldown itself.
struct ManualCooldown {};

/// Ending the ability neither waits for its cooldown nor restarts it.
struct DisableResetCooldownOnDeactivation {};

} // namespace Qel::Lumo::Shared
