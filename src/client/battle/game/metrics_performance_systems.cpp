/*
 * Runs a battle's systems while publishing their timings, entity and component counts and network
 * traffic as metrics. The constructor subscribes to the eight contexts and prepares the pusher,
 * and Initialize starts it. The first Execute wraps each executing system in a timer; every
 * Execute then runs the systems, counts components and hands over the traffic totals. TearDown
 * tears down the systems, zeroes the gauges and stops the pusher. All series carry the actor id as
 * a label.
 */
#include "client/battle/game/metrics_performance_systems.h"

#include <functional>

#include "base/type_name.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/debug_context.h"
#include "ecs_world/events_context.h"
#include "ecs_world/input_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "ecs_world/service_locator_context.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Performance.MetricsPerformanceSystems");

/// In milliseconds.
const std::vector<double> SystemBuckets{0.1, 0.25, 0.5, 0.75, 1, 2.5, 5, 7.5, 10, 15, 30};

MetricsRegistry& Registry() {
    return MetricsRegistry::Default();
}

} // namespace

/// The series of one context. Entities are counted as they come and go; components are counted over the context's
/// entities once a frame, since the entity system raises no event for them.
struct MetricsPerformanceSystems::ContextMetrics {
    // Must stay ahead of the metrics, whose initializers use it as a label; members are
    // initialized in declaration order.
    std::string name;
    std::vector<std::string_view> componentNames;
    MetricGauge entities;
    MetricCounter entitiesMade;
    std::vector<MetricGauge> components;
    std::vector<MetricCounter> componentsAdded;
    // The counts as last published, indexed by component slot like `components` and
    // `componentsAdded`.
    std::vector<int> lastCounts;
    std::vector<int> counts;
    // Hides the entity type, so that Count works alike for contexts of different types.
    std::function<void(std::vector<int>&)> countComponents;
    Subscription created;
    Subscription destroyed;

    ContextMetrics(const ContextBase& context, const std::string& actorId)
        : name(context.Info().name), entities(Registry().Gauge("lumo_entities_count", "Count of entities",
                                                               {{"context", name}, {"actor", actorId}})),
          entitiesMade(Registry().Counter("lumo_entities_count_inc", "Count of entities monotonic increase",
                                          {{"context", name}, {"actor", actorId}})) {
        for (const std::string_view component : context.Info().componentNames) {
            const MetricLabels labels{{"context", name}, {"component", std::string(component)}, {"actor", actorId}};
            components.push_back(Registry().Gauge("lumo_components_count", "Count of components", labels));
            componentsAdded.push_back(
                Registry().Counter("lumo_components_count_inc", "Count of components monotonic increase", labels));
        }
        lastCounts.assign(components.size(), 0);
        counts.assign(components.size(), 0);
    }

    // The callbacks keep `this` and the counting function keeps a reference to the context. This
    // object must therefore not move, and the context must stay alive for as long as counting goes
    // on.
    template <class E>
    void Watch(Context<E>& context) {
        created = context.OnEntityCreated.Subscribe([this](E&) {
            entities.Increment();
            entitiesMade.Increment();
        });
        destroyed = context.OnEntityWillBeDestroyed.Subscribe([this](E&) { entities.Decrement(); });
        // Refills the buffer from nothing by visiting the set slots of each entity's mask, so the
        // cost grows with the number of components in the context.
        countComponents = [&context](std::vector<int>& counts) {
            std::ranges::fill(counts, 0);
            for (const E& entity : context.GetEntities()) {
                const ComponentMask& mask = entity.Components();
                for (int slot = mask.NextFrom(0); slot < std::ssize(counts); slot = mask.NextFrom(slot + 1)) {
                    ++counts[static_cast<std::size_t>(slot)];
                }
            }
        };
    }

    // Publishes only what changed. If a count goes from 5 to 8, the gauge becomes 8 and the
    // counter rises by 3; if it then falls to 6, the gauge follows and the counter stays. One
    // component added and another removed between two counts cancel out and leave no trace in the
    // counter.
    void Count() {
        countComponents(counts);
        for (std::size_t slot = 0; slot < counts.size(); ++slot) {
            if (counts[slot] != lastCounts[slot]) {
                components[slot].Set(counts[slot]);
                if (counts[slot] > lastCounts[slot]) {
                    componentsAdded[slot].Increment(counts[slot] - lastCounts[slot]);
                }
                lastCounts[slot] = counts[slot];
            }
        }
    }

    // Leaves the counters alone, since they only ever rise. With the last counts at zero, the next
    // Count publishes every component that is still present as newly added.
    void Reset() {
        entities.Set(0);
        for (MetricGauge& gauge : components) {
            gauge.Set(0);
        }
        std::ranges::fill(lastCounts, 0);
    }
};

// The label reads the member, because the parameter has already been moved from. The name must
// therefore be initialized before the histogram.
MetricsTrackPerformanceSystem::MetricsTrackPerformanceSystem(IExecuteSystem& system, std::string systemName,
                                                             const std::string& actorId)
    : _system(system), _systemName(std::move(systemName)),
      _histogram(Registry().Histogram("lumo_client_systems", "Client systems performance (millis)", SystemBuckets,
                                      {{"system", _systemName}, {"actor", actorId}})) {}

