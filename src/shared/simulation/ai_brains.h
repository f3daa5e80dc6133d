#pragma once

#include <unordered_map>
#include <vector>

#include "base/maybe.h"
#include "base/random.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

// The server runs no AI. Every entity that needs some names its brain: an online player whose client drives it.

class IAiBrainResolver {
public:
    virtual ~IAiBrainResolver() = default;
    /// None while nobody is online.
    virtual Maybe<RukActorId> ResolverAiBrain() = 0;
};

/// Draws one of the players who were online at the last update.
class AiServerBrainResolver final : public IAiBrainResolver {
public:
    explicit AiServerBrainResolver(Contexts& contexts);

    void UpdateOnlinePlayers();
    Maybe<RukActorId> ResolverAiBrain() override;

private:
    Group<ServerEntity>& _onlinePlayerEntities;
    std::vector<RukActorId> _onlinePlayers;
    Random _random;
};

class AiServerUpdateOnlinePlayersSystem final : public IExecuteSystem {
public:
    explicit AiServerUpdateOnlinePlayersSystem(AiServerBrainResolver& resolver) : _resolver(resolver) {}
    void Execute() override { _resolver.UpdateOnlinePlayers(); }

private:
    AiServerBrainResolver& _resolver;
};

/// Finds a brain for whatever has none or has lost it. All that one player drove goes to the same new player, so that a
/// bot and its robot stay together.
class AiServerTransferControlToOnlinePlayerSystem final : public IExecuteSystem {
public:
    AiServerTransferControlToOnlinePlayerSystem(Contexts& contexts, IAiBrainResolver& resolver);
    void Execute() override;

private:
    Maybe<RukActorId> FindNewBrain(const ServerEntity& entity);

    ServerContext& _server;
    Group<ServerEntity>& _entities;
    IAiBrainResolver& _resolver;
    std::unordered_map<RukActorId, Maybe<RukActorId>> _brainsMap; ///< of this frame: from an offline brain to its heir
    Maybe<RukActorId> _lastOnlineBrain;                           ///< of this frame
};

} // namespace Qel::Lumo::Shared
