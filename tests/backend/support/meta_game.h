#pragma once

#include "base/clock.h"
#include "meta_engine/server/meta_server.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Testing {

/// One player on a meta server in memory, with the game's own rules, a team of two and a clock that stands still.
class MetaGame {
public:
    /// The tables of `yaml` are added to the game's, each in place of the table that has its id.
    explicit MetaGame(std::string_view yaml = {});

    /// The player as a client would see it now, after the hooks have run.
    std::shared_ptr<Lumo::Model::LumoPlayer> Player();
    /// As the player sends it, unless another source is named.
    Meta::Engine::CommandResult
    Execute(const Meta::Engine::AnyCommand& command,
            Meta::Engine::OperationSource source = Meta::Engine::OperationSource::GameClient);
    /// Why the command was refused; empty when it was not.
    std::string Refusal(const Meta::Engine::AnyCommand& command,
                        Meta::Engine::OperationSource source = Meta::Engine::OperationSource::GameClient);
    /// Reports the statistics as this player's, as the battle server does, in a Vezavid robot unless they name another.
    void Report(Lumo::Model::QuestStatisticModel statistics = {});
    /// Serves other tables from now on.
    void Publish(std::string_view yaml);

    int Balance(const Meta::Engine::Currency& currency) { return Player()->Wallet.Get(currency); }
    Meta::Engine::PlayerSession& Session() { return _server.Session(Meta::Engine::PlayerId("player")); }

    ManualClock Clock;

private:
    ScopedClock _scopedClock{Clock};
    Meta::Engine::MetaServer _server;
    std::shared_ptr<const Lumo::Model::LumoGameConfig> _config;
};

} // namespace Qel::Testing