void MetricsTrackPerformanceSystem::Execute() {
    _sw.Restart();
    _system.Execute();
    _sw.Stop();
    // Not reached if the system throws, so only completed runs are observed.
    _histogram.Observe(_sw.Elapsed().TotalMilliseconds());
}

MetricsPerformanceSystems::MetricsPerformanceSystems(Contexts& contexts, IClientToServerConnection& connection,
                                                     const GameId& gameId, RukActorId actorId,
                                                     const MetricsPushSettings& settings)
    : _actorId(ToText(actorId.Value())), _contexts(contexts), _connection(connection),
      _trafficOutUnreliable(
          Registry().Counter("lumo_network_traffic", "Network traffic", {{"actor", _actorId}, {"type", "out_u"}})),
      _trafficOutReliable(
          Registry().Counter("lumo_network_traffic", "Network traffic", {{"actor", _actorId}, {"type", "out_r"}})),
      _trafficIn(Registry().Counter("lumo_network_traffic", "Network traffic", {{"actor", _actorId}, {"type", "in"}})) {
    const auto watch = [this](auto& context) {
        // Held by pointer, so that growth of the vector doesn't move an object whose address the
        // subscriptions have captured.
        auto& metrics = *_contextMetrics.emplace_back(std::make_unique<ContextMetrics>(context, _actorId));
        // Zeroed before the subscriptions exist, so that no entity counted by them is wiped out.
        metrics.Reset();
        metrics.Watch(context);
    };
    watch(contexts.client());
    watch(contexts.server());
    watch(contexts.meta());
    watch(contexts.events());
    watch(contexts.input());
    watch(contexts.debug());
    watch(contexts.network());
    watch(contexts.serviceLocator());
    _pusher =
        std::make_unique<MetricsPusher>(Registry(), MetricsPushOptions{.host = settings.host,
                                                                       .port = PortFor(actorId),
                                                                       .job = connection.Address() + ":" + gameId.Value,
                                                                       .userName = settings.userName,
                                                                       .password = settings.password,
                                                                       .interval = PushInterval});
}

// Defined here because destroying the pointers to ContextMetrics needs the complete type, which
// only this source file has.
MetricsPerformanceSystems::~MetricsPerformanceSystems() = default;

// The raw pointer in the execute list stays valid because `_systems` shares ownership. A system
// has to be added before the first Execute to be timed; a later one runs unwrapped.
void MetricsPerformanceSystems::Add(std::shared_ptr<ISystem> system) {
    if (auto* execute = dynamic_cast<IExecuteSystem*>(system.get())) {
        _executeSystems.push_back(execute);
    }
    _systems.push_back(std::move(system));
}

void MetricsPerformanceSystems::Initialize() {
    Log.Info("Initialize");
    _pusher->Start();
    for (const auto& system : _systems) {
        if (auto* initialize = dynamic_cast<IInitializeSystem*>(system.get())) {
            initialize->Initialize();
        }
    }
}

void MetricsPerformanceSystems::Execute() {
    // True only in the first call. Each pointer in the list is replaced in place by its timer,
    // which calls the original, so the running order stays the same.
    if (!std::exchange(_executeSystemsOverridden, true)) {
        for (IExecuteSystem*& system : _executeSystems) {
            // typeid on the dereferenced pointer gives the system's actual class, which becomes
            // the label of its timings.
            const std::string name = Text::Replace(ShortTypeName(typeid(*system)), "`", "_");
            system =
                _tracked.emplace_back(std::make_unique<MetricsTrackPerformanceSystem>(*system, name, _actorId)).get();
        }
    }
    for (IExecuteSystem* system : _executeSystems) {
        system->Execute();
    }
    // Counted after the systems have run, so the frame's own changes are included.
    CountComponents();
    const ConnectionStatistics& traffic = _connection.Statistics();
    // The connection's totals are passed as they stand, not as differences from the previous
    // frame.
    _trafficOutUnreliable.RaiseTo(static_cast<double>(traffic.SendUnreliableBytes.load()));
    _trafficOutReliable.RaiseTo(static_cast<double>(traffic.SendReliableBytes.load()));
    _trafficIn.RaiseTo(static_cast<double>(traffic.ReceivedBytes.load()));
}

void MetricsPerformanceSystems::CountComponents() {
    for (const auto& metrics : _contextMetrics) {
        metrics->Count();
    }
}

void MetricsPerformanceSystems::TearDown() {
    Log.Info("TearDown");
    for (const auto& system : _systems) {
        if (auto* tearDown = dynamic_cast<ITearDownSystem*>(system.get())) {
            tearDown->TearDown();
        }
    }
    // Comes after the systems' teardown, so that entities they destroy there are still counted
    // down first, and before the pusher stops.
    ResetGauges();
    _pusher->Stop();
}

void MetricsPerformanceSystems::ResetGauges() {
    for (const auto& metrics : _contextMetrics) {
        metrics->Reset();
    }
}

} // namespace Qel::Lumo::Client
