#pragma once

#include <memory>
#include <string>

#include "base/task.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/server/commands.h"
#include "meta_model/namespaces.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
struct LumoGameConfig;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

class IMetaApi;

/// One state of the player. It never changes: every meta operation gives a new one.
using SharedPlayer = std::shared_ptr<const Model::LumoPlayer>;

/// Turns the meta server's snapshots into typed players. It shows nothing; screens go through
/// `IPlayerManagerHighLevel`.
class LumoPlayerManager {
public:
    using VersionedConfig = Engine::Versioned<std::shared_ptr<const Model::LumoGameConfig>>;

    explicit LumoPlayerManager(IMetaApi& metaApi) : _metaApi(metaApi) {}

    bool HasConnection() const;
    Task<SharedPlayer> Auth(Engine::AuthFactors authFactors);
    Task<bool> Bind(Engine::AuthFactors authFactors);
    Task<SharedPlayer> Get(bool forceSync);
    /// A blank id stands for a new one.
    Task<SharedPlayer> ExecuteCommand(Engine::AnyCommand command, std::string transactionId = {});
    Task<SharedPlayer> Apply(Engine::TransactionId transactionId);

    /// Typed once for each version. Empty until the first login.
    const VersionedConfig& GetConfig();

private:
    SharedPlayer CreateLumoPlayer(const Engine::PlayerSnapshot& playerSnapshot);

    IMetaApi& _metaApi;
    VersionedConfig _lumoConfig;
};

} // namespace Qel::Lumo::Client
