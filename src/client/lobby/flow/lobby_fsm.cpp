/*
 * Maps lobby state ids to C++ types and back, so that states can be switched by id and the current
 * one named.
 */
#include "client/lobby/flow/lobby_fsm.h"

#include <typeindex>

#include "base/format.h"

namespace Qel::Lumo::Client {

const std::type_info& LobbyFsm::TypeOf(LobbyStateId id) const {
    const auto found = _types.find(id);
    if (found == _types.end()) {
        throw KeyNotFoundException(Format("The lobby state {0} is not registered", EnumName(id)));
    }
    return *found->second;
}

Maybe<LobbyStateId> LobbyFsm::CurrentId() const {
    if (Current() == nullptr) {
        return {};
    }
    const IState& state = *Current();
    // Applied to a reference to the base, typeid gives the state's dynamic type, which is what the
    // map stores.
    const std::type_index current = typeid(state);
    for (const auto& [id, type] : _types) {
        if (std::type_index(*type) == current) {
            return id;
        }
    }
    return {};
}

void LobbyFsm::Remember(LobbyStateId id, const std::type_info& type) {
    // HangarRebuildState registered under the id HangarState throws here.
    if (ShortNameOf(type) != EnumName(id)) {
        throw ArgumentException(Format("The lobby state {0} is registered as {1}", ShortNameOf(type), EnumName(id)));
    }
    _types.emplace(id, &type);
}

} // namespace Qel::Lumo::Client
