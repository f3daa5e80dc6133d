#pragma once

#include <unordered_map>

#include "base/handle.h"
#include "ecs_world/client_entity.h"
#include "shared/simulation/view_components.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Shared {

/// `ViewControllerCompanion::FindViewAs` for a system that asks it of the same views every frame: each view is cast
/// once, for as long as it lives. A view that is destroyed or taken back by its pool is cast again as a new one.
template <class T>
class ViewCastCache {
public:
    T* Find(const ClientEntity& entity) {
        if (!entity.hasView()) {
            return nullptr;
        }
        const Handle<IViewController>& view = entity.view().Controller;
        IViewController* controller = view.Get();
        if (controller == nullptr) {
            return nullptr;
        }
        const auto [known, isNew] = _casts.try_emplace(view, nullptr);
        if (isNew) {
            known->second = dynamic_cast<T*>(controller);
            ForgetDeadOnes();
        }
        return known->second;
    }

private:
    void ForgetDeadOnes() {
        if (_casts.size() < 2 * _liveAfterLastSweep + MinSweptSize) {
            return;
        }
        std::erase_if(_casts, [](const auto& entry) { return !entry.first.IsAlive(); });
        _liveAfterLastSweep = _casts.size();
    }

    static constexpr std::size_t MinSweptSize = 32;

    std::unordered_map<Handle<IViewController>, T*> _casts;
    std::size_t _liveAfterLastSweep = 0;
};

} // namespace Qel::Lumo::Shared
