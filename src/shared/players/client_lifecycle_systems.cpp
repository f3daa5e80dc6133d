/*
 * Carries death and expiry through the client's entities. Deaths arrive in the client's copy of
 * the server context; one system copies the mark to the client twin, and another switches off the
 * colliders and weapons of dead characters. Separately, the destroy system counts down delays and
 * checks travelled distances, then removes the expired entities together with their views. It
 * gathers everything that is due before it destroys anything.
 */
#include "shared/players/client_lifecycle_systems.h"

#include <algorithm>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/players/lifecycle_components.h"
#include "shared/rules/client_match_systems.h"
#include "shared/services/time_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Lifecycle.ClientReflectDeadToClientContextSystem");

}

// Values within 0.001 of the maximum count as arrived, which absorbs rounding in the tracked sum:
// with a maximum of 50, 49.9995 is enough and 49.9 is not.
bool TrackDistanceComponentCompanion::IsMaxDistanceReached(const DistanceLifecycleComponent& distance) {
    constexpr double Tolerance = 0.001;
    return std::abs(static_cast<double>(distance.MaxValue) - distance.TrackedValue) <= Tolerance;
}

ClientReflectDeadToClientContextSystem::ClientReflectDeadToClientContextSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(),
                     ServerMatcher::AllOf(ServerMatcher::Dead, ServerMatcher::EntityIdentity).Added()),
      _contexts(contexts) {}

void ClientReflectDeadToClientContextSystem::React(EntityBatch<ServerEntity> dead) {
    for (const ServerEntity& mirror : dead) {
        ClientEntity* entity = FindTwin(mirror, _contexts);
        // A mirror may have no twin on this client, and the twin may already be marked dead; both
        // are passed over.
        if (entity == nullptr || entity->hasDead()) {
            continue;
        }
        entity->AddDead(mirror.dead());
        // The dump of the entity is built only when it will be written, as the argument would
        // otherwise be evaluated at any log level.
        if (Log.IsDebugEnabled()) {
            Log.Debug("Client entity marked as dead {0}", LogUtils::DumpSignificantEntity(*entity, _contexts.client()));
        }
    }
}

ClientCleanupDeadCharactersSystem::ClientCleanupDeadCharactersSystem(Contexts& contexts)
    : _contexts(contexts),
      _deadCharacters(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead))) {
}

void ClientCleanupDeadCharactersSystem::Execute() {
    for (const ServerEntity& character : _deadCharacters) {
        // The group keeps returning a dead character for as long as it exists. Insertion succeeds
        // only the first time an id is seen, so the work below runs once per character.
        if (const RukEntityId id = character.entityIdentity().value; _processed.insert(id).second) {
            RemovePhysics(id);
            DisableWeapons(id);
        }
    }
}

// Walks the server hierarchy depth first, children before the entity itself, and finds each view
// through the client entity of the same id. A child without an identity is skipped with everything
// below it, since its id is what the descent goes by.
void ClientCleanupDeadCharactersSystem::RemovePhysics(RukEntityId id) const {
    for (const ServerEntity& child : _contexts.server().GetEntitiesWithParent(id)) {
        if (child.hasEntityIdentity()) {
            RemovePhysics(child.entityIdentity().value);
        }
    }
    const ClientEntity* entity = _contexts.client().FindEntity(id);
    // An entity may have no client counterpart, or a view without colliders; both end up as null
    // here and are left as they are.
    if (auto* colliders =
            entity != nullptr ? ViewControllerCompanion::FindViewAs<ICollidersController>(*entity) : nullptr) {
        colliders->DisableColliders();
    }
}

// Looks at direct client children only, unlike the recursive walk for colliders.
void ClientCleanupDeadCharactersSystem::DisableWeapons(RukEntityId id) const {
    for (ClientEntity& child : _contexts.client().GetEntitiesWithParent(id)) {
        if (child.hasWeapon()) {
            child.isShoot(false);
        }
    }
}

