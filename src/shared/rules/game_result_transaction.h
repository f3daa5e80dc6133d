#pragma once

#include "meta_engine/model/ids.h"
#include "shared/foundation/ids.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// The transactions under which a match's results reach the meta server. A client asks for its results by them.
namespace GameResultTransaction {

inline Engine::TransactionId Finished(const GameId& gameId) {
    return Engine::TransactionId(gameId.Value);
}

/// For a player who leaves before the end with no robots left.
inline Engine::TransactionId Early(const GameId& gameId) {
    return Engine::TransactionId(gameId.Value + "_early");
}

} // namespace GameResultTransaction

} // namespace Qel::Lumo::Shared
