/*
 * Measures round trips by sending small numbered datagrams over one connected UDP socket and
 * waiting for each to come back unchanged. The pings run strictly one after another: pause, send,
 * receive until the echo, the deadline, an error or a stop, then report to the callback. Socket
 * errors are collected in one member of the socket class, which each send overwrites. The
 * collected replies are condensed into statistics at the end, also when a stop cut the series
 * short.
 */
#include "meta_engine/gateway_client/ping/udp_ping_client.h"

#include <condition_variable>
#include <numeric>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "base/maybe.h"
#include "base/random.h"

namespace Qel::Meta::Engine {
namespace {

using asio::ip::udp;
using SteadyClock = std::chrono::steady_clock;

/// Three little-endian numbers: zero, the series' id and the ping's index.
using Datagram = std::array<std::uint16_t, 3>;

// Refused and reset are kept apart from the rest because the series goes on after them, while
// `Other` makes `Ping` throw.
SocketError Classify(const std::error_code& error) {
    if (error == asio::error::connection_refused) {
        return SocketError::ConnectionRefused;
    }
    return error == asio::error::connection_reset ? SocketError::ConnectionReset : SocketError::Other;
}

/// The socket of one series.
class EchoSocket {
public:
    EchoSocket(const std::string& host, int port) {
        const auto endpoints = udp::resolver(_io).resolve(host, std::to_string(port), _error);
        if (!_error) {
            // Connecting a UDP socket sends nothing. It fixes the peer, so that sends need no
            // address and datagrams from elsewhere are not delivered.
            asio::connect(_socket, endpoints, _error);
        }
        ThrowIfFailed();
    }

    /// None when stopped first.
    Maybe<PingReply> Exchange(const Datagram& sent, TimeSpan timeout, const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] { _io.stop(); });
        const auto start = SteadyClock::now();
        _socket.send(asio::buffer(sent), 0, _error);
        // A datagram that is not this ping's echo, such as a late echo of an earlier ping, is
        // ignored. The wait then goes on towards the same deadline, which counts from `start`.
        while (!_error) {
            const bool isEcho = Receive(start + timeout.ToChrono(), stop) == sent;
            const TimeSpan elapsed(std::chrono::duration_cast<TimeSpan::Duration>(SteadyClock::now() - start).count());
            if (stop.stop_requested()) {
                return {};
            }
            // Tested before the echo, so with a timeout of 1000 ms an echo handled after exactly
            // 1000 ms is still lost.
            if (elapsed >= timeout) {
                return PingReply{PingStatus::Timeout};
            }
            if (isEcho) {
                return PingReply{PingStatus::Success, elapsed};
            }
        }
        return PingReply{PingStatus::Error, {}, Classify(_error)};
    }

    void ThrowIfFailed() const {
        if (_error) {
            throw SocketException(_error.message());
        }
    }

private:
    /// None for a datagram of another size, an error, or silence.
    Maybe<Datagram> Receive(SteadyClock::time_point deadline, const std::stop_token& stop) {
        Datagram received{};
        std::uint8_t overflow = 0;
        std::size_t size = 0;
        // The spare byte exposes longer datagrams: one of 7 bytes gives a size of 7 and is
        // dropped, instead of being cut to 6 and passing for an echo.
        const std::array<asio::mutable_buffer, 2> buffers = {asio::buffer(received), asio::buffer(&overflow, 1)};
        _socket.async_receive(buffers, [&](const std::error_code& error, std::size_t count) {
            // An aborted receive is the result of the `cancel` below, which means silence and not
            // a failure.
            _error = error == asio::error::operation_aborted ? std::error_code() : error;
            size = count;
        });
        // A context that has stopped returns from a run at once until it is restarted. The stop
        // token is tested after the restart, since the restart would wipe out a stop that came
        // before it.
        _io.restart();
        if (!stop.stop_requested()) {
            _io.run_until(deadline);
        }
        // The handler refers to this frame, so it has to run, cancelled if need be, before the frame ends.
        _socket.cancel();
        _io.restart();
        _io.run();
        return size == sizeof received ? received : Maybe<Datagram>();
    }

    asio::io_context _io;
    udp::socket _socket{_io};
    std::error_code _error;
};

void SleepUntil(SteadyClock::time_point time, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    // Nobody notifies this condition variable and the predicate stays false, so only the time or a
    // stop ends the wait. A time in the past returns at once.
    std::condition_variable_any().wait_until(lock, stop, time, [] { return false; });
}

} // namespace

// With a timeout of 1000 ms and the replies 20 ms, 30 ms and one lost, the samples are 20, 30 and
// 1000: average 350, median 30. Without `TimeoutAffectsStatistics` they are 20 and 30, and both
// values are 25. `LostPings` is 1 either way.
PingStatistics PingStatistics::Of(const std::vector<PingReply>& replies, const UdpPingClientOptions& options) {
    PingStatistics statistics{.SentPings = static_cast<int>(replies.size())};
    std::vector<int> samples;
    for (const PingReply& reply : replies) {
        const bool isLost = reply.Status != PingStatus::Success;
        statistics.LostPings += isLost ? 1 : 0;
        if (!isLost || options.TimeoutAffectsStatistics) {
            samples.push_back(SaturatingCast((isLost ? options.Timeout : reply.RoundTripTime).TotalMilliseconds()));
        }
    }
    if (samples.empty()) {
        return statistics;
    }
    std::ranges::sort(samples);
    statistics.MinRoundTripTimeMs = samples.front();
    statistics.MaxRoundTripTimeMs = samples.back();
    statistics.AvgRoundTripTimeMs =
        static_cast<int>(std::accumulate(samples.begin(), samples.end(), std::int64_t{0}) / std::ssize(samples));
    if (options.CalculateMedian) {
        // Both indexes meet in the middle for an odd count (2 and 2 of five samples) and take the
        // two middle ones for an even count (1 and 2 of four).
        statistics.MedianRoundTripTimeMs =
            std::midpoint(samples[(samples.size() - 1) / 2], samples[samples.size() / 2]);
    }
    return statistics;
}

PingStatistics UdpPingClient::Ping(const std::string& hostNameOrAddress, int port, const UdpPingClientOptions& options,
                                   const std::stop_token& cancellationToken,
                                   const std::function<void(const PingReply&)>& onPingReply) {
    EchoSocket socket(hostNameOrAddress, port);
    const auto seriesId = static_cast<std::uint16_t>(Random::Shared().NextUInt());
    std::vector<PingReply> replies;
    SteadyClock::time_point nextSend;
    for (std::uint16_t index = 0; index < options.PingsCount; ++index) {
        SleepUntil(nextSend, cancellationToken);
        // The delay counts from send to send. With 100 ms, an echo after 30 ms leaves about 70 ms
        // to wait, and one after 250 ms leaves none.
        nextSend = SteadyClock::now() + options.MinDelay.ToChrono();
        const Maybe<PingReply> reply = cancellationToken.stop_requested()
                                           ? Maybe<PingReply>()
                                           : socket.Exchange({0, seriesId, index}, options.Timeout, cancellationToken);
        // The interrupted ping is not recorded, so it counts neither as sent nor as lost.
        if (!reply) {
            break;
        }
        if (onPingReply) {
            onPingReply(*reply);
        }
        // The callback has already seen this reply, but the exception discards the statistics of
        // the whole series.
        if (reply->Error == SocketError::Other) {
            socket.ThrowIfFailed();
        }
        replies.push_back(*reply);
    }
    return PingStatistics::Of(replies, options);
}

} // namespace Qel::Meta::Engine
