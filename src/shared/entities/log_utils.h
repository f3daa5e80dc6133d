#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

/// Descriptions of client and server entities for log messages.
namespace LogUtils {

using Extras = std::initializer_list<std::string_view>;

/// "(weapon=gun,id=5,owner_id=2,parent=(character=scout,id=4),dead)", with the extra texts at its end.
std::string DumpSignificantEntity(const ClientEntity& entity, const IUniversalContext<ClientEntity>& context,
                                  Extras extras = {});
std::string DumpSignificantEntity(const ServerEntity& entity, const IUniversalContext<ServerEntity>& context,
                                  Extras extras = {});

template <class E>
std::string GetFullInfo(const E& entity, const IUniversalContext<E>& context, Extras extras = {}) {
    return DumpSignificantEntity(entity, context, extras);
}

/// "(character=scout,id=4)", "(weapon=gun,id=5)" or "unknown".
std::string GetShortDescription(const Entity& entity);

} // namespace LogUtils

} // namespace Qel::Lumo::Shared
