#pragma once

#include <thread>
#include <vector>

#include "base/ordered_map.h"
#include "base/task.h"
#include "meta_engine/commons/host_info.h"
#include "meta_engine/gateway_client/ping/udp_ping_client.h"
#include "meta_model/namespaces.h"
#include "platform/services/retry.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class IMetaApi;

using PingEndpoints = OrderedMap<std::string, std::vector<Engine::GameServer>>;
/// Milliseconds by region. One that did not answer is left out.
using RegionPings = OrderedMap<std::string, int>;

/// "[eu, 20]" for each region.
std::string DescribePings(const RegionPings& pings, std::string_view separator);

/// Knows where each region answers pings.
class IPingEndpointsProvider {
public:
    virtual ~IPingEndpointsProvider() = default;
    virtual Task<PingEndpoints> GetEndPoints() = 0;
};

/// Asks the meta server twice, since one answer may miss a server that is just reporting in.
class MetaApiPingEndpointsProvider final : public IPingEndpointsProvider {
public:
    MetaApiPingEndpointsProvider(IMetaApi& metaApi, TaskTimers& timers) : _metaApi(metaApi), _timers(timers) {}

    Task<PingEndpoints> GetEndPoints() override;

private:
    IMetaApi& _metaApi;
    TaskTimers& _timers;
};

/// Tells matchmaking how near each region is. Main thread only.
class IGeoRegionResolver {
public:
    virtual ~IGeoRegionResolver() = default;
    virtual Task<RegionPings> ResolveRegionsPreferredOrder() = 0;
};

/// Pings two endpoints of every region, all at once. Callers share one resolution, and a successful one is kept for
/// good.
class UdpPingBasedGeoRegionResolver final : public IGeoRegionResolver {
public:
    explicit UdpPingBasedGeoRegionResolver(IPingEndpointsProvider& pingEndpointsProvider,
                                           Engine::UdpPingClientOptions options = {.CalculateMedian = false})
        : _pingEndpointsProvider(pingEndpointsProvider), _options(options) {}
    ~UdpPingBasedGeoRegionResolver() override;

    Task<RegionPings> ResolveRegionsPreferredOrder() override;

private:
    using Statistics = Maybe<Engine::PingStatistics>;

    Task<RegionPings> Resolve();
    Task<Statistics> PingRegion(std::string region, std::vector<Engine::GameServer> endpoints);
    Task<Statistics> PingEndpoint(const std::string& region, const Engine::GameServer& endpoint);

    IPingEndpointsProvider& _pingEndpointsProvider;
    const Engine::UdpPingClientOptions _options;
    Task<RegionPings> _resolution;
    std::vector<std::jthread> _pingers;
};

/// For a game without battle servers.
class VoidGeoRegionResolver final : public IGeoRegionResolver {
public:
    Task<RegionPings> ResolveRegionsPreferredOrder() override { return Task<RegionPings>::FromResult(); }
};

} // namespace Qel::Lumo::Client
