/*
 * Keeps at most one entry per entity and component, found by a linear search, and merges repeated
 * additions into it. Separately, it gives an entity its list of components to interpolate,
 * gathered from the replication rules whose matcher fits it at the time of the call.
 */
#include "shared/netcode/interpolation_manager.h"

#include "ecs_world/client_entity.h"
#include "shared/entities/entity_utils.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/replication_scheme.h"

namespace Qel::Lumo::Shared {

void ClientInterpolationManager::Add(RukEntityId entityId, int componentIndex, float progress, const void* start,
                                     const void* end) {
    const auto known = Find(entityId, componentIndex);
    if (known == _entries.end()) {
        _entries.push_back({entityId, componentIndex, {progress, start, end}});
        return;
    }
    // Progress comes from the newer call. If the first gave only a start and this one only an end,
    // the entry finishes with both.
    ComponentState<void>& state = _entries[known - _entries.begin()].state;
    state = {progress, start != nullptr ? start : state.Start, end != nullptr ? end : state.End};
}

auto ClientInterpolationManager::Find(RukEntityId entityId, int componentIndex) const
    -> std::vector<Entry>::const_iterator {
    return std::ranges::find_if(_entries, [&](const Entry& entry) {
        return entry.entityId == entityId && entry.componentIndex == componentIndex;
    });
}

ClientInterpolationComponent& ClientInterpolationUtils::AddInterpolation(ClientEntity& entity) {
    auto& interpolation = EntityUtils::GetOrAdd<ClientInterpolationComponent>(entity);
    for (const ReplicationEntityRule& kind : ReplicationScheme::Rules()) {
        if (!kind.InterpolationMatcher.Matches(entity)) {
            continue;
        }
        for (const ReplicationComponentRule& rule : kind.Components) {
            if (rule.ClientInterpolation) {
                // When several matching kinds name the same component, the last one wins.
                // Components entered by an earlier call stay.
                interpolation.components.insert_or_assign(rule.Component, *rule.ClientInterpolation);
            }
        }
    }
    return interpolation;
}

} // namespace Qel::Lumo::Shared
