#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "shared/matchmaking/squads/squad_manager.h"

namespace Qel::Testing {

/// A main thread that the test ticks.
class ManualFrames final : public Lumo::Shared::ITimeProvider, public Trackable {
public:
    float DeltaTime() const override { return 0; }
    float Time() const override { return 0; }
    void Subscribe(const Lumo::Shared::TickHandler& handler) override { _tick.Add(handler); }
    void UnSubscribe(const Lumo::Shared::TickHandler& handler) override { _tick.Remove(handler); }

    void Tick(int count = 1);
    /// Throws if `isDone` does not come true within a minute.
    void TickUntil(const std::function<bool()>& isDone);

    template <class T>
    T Finish(const Task<T>& task) {
        TickUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

private:
    TaskContext _tasks;
    Signal<float> _tick;
};

/// A logged-in player with a squad manager, whose events it notes down.
class SquadClient final : private Lumo::Shared::ICurrentPlayerIdProvider, private Lumo::Engine::IAuthorizedConnection {
public:
    static constexpr Lumo::Shared::SquadTimeouts Timeouts{TimeSpan::FromSeconds(60), TimeSpan::FromSeconds(50),
                                                          TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(30)};

    SquadClient(ManualFrames& frames, std::shared_ptr<Lumo::Engine::IGatewayTransport> transport,
                const std::string& name);

    Lumo::Engine::PlayerId CurrentPlayerId() const override { return *client.Player.AuthorizedPlayerId(); }

    /// The events since the last call, such as "joined; ready; ".
    std::string TakeEvents() { return std::exchange(events, {}); }
    /// The members by name, such as "Ann(owner) Bob(ready)"; empty outside a squad.
    std::string Roster() const;

    std::string events;
    bool canReconnect = true;
    Lumo::Engine::GatewayClient client;
    Lumo::Engine::PlayerManager player{client, Lumo::Engine::NullGatewayClientConfigCache::Instance()};
    Lumo::Shared::MainThreadActionsQueue actions;
    Lumo::Shared::SquadManager squads;

private:
    Task<> Reconnect() override;
    void NoteEvents();
};

} // namespace Qel::Testing
