#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/signal.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/services/metrics.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {
class ContextBase;
class IClientToServerConnection;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// The push gateway's host and its basic authentication; an empty user sends none.
struct MetricsPushSettings {
    std::string host;
    std::string userName;
    std::string password;
};

/// Times one system of the group.
class MetricsTrackPerformanceSystem final : public IExecuteSystem {
public:
    MetricsTrackPerformanceSystem(IExecuteSystem& system, std::string systemName, const std::string& actorId);

    void Execute() override;

private:
    Stopwatch _sw;
    IExecuteSystem& _system;
    std::string _systemName;
    MetricHistogram _histogram;
};

/// Measures a battle client from the inside and pushes the figures to a metrics push gateway every 10 seconds: how
/// long each child system takes, how many entities and components each context holds, and the connection's bytes.
/// Every series carries the local actor, so that the clients of one battle can be told apart.
class MetricsPerformanceSystems final : public IInitializeSystem, public IExecuteSystem, public ITearDownSystem {
public:
    static constexpr int BasePort = 9091;
    static constexpr int Ports = 20;
    static constexpr std::chrono::milliseconds PushInterval{10000};

    MetricsPerformanceSystems(Contexts& contexts, IClientToServerConnection& connection, const GameId& gameId,
                              RukActorId actorId, const MetricsPushSettings& settings);
    ~MetricsPerformanceSystems() override;

    /// The port of the gateway that a client of that actor pushes to.
    static int PortFor(RukActorId actorId) { return BasePort + actorId.Value() % Ports; }

    void Add(std::shared_ptr<ISystem> system);

    void Initialize() override;
    void Execute() override;
    void TearDown() override;

private:
    struct ContextMetrics;

    void CountComponents();
    void ResetGauges();

    std::string _actorId;
    Contexts& _contexts;
    IClientToServerConnection& _connection;
    std::unique_ptr<MetricsPusher> _pusher;
    bool _executeSystemsOverridden = false;
    std::vector<std::shared_ptr<ISystem>> _systems;
    std::vector<IExecuteSystem*> _executeSystems;
    std::vector<std::unique_ptr<MetricsTrackPerformanceSystem>> _tracked;
    std::vector<std::unique_ptr<ContextMetrics>> _contextMetrics;
    MetricCounter _trafficOutUnreliable;
    MetricCounter _trafficOutReliable;
    MetricCounter _trafficIn;
};

} // namespace Qel::Lumo::Client
