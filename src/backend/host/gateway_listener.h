#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

class MetaHost;

/// What peers may hold of the host, per connection, per account and in all. A peer beyond them loses its connection;
/// others' traffic never closes it. A test may make them smaller.
struct GatewayLimits {
    /// Without a whole request; the game pings every ten seconds.
    TimeSpan IdleTimeout = TimeSpan::FromMinutes(1);
    /// From the first byte of the preamble or of a frame to its last, and for an answer to be taken.
    TimeSpan TransferTimeout = TimeSpan::FromSeconds(20);
    /// From the connection to its login; pings don't count. The game logs in at once.
    TimeSpan LoginTimeout = TimeSpan::FromSeconds(10);
    std::size_t MaxConnections = 2048;
    /// Players behind one router share an address. Accounts cost nothing, so this alone keeps a few addresses from
    /// filling the host: 64 of them hold a quarter of it. A connection that has logged in is never closed for another,
    /// since the game sends only pings while it waits on its screens, for as long as its player leaves it there.
    std::size_t MaxConnectionsPerAddress = 8;
    /// Of connections that have not logged in yet. A new one beyond them, or beyond `MaxConnections`, closes the
    /// oldest of them, so that the places are kept for those who log in.
    std::size_t MaxConnectionsNotLoggedIn = 256;
    /// Of what all connections have sent of requests that are not whole yet; beyond it the one holding most closes.
    std::size_t MaxUnfinishedLength = 16 * Engine::Sizes::MB;
    /// The same, of the connections of one address: a quarter of the host, and room for four requests of the longest.
    std::size_t MaxUnfinishedPerAddress = 4 * Engine::Sizes::MB;
    /// Of answers that a connection's peer has not taken yet; beyond it the connection closes.
    std::size_t MaxUnsentPerConnection = 16 * Engine::Sizes::MB;
    /// Of answers that the connections of one account have not taken; beyond it the one holding most closes.
    std::size_t MaxUnsentPerAccount = 32 * Engine::Sizes::MB;
    /// Of answers that all connections have not taken; beyond it the one holding most closes.
    std::size_t MaxUnsent = 128 * Engine::Sizes::MB;
    /// A push waits only behind less than this, and while the host holds less than `MaxUnsent`; otherwise it is lost.
    std::size_t MaxUnsentBeforePush = Engine::Sizes::MB;
};

/// Serves a `MetaHost` over TCP, on one thread of its own; nobody else may touch the host meanwhile, except through
/// `Execute`, which runs between two requests. A peer that breaks the framing, falls silent, does not log in, sends or
/// reads too slowly, or goes beyond `GatewayLimits`, loses its connection and harms no other. Requests are answered
/// one at a time, taking turns between the accounts that have some waiting, so that many connections of one account
/// can't keep the others waiting. What a closed connection held goes back to the system.
class GatewayListener final : public Engine::IWorkQueue {
public:
    /// Listens from now on. Port 0 takes a free one. Throws `SocketException` when the address can't be had.
    GatewayListener(MetaHost& host, const std::string& address, int port, GatewayLimits limits = {});
    /// Closes every connection.
    ~GatewayListener() override;

    int Port() const;

private:
    class Loop;

    void Submit(Work work) override;

    std::unique_ptr<Loop> _loop;
};

} // namespace Qel::Lumo::Backend
