#pragma once

#include <memory>
#include <vector>

#include "client/analytics/global_properties.h"
#include "platform/scene/scene_world.h"
#include "platform/services/di_container.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class IGuiManager;

/// Owns the services of one phase of the game, one of each class, and ends them in the reverse order of their arrival.
class BaseContainer {
public:
    BaseContainer() = default;
    BaseContainer(const BaseContainer&) = delete;
    BaseContainer& operator=(const BaseContainer&) = delete;
    ~BaseContainer() { Dispose(); }

    template <class T, class... TArgs>
    T& Bind(TArgs&&... arguments) {
        return Bind(std::make_shared<T>(std::forward<TArgs>(arguments)...));
    }
    template <class T>
    T& Bind(std::shared_ptr<T> entity) {
        Add(typeid(T), entity);
        return *entity;
    }
    /// It can be filled again afterwards.
    void Dispose();

private:
    void Add(const std::type_info& type, std::shared_ptr<void> entity);

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _entities;
};

/// The way from any step or state to the world and to the services that last as long as the application.
class ApplicationContainer {
public:
    ApplicationContainer(SceneWorld& world, DiContainer& di) : _world(world), _di(di) {}

    /// Binds the services that need no player. The analytics client and the device settings must be bound already.
    void Initialize();
    /// Binds those of the working phase, once the start-up steps are through.
    void InitializeMain();

    SceneWorld& World() const { return _world; }
    DiContainer& Di() const { return _di; }
    template <class T>
    T& Resolve() const {
        return _di.Resolve<T>();
    }

    IAnalyticsClient& Analytics() const { return Resolve<IAnalyticsClient>(); }
    IGuiManager& GuiManager() const;
    std::unique_ptr<IProcessAggregator> CreateProcessAggregator() const {
        return Resolve<IProcessAggregatorsFactory>().Create();
    }

    /// Makes an object now, and binds it.
    template <class T, class... TArgs>
    DiContainer::Binding<T> Bind(TArgs&&... arguments) const {
        return _di.BindInstance(std::make_shared<T>(std::forward<TArgs>(arguments)...));
    }

    void TrackAppInitStep(const std::string& step) const;

private:
    void BindSocialNetwork();
    void InitLocalization();
    void InitErrorHandler();
    void InitRoutineManager();
    void BindProcessAggregator();
    void BindSubscribeAggregator();
    void InitProcessAggregatorFactory();
    void BindResourcesAggregator();
    void BindResourceSystem();
    void InitGui();
    void InitSceneLoader();
    void InitDebugRenderer();
    void InitDebugSection();
    void InitSounds();
    void BindNotifications();
    void BindCalendarStorage();
    void BindHelpers();
    void InitMatchMaking();

    SceneWorld& _world;
    DiContainer& _di;
};

} // namespace Qel::Lumo::Client
