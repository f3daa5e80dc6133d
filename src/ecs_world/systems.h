#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Qel::Lumo::Shared {

/// A step of the game. It takes one or more of the roles below, and its pipeline runs it in each.
class ISystem {
public:
    virtual ~ISystem() = default;
};

/// Runs once, before the first frame.
class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

/// Runs every frame.
class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

/// Runs every frame, after all execute systems.
class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

/// Runs once, after the last frame.
class ITearDownSystem : public virtual ISystem {
public:
    virtual void TearDown() = 0;
};

/// An execute system that works on the entities collected since its last run.
class IReactiveSystem : public IExecuteSystem {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    /// Forgets what was collected.
    virtual void Clear() = 0;
};

/// Owns a list of systems and runs each role over them in the order they were added.
class Systems : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem, public ITearDownSystem {
public:
    Systems& Add(std::shared_ptr<ISystem> system);

    /// Makes and adds a system.
    template <class System, class... Arguments>
    System& Add(Arguments&&... arguments) {
        auto system = std::make_shared<System>(std::forward<Arguments>(arguments)...);
        Add(system);
        return *system;
    }

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    /// Deactivates the reactive members, also those of nested groups.
    void DeactivateReactiveSystems();

private:
    std::vector<std::shared_ptr<ISystem>> _systems;
    std::vector<IInitializeSystem*> _initializeSystems;
    std::vector<IExecuteSystem*> _executeSystems;
    std::vector<ICleanupSystem*> _cleanupSystems;
    std::vector<ITearDownSystem*> _tearDownSystems;
};

/// The systems of one feature, added to a pipeline as one.
class Feature : public Systems {};

} // namespace Qel::Lumo::Shared
