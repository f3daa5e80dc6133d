#pragma once

#include <vector>

#include "base/maybe.h"
#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

struct ClientInterpolationComponent;

/// The two received values of a component around the time being shown. Either may be null.
template <class Record>
struct ComponentState {
    float Progress = 0;
    const Record* Start = nullptr;
    const Record* End = nullptr;
};

/// This frame's interpolation of the components that other systems blend for themselves. It borrows the records from
/// the interpolation system, which fills it anew in every frame.
class ClientInterpolationManager {
public:
    /// A second call for a component keeps the first one's start or end where it gives none.
    void Add(RukEntityId entityId, int componentIndex, float progress, const void* start, const void* end);
    void Clear() { _entries.clear(); }

    template <class Record>
    Maybe<ComponentState<Record>> TryGet(RukEntityId entityId) const {
        const auto entry = Find(entityId, ComponentType::Of<Record>().ClientIndex());
        if (entry == _entries.end()) {
            return {};
        }
        return ComponentState<Record>{entry->state.Progress, static_cast<const Record*>(entry->state.Start),
                                      static_cast<const Record*>(entry->state.End)};
    }

private:
    struct Entry {
        RukEntityId entityId;
        int componentIndex;
        ComponentState<void> state;
    };

    std::vector<Entry>::const_iterator Find(RukEntityId entityId, int componentIndex) const;

    std::vector<Entry> _entries;
};

namespace ClientInterpolationUtils {

/// Makes an entity a remote one, which follows the received states by the rules of its kind. It needs its marker first.
ClientInterpolationComponent& AddInterpolation(ClientEntity& entity);

} // namespace ClientInterpolationUtils

} // namespace Qel::Lumo::Shared
