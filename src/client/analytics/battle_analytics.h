#pragma once

#include "base/clock.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "meta_engine/model/keys.h"
#include "shared/foundation/analytics_client.h"
#include "shared/namespaces.h"
#include "shared/rules/analytics_helper.h"

namespace Qel::Lumo::Shared {
struct EndGameResult;
struct GameRoomInfo;
struct InputComponent;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// What one battle reports about its local player.
class AnalyticsHelper final : public IAnalyticsHelper {
public:
    /// In how many frames each control was used.
    struct InputFrames {
        int move = 0;
        int look = 0;
        int fire = 0;
        int reload = 0;
        int ability = 0;

        void Count(const InputComponent& input);
    };
    AnalyticsHelper(Contexts& contexts, Analytics::Client::IAnalyticsClient& client, GameRoomInfo& room)
        : _contexts(contexts), _client(client), _room(room) {}

    /// Does nothing before the battle's clock runs, and after the first report.
    void ReportBattleStart();
    /// What the robot that was spawned last has achieved, if there was one.
    void ReportMechOnSpawn();
    void ReportMechOnGameFinish() override;
    void ReportPlayTime(int seconds, const InputFrames& input);
    void ReportLeave(bool escape);
    /// Nothing is sent for a result that does not list the player.
    void ReportGameFinish(const EndGameResult& result, int leaguesMarksDiff, int fpsLimit);
    void Flush() { _client.Flush(); }

private:
    const ServerEntity* LocalActor() const;
    Maybe<int> TimeToEnd() const;
    int SecondsInBattle() const;
    int CountBots() const;
    void ReportMech(const ServerEntity& actor, const Engine::BlueprintId& mechId, const ServerEntity* robot);
    void AddSquad(Analytics::Client::IAnalyticsEventBuilder& event) const;

    Contexts& _contexts;
    Analytics::Client::IAnalyticsClient& _client;
    GameRoomInfo& _room;
    bool _isStartSent = false;
    /// The counts at the report of the previous robot.
    std::uint32_t _oldKills = 0;
    std::uint32_t _oldBeacons = 0;
};

class ClientStartGameAnalyticSystem final : public IExecuteSystem {
public:
    explicit ClientStartGameAnalyticSystem(AnalyticsHelper& analytics) : _analytics(analytics) {}
    void Execute() override { _analytics.ReportBattleStart(); }

private:
    AnalyticsHelper& _analytics;
};

/// Reports the player's progress, and how much the controls were used, for every half minute of the battle.
class ClientPlayTimeAnalyticsSystem final : public IExecuteSystem {
public:
    ClientPlayTimeAnalyticsSystem(Contexts& contexts, AnalyticsHelper& analytics);
    void Execute() override;

private:
    ClientContext& _client;
    AnalyticsHelper& _analytics;
    Group<ClientEntity>& _steered;
    Stopwatch _time = Stopwatch::StartNew();
    int _reportedSeconds = 0;
    AnalyticsHelper::InputFrames _input;
};

} // namespace Qel::Lumo::Client
