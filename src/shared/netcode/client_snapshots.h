#pragma once

#include "shared/netcode/message_handlers.h"
#include "shared/netcode/shadow_server_state.h"

namespace Qel::Lumo::Shared {

/// Lowers the flag that a server state was applied in this frame. It runs just before the next system.
class ClientResetServerStateReceivedFlagSystem final : public IExecuteSystem {
public:
    explicit ClientResetServerStateReceivedFlagSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
};

/// Applies a received frame to the client's mirror of the server context, and notes it for the next upload.
class ClientHandleDeltaNetSyncSystem final : public NetworkMessageHandlerBase<ServerStateDelta> {
public:
    explicit ClientHandleDeltaNetSyncSystem(Contexts& contexts)
        : NetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const ServerStateDelta& message) override;

    Contexts& _contexts;
    ServerMirror _mirror;
};

/// Destroys what the server has removed, late in the frame, when every system has had its look at it.
class ClientCleanupDestroyedServerEntitiesSystem final : public IExecuteSystem {
public:
    explicit ClientCleanupDestroyedServerEntitiesSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ServerEntity>& _destroyed;
};

} // namespace Qel::Lumo::Shared
