#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "backend/support/meta_game.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

/// The facade over a player of a meta game in memory, at the game's clock. Commands run on that game at once, but
/// those named in `refused` fail.
class OfflinePlayer final : public IPlayerManagerHighLevel, public IDateTimeProvider {
public:
    explicit OfflinePlayer(Testing::MetaGame& game) : _game(game), _player(game.Player()) {}

    bool IsReady() const override { return true; }
    bool IsTaskRunning() const override { return false; }
    const SharedPlayer& SharedPlayerState() const override { return _player; }
    const IDateTimeProvider& DateTimeProvider() const override { return *this; }
    DateTime Now() const override { return _game.Clock.UtcNow(); }
    GameEvent<>& OnPlayerNameChanged() override { return _event; }
    GameEvent<>& OnPlayerStateChanged() override { return _event; }
    Task<SharedPlayer> Auth(Engine::AuthFactors, bool) override { throw std::logic_error("offline"); }
    Task<SharedPlayer> Get(bool, bool) override { throw std::logic_error("offline"); }
    Task<SharedPlayer> ExecuteCommand(Engine::AnyCommand command, bool, bool) override {
        ++sent[std::string(command.Type().Name())];
        const std::string refusal =
            refused.contains(std::string(command.Type().Name())) ? "refused here" : _game.Refusal(command);
        if (!refusal.empty()) {
            return Task<SharedPlayer>::FromException(std::make_exception_ptr(std::runtime_error(refusal)));
        }
        _player = _game.Player();
        return Task<SharedPlayer>::FromResult(_player);
    }
    Task<SharedPlayer> Apply(Engine::TransactionId, bool) override { throw std::logic_error("offline"); }
    Task<bool> Bind(Engine::AuthFactors) override { throw std::logic_error("offline"); }

    std::set<std::string> refused;
    /// How often each command was sent, refused or not.
    std::map<std::string, int> sent;

private:
    Testing::MetaGame& _game;
    SharedPlayer _player;
    GameEvent<> _event;
};

} // namespace Qel::Lumo::Client
