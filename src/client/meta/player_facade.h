#pragma once

#include "client/core/events/game_event.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_manager.h"
#include "shared/foundation/meta_providers.h"

namespace Qel::Lumo::Meta::Model {
class LumoWallet;
}

namespace Qel::Lumo::Client {

/// How every screen reads and changes the player. One task runs at a time: another started meanwhile fails at once.
/// While it runs, input is blocked and then a throbber shows. A lost connection shows the disconnect dialog, whose
/// button tries again; any other failure shows the error dialog before the task fails.
class IPlayerManagerHighLevel : public ICurrentPlayerIdProvider {
public:
    virtual bool IsReady() const = 0;
    /// A task runs, so another would be refused.
    virtual bool IsTaskRunning() const = 0;
    /// Throws until the first task has succeeded.
    virtual const SharedPlayer& SharedPlayerState() const = 0;
    /// Good until a task ends; keep the shared one for longer.
    const Model::LumoPlayer& PlayerState() const { return *SharedPlayerState(); }
    const Model::LumoWallet& Wallet() const;
    Engine::PlayerId CurrentPlayerId() const final;

    virtual const IDateTimeProvider& DateTimeProvider() const = 0;
    DateTime Now() const { return DateTimeProvider().Now(); }

    virtual GameEvent<>& OnPlayerNameChanged() = 0;
    /// Once at the end of each task that brought a state.
    virtual GameEvent<>& OnPlayerStateChanged() = 0;

    virtual Task<SharedPlayer> Auth(Engine::AuthFactors authFactors, bool withoutThrobber = false) = 0;
    virtual Task<SharedPlayer> Get(bool forceSync, bool withoutThrobber = false) = 0;
    /// However often it has to be sent, the command takes effect once.
    virtual Task<SharedPlayer> ExecuteCommand(Engine::AnyCommand command, bool withoutThrobber = false,
                                              bool dontShowErrorMessage = false) = 0;
    virtual Task<SharedPlayer> Apply(Engine::TransactionId transactionId, bool withoutThrobber = false) = 0;
    /// No task of the facade: it shows nothing and waits for nothing.
    virtual Task<bool> Bind(Engine::AuthFactors authFactors) = 0;
};

} // namespace Qel::Lumo::Client
