#pragma once

#include <string>

#include "base/handle.h"
#include "base/maybe.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IAiBehaviourFactory;
class IAiController;
class IBotManager;
class IInsideAreaChecker;

/// The actor whose client runs this entity's AI.
struct AiBrainComponent {
    RukActorId ownerId;

    void DescribeWire(WireLayout& wire);
};

/// The name of the behaviour that the bot is to have; the default one when absent.
struct AiAssignBehaviourComponent {
    Maybe<std::string> behaviour;

    void DescribeWire(WireLayout& wire);
};

/// The controller made for that behaviour.
struct AiBehaviourComponent {
    AnyRef<IAiController> controller;
};

/// Seconds since the controller was last updated.
struct AiCheckTimeComponent {
    float timeSinceLastCheck = 0;
};

/// The world point that the bot looks at.
struct AiLookTargetComponent {
    Vector3 lookPosition;
};

/// Where a scripted robot aims its ability in this frame.
struct AiAbilityTargetComponent {
    Handle<SceneObject> transform;
};

/// The last synchronization node that ran for the entity, and the actor whose client ran it.
struct AiNetworkSyncComponent {
    int lastSyncNodeId = 0;
    int lastControllingAgent = 0;

    void DescribeWire(WireLayout& wire);
};

/// A scenario, not the server, spawns this actor's robots.
struct AiPreventAutoSpawnOnServerComponent {};

/// The bot takes only targets inside this area.
struct AreaCheckerComponent {
    AnyRef<IInsideAreaChecker> checker;
};

/// Turning the bot's sight leaves its aim point alone.
struct RestrictOverrideAimPoint {};

/// The object whose forward direction is the entity's view.
struct SightComponent {
    Handle<SceneObject> transform;
    bool ai = false;
    bool isCamera = false;
};

/// The sight turns to the aim point in this frame.
struct SightAttachedToAimPointComponent {};

/// Makes the controllers of bots.
struct AiBehaviourFactoryComponent {
    IAiBehaviourFactory* factory = nullptr;
};

/// Spawns bots for the tutorial.
struct BotManagerComponent {
    IBotManager* manager = nullptr;
};

} // namespace Qel::Lumo::Shared
