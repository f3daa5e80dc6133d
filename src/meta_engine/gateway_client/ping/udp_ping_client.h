#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace Qel::Meta::Engine {

struct UdpPingClientOptions {
    std::uint16_t PingsCount = 5;
    /// The longest wait for one echo.
    TimeSpan Timeout = TimeSpan::FromMilliseconds(1000);
    /// The least time from one send to the next.
    TimeSpan MinDelay = TimeSpan::FromMilliseconds(100);
    bool CalculateMedian = true;
    /// A lost ping counts as a sample of `Timeout`.
    bool TimeoutAffectsStatistics = true;
};

enum class PingStatus { Success, Timeout, Error };

/// The first two only mean that nobody listens: they lose a ping. Any other ends the series.
enum class SocketError { None = 0, ConnectionReset = 10054, ConnectionRefused = 10061, Other = -1 };

/// How one ping ended.
struct PingReply {
    PingStatus Status = PingStatus::Success;
    TimeSpan RoundTripTime;
    SocketError Error = SocketError::None;
};

/// One series. A time is 0 when there was no sample.
struct PingStatistics {
    int SentPings = 0;
    int LostPings = 0;
    int MinRoundTripTimeMs = 0;
    int MaxRoundTripTimeMs = 0;
    int AvgRoundTripTimeMs = 0;
    int MedianRoundTripTimeMs = 0;

    static PingStatistics Of(const std::vector<PingReply>& replies, const UdpPingClientOptions& options);

    bool IsEndpointReachable() const { return SentPings > LostPings; }
};

namespace UdpPingClient {

/// Measures round trips, in real time, to an endpoint that echoes datagrams. Blocks for the whole series; when stopped
/// early, the statistics cover the pings done so far. Throws `SocketException` for a host that does not resolve.
PingStatistics Ping(const std::string& hostNameOrAddress, int port, const UdpPingClientOptions& options = {},
                    const std::stop_token& cancellationToken = {},
                    const std::function<void(const PingReply&)>& onPingReply = {});

} // namespace UdpPingClient

} // namespace Qel::Meta::Engine
