#pragma once

#include <vector>

#include "base/task.h"
#include "meta_engine/model/ids.h"
#include "meta_engine/server/commands.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Shared {

/// A room's channel to the meta server.
class IGameServerClient {
public:
    virtual ~IGameServerClient() = default;

    /// Completes when the command has been executed for all of these players.
    virtual Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                        Engine::AnyCommand command) = 0;
};

} // namespace Qel::Lumo::Shared
