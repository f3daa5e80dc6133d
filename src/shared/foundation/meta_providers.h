#pragma once

#include <memory>

#include "meta_engine/model/ids.h"
#include "meta_engine/model/version.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// Knows who is signed in on this client.
class ICurrentPlayerIdProvider {
public:
    virtual ~ICurrentPlayerIdProvider() = default;
    virtual Engine::PlayerId CurrentPlayerId() const = 0;
};

/// Where a battle gets the configuration that its players run.
class ILumoGameConfigProvider {
public:
    virtual ~ILumoGameConfigProvider() = default;
    virtual std::shared_ptr<const Model::LumoGameConfig> GetGameConfig(Engine::Version gameConfigVersion) = 0;
};

} // namespace Qel::Lumo::Shared
