#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Qel::Lumo::Shared {

/// An ordered list of systems that features fill, and that a pipeline embeds at one fixed place.
template <class Role>
class SystemSlot {
public:
    /// Makes and adds a system.
    template <class System, class... Arguments>
    std::shared_ptr<System> Add(Arguments&&... arguments) {
        auto system = std::make_shared<System>(std::forward<Arguments>(arguments)...);
        _systems.push_back(system);
        return system;
    }

    /// Adds a system that also stands elsewhere.
    void AddShared(std::shared_ptr<Role> system) { _systems.push_back(std::move(system)); }

    auto begin() const { return _systems.begin(); }
    auto end() const { return _systems.end(); }
    bool empty() const { return _systems.empty(); }

private:
    std::vector<std::shared_ptr<Role>> _systems;
};

} // namespace Qel::Lumo::Shared
