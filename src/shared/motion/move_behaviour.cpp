/*
 * Stores an entity's ways of moving by kind, in a component that comes with the first one and goes
 * with the last. Defining, removing and finding all work on that component, so its presence alone
 * tells whether the entity has a behaviour.
 */
#include "shared/motion/move_behaviour.h"

#include "base/format.h"
#include "ecs_world/client_entity.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

namespace PhysicsMoveBehaviourCollectionComponentCompanion {

void DefinePhysicsBehaviour(ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind,
                            AnyRef<IPhysicsMoveBehaviour> behaviour) {
    auto& behaviours = EntityUtils::GetOrAdd<PhysicsMoveBehaviourCollectionComponent>(entity).behaviours;
    // An existing entry is not replaced: the old behaviour stays in force when this throws.
    if (!behaviours.try_emplace(behaviourKind, std::move(behaviour)).second) {
        throw LumoException(Format("Physics behaviour '{0}' already defined.", behaviourKind));
    }
}

void RemovePhysicsBehaviourDefinition(ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind) {
    if (!entity.hasPhysicsMoveBehaviourCollection()) {
        return;
    }
    auto& behaviours = entity.physicsMoveBehaviourCollection().behaviours;
    behaviours.erase(behaviourKind);
    if (behaviours.empty()) {
        // `behaviours` refers into the component, so it must not be used after this.
        entity.RemovePhysicsMoveBehaviourCollection();
    }
}

IPhysicsMoveBehaviour* FindPhysicsBehaviour(const ClientEntity& entity, PhysicsMoveBehaviourKind behaviourKind) {
    // No collection and no entry of that kind both give null.
    const auto* behaviour = entity.hasPhysicsMoveBehaviourCollection()
                                ? entity.physicsMoveBehaviourCollection().behaviours.Find(behaviourKind)
                                : nullptr;
    return behaviour != nullptr ? behaviour->Get() : nullptr;
}

} // namespace PhysicsMoveBehaviourCollectionComponentCompanion

} // namespace Qel::Lumo::Shared
