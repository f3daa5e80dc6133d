#pragma once

#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

class GameExtensionRequestData;

/// What a room tells its host's registry of games about its wish for more players.
class IGameServerStateManager {
public:
    virtual ~IGameServerStateManager() = default;

    /// Takes the place of the game's earlier request.
    virtual void GameRequestExtension(const GameId& gameId, const GameExtensionRequestData& gameData) = 0;
    /// The room has taken further players.
    virtual void GameExtended(const GameId& gameId) = 0;
    /// The room wants no more.
    virtual void GameRemoveExtensionRequest(const GameId& gameId) = 0;
};

/// For a host without matchmaking, such as the client itself.
class NullGameServerStateManager final : public IGameServerStateManager {
public:
    void GameRequestExtension(const GameId&, const GameExtensionRequestData&) override {}
    void GameExtended(const GameId&) override {}
    void GameRemoveExtensionRequest(const GameId&) override {}
};

} // namespace Qel::Lumo::Shared
