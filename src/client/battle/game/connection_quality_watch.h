#pragma once

#include "base/clock.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/assets/content_types.h"
#include "shared/namespaces.h"
#include "shared/netcode/connection_quality.h"

namespace Qel::Lumo::Shared {
class IClientToServerConnection;
class IPerformanceService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// How the connection is graded.
struct GameConnectionQualityConfig final : ContentRecord {
    static constexpr const char* Path = "GameConnectionQualityConfig";

    float RecheckTimePeriod = 0.5F;             ///< Seconds between two gradings.
    int MediumQualityPing = 30;                 ///< Milliseconds above which a ping is at most `Normal`,
    int LowQualityPing = 60;                    ///< and above which it is `Low`.
    float DisconnectOnBadConnectionPeriod = 10; ///< Seconds.

    void Describe(Fields& fields) override;
};

/// The waits of the battle's disconnect dialog, in seconds.
struct DisconnectConfig final : ContentRecord {
    static constexpr const char* Path = "DisconnectConfig";

    int timeActivateDisconnectButtonInGame = 10; ///< Until its button works.
    float delayDisconnectSystem = 10;            ///< At the start of a battle, until the connection is looked at.
    float delayShowDialog = 1;                   ///< Of disconnection, until it opens.

    void Describe(Fields& fields) override;
};

/// Grades the connection by its ping and by how many of the server's states arrive, and ends one that stays bad.
/// One bad grading counts for three, so a battle also starts out disconnected.
class GameConnectionQualityWatchSystem final : public IExecuteSystem, public IGameConnectionQualityService {
public:
    /// With a performance service, both signals are reported to it.
    GameConnectionQualityWatchSystem(Contexts& contexts, IClientToServerConnection& connection,
                                     const GameConnectionQualityConfig& config,
                                     IPerformanceService* performance = nullptr)
        : _contexts(contexts), _connection(connection), _config(config), _performance(performance) {}

    void Execute() override;

    bool IsSimulationConnection() const override;
    ConnectionQualityType Quality() const override { return _quality; }
    Maybe<float> FindMetric(ConnectionQualityMetric metric) const override;

private:
    void SamplePing();
    void CountServerState();
    ConnectionQualityType GradePing();
    ConnectionQualityType GradeServerRate();
    void DisconnectIfStillBad();
    void Report(std::string_view subject, float value) const;

    Contexts& _contexts;
    IClientToServerConnection& _connection;
    GameConnectionQualityConfig _config;
    IPerformanceService* _performance;

    std::vector<int> _pingHistory; ///< Since the last grading.
    std::size_t _historyOverflowIndex = 0;
    Maybe<float> _ping;

    Maybe<std::uint32_t> _normalServerRate;
    int _receivedStates = 0;
    Stopwatch _receiveTime;
    float _serverRate = 0;
    float _serverRateFactor = 0;

    Maybe<TimeSpan> _lastGrading;
    int _goodGradingsInARow = 0;
    ConnectionQualityType _quality = ConnectionQualityType::Unknown;
    Stopwatch _badConnectionTime;
};

} // namespace Qel::Lumo::Client
