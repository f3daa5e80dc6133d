#pragma once

#include "shared/netcode/join_messages.h"
#include "shared/netcode/message_handlers.h"

namespace Qel::Lumo::Shared {

/// Decides which bodies this client moves itself: its own robots and those of the bots it runs. The others are remote,
/// and a body that the server does not know yet is neither.
class PhysicsResolveControlKindSystem final : public IExecuteSystem {
public:
    explicit PhysicsResolveControlKindSystem(Contexts& contexts);
    void Execute() override;

private:
    bool IsLocal(const ServerEntity& mirror) const;

    Contexts& _contexts;
    Group<ClientEntity>& _controlledEntities;
};

/// After a rejoin, puts the local bodies back to where the server last knew them.
class PhysicsRollbackAfterJoinSystem final : public NetworkMessageHandlerBase<JoinResponse> {
public:
    explicit PhysicsRollbackAfterJoinSystem(Contexts& contexts);

private:
    void Handle(const JoinResponse& response) override;

    Contexts& _contexts;
    Group<ClientEntity>& _entities;
};

} // namespace Qel::Lumo::Shared
