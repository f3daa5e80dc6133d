#pragma once

#include "backend/handlers/tutorial_steps.h"
#include "meta_engine/server/executors.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/rewards_granter.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Backend {

/// Refuses the running command unless `condition` holds.
template <class... TArguments>
void Require(bool condition, std::string_view reason, const TArguments&... arguments) {
    if (!condition) {
        throw Shared::LumoException(Format(reason, arguments...));
    }
}

/// Runs `rule`, and turns whatever it throws into a refusal. A client would take the meta engine's own exception,
/// which many operations throw, for a lost connection.
void AsRefusal(const std::function<void()>& rule);

/// Registers handlers of the form `void Handler(Context&, LumoPlayer&, const TCommand&)`.
class Handlers {
public:
    template <class TCommand>
    using Handler = void (*)(Engine::Context&, Model::LumoPlayer&, const TCommand&);

    explicit Handlers(Engine::CommandsExecutor& commands) : _commands(commands) {}

    /// Who may send a command.
    enum class Sender {
        Player,
        /// What a battle reports of its players: a player's own connection is refused.
        GameServer,
        /// For developers and administrators: runs only while the process allows cheats.
        Developer,
    };

    template <class TCommand>
    void Add(Handler<TCommand> handler) {
        Register<TCommand>(handler, Sender::Player);
    }

    /// For a handler that needs more than the player, such as what the content says.
    template <class TCommand>
    void AddBound(std::function<void(Engine::Context&, Model::LumoPlayer&, const TCommand&)> handler) {
        Register<TCommand>(std::move(handler), Sender::Player);
    }

    template <class TCommand>
    void AddFromGameServer(Handler<TCommand> handler) {
        Register<TCommand>(handler, Sender::GameServer);
    }

    template <class TCommand>
    void AddPrivileged(Handler<TCommand> handler) {
        Register<TCommand>(handler, Sender::Developer);
    }

private:
    template <class TCommand>
    void Register(std::function<void(Engine::Context&, Model::LumoPlayer&, const TCommand&)> handler, Sender sender) {
        _commands.RegisterCommand<TCommand>([handler, sender](Engine::Context& context, const TCommand& command) {
            RequireSender(sender, context.OperationSource);
            AsRefusal([&] { handler(context, Model::PlayerUtils::From(context), command); });
        });
    }

    static void RequireSender(Sender sender, Engine::OperationSource source);

    Engine::CommandsExecutor& _commands;
};

void AddPlayerHandlers(Handlers& handlers, std::shared_ptr<const TutorialSteps> tutorialSteps);
void AddHangarHandlers(Handlers& handlers);
void AddRewardHandlers(Handlers& handlers);
void AddCheatHandlers(Handlers& handlers);

/// Grants each quest's reward in that quest's name.
Model::QuestGranterFactory QuestGranters(Model::LumoPlayer& player);

/// Whether the calendar is open to all, or the player's subscription opens it.
bool HasAccess(const Model::LumoPlayer& player, const Model::PlayerWeeklyCalendar& calendar);

} // namespace Qel::Lumo::Backend
