#pragma once

#include "base/clock.h"
#include "shared/foundation/routine.h"
#include "shared/namespaces.h"

namespace Qel::Meta::Engine {
class GatewayClient;
}

namespace Qel::Lumo::Client {

/// The time that the meta rules go by.
class IDateTimeProvider {
public:
    virtual ~IDateTimeProvider() = default;
    virtual DateTime Now() const = 0;
};

/// The meta server's time: asked for once, then carried on by steady time, so that the device's calendar plays no part.
class DateTimeProvider final : public IDateTimeProvider {
public:
    explicit DateTimeProvider(Qel::Meta::Engine::GatewayClient& client) : _client(client) {}

    /// Takes a reading; until the first, the time lies in year 1.
    Routine Initialize();
    DateTime Now() const override { return _serverDateTimeOnStart + _sinceReading.Elapsed(); }

private:
    Qel::Meta::Engine::GatewayClient& _client;
    DateTime _serverDateTimeOnStart;
    Stopwatch _sinceReading = Stopwatch::StartNew();
};

} // namespace Qel::Lumo::Client
