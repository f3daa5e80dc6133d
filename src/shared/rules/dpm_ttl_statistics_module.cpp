/*
 * Keeps one entry for each robot's life, with its damage, health and time alive, and passes the
 * list to a writer once the match completes. One system fills a shared model: its death reaction
 * enters robots as they fall, and its completion call enters those still standing. A second system
 * copies that model on completion and writes the copy on a separate thread. Survivors are in the
 * copy only if the filling system gets the completion call before the writing one.
 */
#include "shared/rules/dpm_ttl_statistics_module.h"

#include "ecs_world/contexts.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/dpm_ttl_statistics.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.DpmTtlStatistics.DpmTtlStatisticsModule");

// A missing counter reads as 0, so entities that carry neither damage component can be summed like
// the others.
template <class Counter>
std::uint32_t AmountOf(const ServerEntity& entity) {
    return entity.Has<Counter>() ? entity.Get<Counter>().Amount : 0;
}

/// Enters each robot when it dies, and the survivors at the end.
class RetainDpmTtlStatisticsSystem final : public ReactiveSystem<ServerEntity>, public IServerMatchCompletedSystem {
public:
    RetainDpmTtlStatisticsSystem(Contexts& contexts, const ITimeService& time,
                                 std::shared_ptr<DpmTtlStatisticsModel> model)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead).Added()),
          _server(contexts.server()), _time(time), _model(std::move(model)) {}

    void OnPlayerFinishGame(RukActorId, bool) override {}

    void OnMatchCompleted() override {
        // Robots with Dead are left to React; taking them here as well would enter them twice.
        for (const ServerEntity& robot :
             _server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Character).NoneOf(ServerMatcher::Dead))) {
            Retain(robot);
        }
    }

private:
    bool Filter(const ServerEntity& robot) const override { return robot.hasCharacter() && robot.hasDead(); }

    void React(EntityBatch<ServerEntity> robots) override {
        for (const ServerEntity& robot : robots) {
            Retain(robot);
        }
    }

    // The bot test comes first, so a bot is entered as "bot" whatever identity it carries. An
    // actor that can't be found, or that has no identity, becomes "undefined".
    PlayerId PlayerOf(RukActorId actorId) const {
        const ServerEntity* actor = _server.FindActor(actorId);
        if (actor && actor->hasBot()) {
            return PlayerId("bot");
        }
        return actor && actor->hasSrvPlayerIdentity() ? actor->srvPlayerIdentity().Value : PlayerId("undefined");
    }

    // Appends without looking for an earlier entry of the same robot, so each robot must come here
    // once. A robot without an owner is logged and left out.
    void Retain(const ServerEntity& robot) {
        if (!robot.hasOwnerId()) {
            Log.Debug("Can't resolve player id: {0}", LogUtils::DumpSignificantEntity(robot, _server));
            return;
        }
        auto& entry = _model->Entries.emplace_back();
        entry.PlayerId = PlayerOf(robot.ownerId().Value);
        // Ttl is the clock at the moment of entry minus the spawn time: 95.5 minus 20 gives 75.5
        // seconds. A missing spawn time or maximum health is entered as 0.
        entry.Character = {
            .Id = robot.character().id,
            .Level = robot.character().level,
            .Hp = robot.hasMaxHealth() ? robot.maxHealth().value : 0,
            .Ttl =
                TimeSpan::FromSeconds(robot.hasSpawnedAt() ? _time.TimeSinceStart() - robot.spawnedAt().Timestamp : 0),
            .DealtDamage = AmountOf<DealtDamageComponent>(robot),
            .AbsorbedDamage = AmountOf<AbsorbedDamageComponent>(robot),
        };
        // The robot's own counters are the starting value and each child's are added: 100 on the
        // robot with 300 and 50 on two weapons makes 450. A child that is no weapon adds to the
        // totals but gets no row.
        for (const ServerEntity& child : _server.GetEntitiesWithParent(robot.entityIdentity().value)) {
            const std::uint32_t dealt = AmountOf<DealtDamageComponent>(child);
            const std::uint32_t absorbed = AmountOf<AbsorbedDamageComponent>(child);
            if (child.hasWeapon()) {
                entry.Weapons.push_back({child.weapon().id, child.weapon().level, dealt});
            }
            entry.Character.DealtDamage += dealt;
            entry.Character.AbsorbedDamage += absorbed;
            LogDamage(entry.PlayerId, dealt, absorbed, child);
        }
        LogDamage(entry.PlayerId, entry.Character.DealtDamage, entry.Character.AbsorbedDamage, robot);
    }

    void LogDamage(const PlayerId& playerId, std::uint32_t dealt, std::uint32_t absorbed,
                   const ServerEntity& entity) const {
        // Arguments are evaluated before the call, so without the level check the entity dump
        // would be built even when the message is dropped.
        if ((dealt != 0 || absorbed != 0) && Log.IsDebugEnabled()) {
            Log.Debug("Player={0}, DealtDamage={1}, AbsorbedDamage={2}, Entity={3}", playerId, dealt, absorbed,
                      LogUtils::DumpSignificantEntity(entity, _server));
        }
    }

    ServerContext& _server;
    const ITimeService& _time;
    std::shared_ptr<DpmTtlStatisticsModel> _model;
};

/// The writer gets a copy, since robots still die after the end.
class WriteDpmTtlStatisticsSystem final : public IServerMatchCompletedSystem {
public:
    WriteDpmTtlStatisticsSystem(std::shared_ptr<const DpmTtlStatisticsModel> model, IDpmTtlStatisticsWriter& writer)
        : _model(std::move(model)), _writer(writer) {}

    void OnPlayerFinishGame(RukActorId, bool) override {}
    void OnMatchCompleted() override {
        // The capture copies the model on the calling thread, before the new thread starts, so
        // entries added later can't change what is being written.
        _writing = std::jthread([this, model = *_model] { Write(model); });
    }

private:
    void Write(const DpmTtlStatisticsModel& model) const {
        if (model.Entries.empty()) {
            Log.Debug("Statistics is empty");
            return;
        }
        // An exception that leaves a thread's function terminates the process, so whatever the
        // writer throws is caught and logged here.
        try {
            _writer.Write(model);
            Log.Debug("Statistics written");
        } catch (...) {
            Log.Error(std::current_exception(), "Can't write dpm/ttl statistics");
        }
    }

    std::shared_ptr<const DpmTtlStatisticsModel> _model;
    IDpmTtlStatisticsWriter& _writer;
    // Declared last and so destroyed first: its destructor joins the thread while the members that
    // thread uses still exist.
    std::jthread _writing;
};

} // namespace

void DpmTtlStatisticsModule::Init(Contexts& contexts, ServerGamePipeline& pipeline, const GameId& gameId,
                                  const ITimeService& time, IDpmTtlStatisticsWriter* writer) {
    if (writer) {
        const auto model = std::make_shared<DpmTtlStatisticsModel>(gameId.Value);
        // One object sits in both lists, so deaths and survivors end up in the same model.
        pipeline.matchCompleted.AddShared(pipeline.onDead.Add<RetainDpmTtlStatisticsSystem>(contexts, time, model));
        pipeline.matchCompleted.Add<WriteDpmTtlStatisticsSystem>(model, *writer);
    }
}

} // namespace Qel::Lumo::Shared
