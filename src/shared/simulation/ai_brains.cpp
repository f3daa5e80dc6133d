/*
 * Hands AI entities to online players, and to new ones when their driver goes offline.
 * `UpdateOnlinePlayers` takes a snapshot of who is online; `Execute` then walks the bots and
 * brains, asks `FindNewBrain` about each and writes only answers that are not empty. The snapshot
 * has to be refreshed before `Execute` in the frame, since draws are made from it and not from the
 * live group.
 */
#include "shared/simulation/ai_brains.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Ai.AiServerTransferControlToOnlinePlayerSystem");

/// Some parts of a robot have a brain but no identity.
std::string NameOf(const ServerEntity& entity) {
    if (entity.hasActor()) {
        return Format("(actor_id={0})", entity.actor().ActorId);
    }
    return entity.hasEntityIdentity() ? Format("(entity_id={0})", entity.entityIdentity().value) : "()";
}

} // namespace

AiServerBrainResolver::AiServerBrainResolver(Contexts& contexts)
    : _onlinePlayerEntities(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::SrvClientPeer, ServerMatcher::Online))) {}

void AiServerBrainResolver::UpdateOnlinePlayers() {
    _onlinePlayers.clear();
    for (const ServerEntity& player : _onlinePlayerEntities) {
        _onlinePlayers.push_back(player.actor().ActorId);
    }
}

Maybe<RukActorId> AiServerBrainResolver::ResolverAiBrain() {
    return _onlinePlayers.empty() ? std::nullopt
                                  : Some(_onlinePlayers[_random.Next(static_cast<int>(_onlinePlayers.size()))]);
}

AiServerTransferControlToOnlinePlayerSystem::AiServerTransferControlToOnlinePlayerSystem(Contexts& contexts,
                                                                                         IAiBrainResolver& resolver)
    : _server(contexts.server()),
      _entities(_server.GetGroup(ServerMatcher::AnyOf(ServerMatcher::AiBrain, ServerMatcher::Bot))),
      _resolver(resolver) {}

void AiServerTransferControlToOnlinePlayerSystem::Execute() {
    // Both memos hold for one pass only: an heir or an online brain of an earlier frame may have
    // left since.
    _brainsMap.clear();
    _lastOnlineBrain = {};
    for (ServerEntity& entity : _entities) {
        const Maybe<RukActorId> brain = FindNewBrain(entity);
        if (!brain) {
            continue;
        }
        entity.ReplaceAiBrain({*brain});
        // The test keeps the name and the dump from being built when debug logging is off.
        if (Log.IsDebugEnabled()) {
            Log.Debug("Entity AI brain resolved: (ai_entity={0},ai_brain={1}){2}", NameOf(entity), *brain,
                      LogUtils::DumpSignificantEntity(entity, _server));
        }
    }
}

// In line in the loop over every bot and brain, which mostly finds that the brain it had is online.
[[gnu::always_inline]] inline Maybe<RukActorId>
AiServerTransferControlToOnlinePlayerSystem::FindNewBrain(const ServerEntity& entity) {
    // Drawn afresh for each entity, without `_brainsMap`, so two entities with no brain may get
    // different players.
    if (!entity.hasAiBrain()) {
        return _resolver.ResolverAiBrain();
    }
    const RukActorId brain = entity.aiBrain().ownerId;
    // Nearly all have the same brain, and nobody comes or goes while this runs.
    if (_lastOnlineBrain == brain) {
        return {};
    }
    if (const ServerEntity* player = _server.FindActor(brain); player != nullptr && player->isOnline()) {
        _lastOnlineBrain = brain;
        return {};
    }
    // The first entity of a lost brain draws the heir and the others reuse it: if player 7 left
    // and the draw gives 3, what 7 drove goes to 3. With nobody to draw, the entry stays empty,
    // the entity keeps its old brain, and the next frame tries again.
    Maybe<RukActorId>& heir = _brainsMap[brain];
    if (!heir) {
        heir = _resolver.ResolverAiBrain();
    }
    return heir;
}

} // namespace Qel::Lumo::Shared