ClientDestroySystem::ClientDestroySystem(Contexts& contexts, IViewService& viewService,
                                         IAiBehaviourFactory& aiBehaviourFactory)
    : _client(contexts.client()),
      _candidates(_client.GetGroup(ClientMatcher::AnyOf(ClientMatcher::Destroy, ClientMatcher::DistanceLifecycle))),
      _delayed(_client.GetGroup(ClientMatcher::Destroy)),
      _travelling(_client.GetGroup(ClientMatcher::DistanceLifecycle)), _viewService(viewService),
      _aiBehaviourFactory(aiBehaviourFactory) {
    // The walks in Execute read components straight from these records, cast to the type named
    // here, so the lookup kept by each group has to match its cast.
    _delayed.KeepRecordsOf(ClientComponentsLookup::Destroy);
    _travelling.KeepRecordsOf(ClientComponentsLookup::DistanceLifecycle);
}

void ClientDestroySystem::Execute() {
    // All are judged before any goes, so that a child's schedule does not start in this frame. As
    // `DestroyCompanion::CountDown`, by the entity's own slots; nothing here runs game code.
    const float delta = _client.systemTime().Delta;
    _due.clear();
    for (EntityList::Cursor walk = _delayed.Walk(); !walk.AtEnd(); walk.Advance()) {
        // The delay is reduced in the record itself, so the entity is not told of a replaced
        // component. With 0.05 left and a frame of 0.1 it drops to -0.05 and the entity is due.
        if ((static_cast<DestroyComponent*>(walk.CurrentRecord())->delay -= delta) <= 0) {
            _due.push_back(&walk.Current());
        }
    }
    // An entity can have both a delay and a range; the search keeps it from being listed twice,
    // which the size comparison further down relies on.
    for (EntityList::Cursor walk = _travelling.Walk(); !walk.AtEnd(); walk.Advance()) {
        if (TrackDistanceComponentCompanion::IsMaxDistanceReached(
                *static_cast<const DistanceLifecycleComponent*>(walk.CurrentRecord())) &&
            std::ranges::find(_due, &walk.Current()) == _due.end()) {
            _due.push_back(&walk.Current());
        }
    }
    // They go in the order of the candidates, which a walk of theirs tells without reading the entities.
    _targets.clear();
    if (_due.size() == 1) {
        _targets.emplace_back(static_cast<ClientEntity&>(*_due.front()));
    } else if (!_due.empty()) {
        // A bit of a word for each due entity's address, so that most candidates are passed over at a glance.
        const auto bit = [](const Entity* entity) {
            // The multiplication spreads the address over the word and the top six bits give a
            // position from 0 to 63.
            return std::uint64_t{1} << (reinterpret_cast<std::uintptr_t>(entity) * 0x9E3779B97F4A7C15U >> 58);
        };
        std::uint64_t seen = 0;
        for (const Entity* due : _due) {
            seen |= bit(due);
        }
        for (ClientEntity& entity : _candidates) {
            // Two addresses can share a bit, so a set bit only means that the entity may be due
            // and the search confirms it. A clear bit rules it out for certain.
            if ((seen & bit(&entity)) != 0 && std::ranges::find(_due, &entity) != _due.end()) {
                _targets.emplace_back(entity);
                // Once every due entity has been found, the rest of the candidates need no look.
                if (_targets.size() == _due.size()) {
                    break;
                }
            }
        }
    }
    for (const Handle<ClientEntity>& target : _targets) {
        // The handle is tested because destroying an earlier target may already have taken this
        // one away. Children and views are dealt with while the entity still exists, as both calls
        // read it.
        if (target) {
            DestroyCompanion::DestroyChildren(*target, _client);
            ClientKillSystem::RemoveViews(*target, _client, _viewService, _aiBehaviourFactory);
            target->Destroy();
        }
    }
    _targets.clear();
}

} // namespace Qel::Lumo::Shared
