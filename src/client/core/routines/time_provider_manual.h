#pragma once

#include <vector>

#include "shared/foundation/time_provider.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A source of ticks that its owner drives. Handlers may subscribe and unsubscribe during a tick, and one that throws
/// goes to the error log and does not keep the others from running.
class TimeProviderManual final : public ITimeProvider, public Trackable {
public:
    float DeltaTime() const override { return _deltaTime; }
    float Time() const override { return _time; }
    void Subscribe(const TickHandler& handler) override;
    void UnSubscribe(const TickHandler& handler) override;

    void Update(float deltaTime);

private:
    struct Subscriber {
        TickHandler handler;
        bool removed = false;
    };

    Subscriber* Find(const TickHandler& handler);
    void Call(const TickHandler& handler) const;

    std::vector<Subscriber> _handlers;
    float _deltaTime = 0;
    float _time = 0;
};

} // namespace Qel::Lumo::Client
