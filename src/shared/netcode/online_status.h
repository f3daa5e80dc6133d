#pragma once

#include "shared/netcode/message_handlers.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Seconds of silence after which a player is offline.
inline constexpr float OnlineTimeout = 3;

/// Notes when each player was last heard from.
class ServerTrackActorNetworkActivitySystem final : public MessageHandler {
public:
    ServerTrackActorNetworkActivitySystem(Contexts& contexts, const ITimeService& time)
        : MessageHandler(contexts), _contexts(contexts), _time(time) {}

private:
    void OnMessage(NetworkEntity& entity, const INetworkMessage& message) override;

    Contexts& _contexts;
    const ITimeService& _time;
};

/// Keeps the `Online` flag. The robot of a player who drops out goes on under another client, until the player returns.
class ServerUpdateOnlineStatusSystem final : public IExecuteSystem {
public:
    ServerUpdateOnlineStatusSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Contexts& _contexts;
    const ITimeService& _time;
    Group<ServerEntity>& _actors;
};

} // namespace Qel::Lumo::Shared
