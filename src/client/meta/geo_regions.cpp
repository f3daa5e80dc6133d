/*
 * Measures the round trip to each game region for matchmaking. The provider turns the meta
 * server's lists of game servers into ping endpoints grouped by region. The resolver starts a
 * thread for each endpoint it picks, and each thread hands its statistics back through a task
 * source. The averages are then gathered into one map by region, without the regions that gave no
 * result.
 */
#include "client/meta/geo_regions.h"

#include "base/random.h"
#include "client/meta/meta_api.h"
#include "meta_engine/model/wire/converters.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/game_data.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.MatchMaking.UdpPingBasedGeoRegionResolver");

constexpr TimeSpan PauseBetweenRequests = TimeSpan::FromSeconds(2);
constexpr int EndpointsPerRegion = 2;

void AddEndpoint(PingEndpoints& endpoints, const Engine::GetGameServersRpc::GameServer& server) {
    const Engine::BundleSnapshot data = Engine::DtoToModelConverter::CreateBundleSnapshot(server.Data);
    const auto region = data.Find(Constants::GameServerRegion).FlatMap(&Engine::BundleValue::TryGetAsString);
    const auto port = data.Find(Constants::GameServerPingPort).FlatMap(&Engine::BundleValue::TryGetAsInt);
    if (!region || region->empty() || !port || Text::IsBlank(server.Host)) {
        return;
    }
    const Engine::GameServer endpoint(server.Host, *port);
    // Both server lists can name the same server, and a duplicate could take both picks of its
    // region. The region's entry is created only here, just before an endpoint goes in, so a
    // listed region has at least one; PingRegion relies on that when it draws a start.
    if (auto& known = endpoints[*region]; std::ranges::find(known, endpoint) == known.end()) {
        known.push_back(endpoint);
    }
}

std::string DescribeReply(const Engine::PingReply& reply) {
    if (reply.Status == Engine::PingStatus::Success) {
        return Format("{0}ms", reply.RoundTripTime.TotalMilliseconds());
    }
    return reply.Status == Engine::PingStatus::Timeout ? "timeout" : Format("SocketError.{0}", reply.Error);
}

} // namespace

std::string DescribePings(const RegionPings& pings, std::string_view separator) {
    std::vector<std::string> pairs;
    for (const auto& [region, milliseconds] : pings) {
        pairs.push_back(Format("[{0}, {1}]", region, milliseconds));
    }
    return Join(separator, pairs);
}

Task<PingEndpoints> MetaApiPingEndpointsProvider::GetEndPoints() {
    auto servers = (co_await _metaApi.GetGameServers()).GameServers;
    co_await _timers.After(PauseBetweenRequests);
    const auto later = (co_await _metaApi.GetGameServers()).GameServers;
    servers.insert(servers.end(), later.begin(), later.end());
    // Thrown only if both answers were empty. Servers that all lack a region, port or host give an
    // empty map instead.
    if (servers.empty()) {
        throw InvalidOperationException("No game servers");
    }

    PingEndpoints endpoints;
    for (const auto& server : servers) {
        AddEndpoint(endpoints, server);
    }
    co_return endpoints;
}

// The joins follow when _pingers is destroyed, and as the last member it goes first.
UdpPingBasedGeoRegionResolver::~UdpPingBasedGeoRegionResolver() {
    // All at once, so that their last waits overlap.
    std::ranges::for_each(_pingers, &std::jthread::request_stop);
}

Task<RegionPings> UdpPingBasedGeoRegionResolver::ResolveRegionsPreferredOrder() {
    // A pending or successful run is handed out again, and only a failed one is replaced. A run in
    // which no region answered still succeeds, so its empty map is kept too.
    if (!_resolution.IsValid() || _resolution.Error()) {
        _resolution = Resolve();
    }
    return _resolution;
}

Task<RegionPings> UdpPingBasedGeoRegionResolver::Resolve() {
    const PingEndpoints endpoints = co_await _pingEndpointsProvider.GetEndPoints();
    if (endpoints.empty()) {
        Log.Debug("No ping endpoints provided");
    }
    OrderedMap<std::string, Task<Statistics>> regions;
    for (const auto& [region, servers] : endpoints) {
        Log.Debug("Provided ping endpoints: region={0}, endpoints={1}", region, Join(", ", servers));
        // Each region is started before the first one is awaited, so the whole takes about as long
        // as the slowest region, not the sum.
        regions.Add(region, PingRegion(region, servers));
    }

    RegionPings pings;
    for (const auto& [region, task] : regions) {
        if (const Statistics found = co_await task) {
            pings.Add(region, found->AvgRoundTripTimeMs);
            Log.Debug("Ping statistics (region={0}, sent={1}, lost={2}, min={3}ms, max={4}ms, avg={5}ms)", region,
                      found->SentPings, found->LostPings, found->MinRoundTripTimeMs, found->MaxRoundTripTimeMs,
                      found->AvgRoundTripTimeMs);
        } else {
            Log.Info("Ping statistics not received (region={0})", region);
        }
    }
    co_return pings;
}

auto UdpPingBasedGeoRegionResolver::PingRegion(std::string region, std::vector<Engine::GameServer> endpoints)
    -> Task<Statistics> {
    const int count = static_cast<int>(endpoints.size());
    const int start = Random().Next(count);
    std::vector<Task<Statistics>> chosen;
    // Walks on from a random start and wraps round: with 3 endpoints and start 2, it picks 2 and
    // then 0. The minimum keeps a lone endpoint from being pinged twice.
    for (int step = 0; step < std::min(EndpointsPerRegion, count); ++step) {
        chosen.push_back(PingEndpoint(region, At(endpoints, (start + step) % count)));
    }

    Statistics first;
    for (const Task<Statistics>& task : chosen) {
        // The first reachable endpoint in the order of picking wins, not the fastest.
        if (const Statistics found = co_await task; !first && found && found->IsEndpointReachable()) {
            first = found;
        }
    }
    co_return first;
}

auto UdpPingBasedGeoRegionResolver::PingEndpoint(const std::string& region, const Engine::GameServer& endpoint)
    -> Task<Statistics> {
    const TaskSource<Statistics> result;
    // The thread may outlive the caller's references, so it takes its own copies of the region,
    // endpoint and options.
    _pingers.emplace_back([result, region, endpoint, options = _options](const std::stop_token& stop) {
        const auto logReply = [&](const Engine::PingReply& reply) {
            Log.Debug("Ping: region={0}, endpoint={1}, result={2}", region, endpoint, DescribeReply(reply));
        };
        try {
            result.TrySetResult(
                Engine::UdpPingClient::Ping(endpoint.Address(), endpoint.Port(), options, stop, logReply));
        } catch (const std::exception&) {
            // An exception that left the thread's function would end the program. As an empty
            // result it counts as no answer.
            result.TrySetResult(std::nullopt);
        }
    });
    return result.GetTask();
}

} // namespace Qel::Lumo::Client
