#pragma once

#include "base/maybe.h"
#include "base/signal.h"
#include "ecs_world/events_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/rules/game_components.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Shared {

class IAiBehaviourFactory;
class IAnalyticsHelper;
class IViewService;

/// Raises the events of the game state as this client sees it change. One that joins late sees no earlier state end.
class ClientMatchStateTracker final : public IExecuteSystem {
public:
    explicit ClientMatchStateTracker(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
    Maybe<GameStates> _previous;
};

/// Tells the screens of the warm-up.
class IClientWarmUpService {
public:
    virtual ~IClientWarmUpService() = default;
    virtual void FinishWarmUp() = 0;

    Signal<> OnFinishWarmUp;
};

class ClientWarmUpService final : public IClientWarmUpService {
public:
    void FinishWarmUp() override { OnFinishWarmUp.Raise(); }
    void UpdateWarmUpTime(float seconds) const { OnUpdateWarmUpTime.Raise(seconds); }

    Signal<float> OnUpdateWarmUpTime;
};

/// Ends the warm-up display when the battle begins.
class ClientFinishWarmUpSystem final : public ReactiveSystem<EventsEntity> {
public:
    ClientFinishWarmUpSystem(Contexts& contexts, IClientWarmUpService& warmUpService);

private:
    bool Filter(const EventsEntity& event) const override { return event.enterGameState().state == GameStates::Battle; }
    void React(EntityBatch<EventsEntity>) override { _warmUpService.FinishWarmUp(); }

    IClientWarmUpService& _warmUpService;
};

/// Takes away the views, sight and controller of a robot that has died, and those of its parts.
class ClientKillSystem final : public ReactiveSystem<ServerEntity> {
public:
    ClientKillSystem(Contexts& contexts, IViewService& viewService, IAiBehaviourFactory& aiBehaviourFactory);

    static void RemoveViews(ClientEntity& entity, ClientContext& client, IViewService& viewService,
                            IAiBehaviourFactory& aiBehaviourFactory);

private:
    bool Filter(const ServerEntity& entity) const override { return entity.hasCharacter() && entity.hasDead(); }
    void React(EntityBatch<ServerEntity> dead) override;

    ClientContext& _client;
    IViewService& _viewService;
    IAiBehaviourFactory& _aiBehaviourFactory;
};

/// Hands the result of a match to the application once the server has recorded it.
class FinishGameOnClientSystem : public IExecuteSystem {
public:
    FinishGameOnClientSystem(Contexts& contexts, std::shared_ptr<const Model::LumoGameConfig> gameConfig,
                             IFinishGameService& finishGameService)
        : _contexts(contexts), _gameConfig(std::move(gameConfig)), _finishGameService(finishGameService) {}

protected:
    Team TeamOf(RukActorId actorId) const;
    /// `namelessFormat` makes a name from the id of an actor that has none.
    std::vector<PlayerGameResults> ListPlayers(std::string_view namelessFormat) const;

    Contexts& _contexts;
    std::shared_ptr<const Model::LumoGameConfig> _gameConfig;
    IFinishGameService& _finishGameService;
};

class TeamsFinishGameOnClientSystem final : public FinishGameOnClientSystem {
public:
    TeamsFinishGameOnClientSystem(Contexts& contexts, std::shared_ptr<const Model::LumoGameConfig> gameConfig,
                                  IFinishGameService& finishGameService, IAnalyticsHelper& analytics)
        : FinishGameOnClientSystem(contexts, std::move(gameConfig), finishGameService), _analytics(analytics) {}

    void Execute() override;

private:
    IAnalyticsHelper& _analytics;
};

/// A free-for-all knows no draw: whoever has not won has lost.
class FfaFinishGameOnClientSystem final : public FinishGameOnClientSystem {
public:
    using FinishGameOnClientSystem::FinishGameOnClientSystem;
    void Execute() override;
};

} // namespace Qel::Lumo::Shared
