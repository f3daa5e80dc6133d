#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "base/maybe.h"
#include "meta_model/config/game_mode.h"
#include "shared/namespaces.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo::Shared {

/// The set of servers that a build talks to. Its name in lower case names its file on the configuration server.
// clang-format off
enum class GameEnvironmentKind : std::int32_t {
    Stage01, Stage02, Local, LocalDebugWindow, Simulation,
    Influencers = 6,
    Stage03 = 9, Stage04, StageSound, Investors, Stage05, Stage06, Stage07, Stage08,
    Stage21 = 21, Stage22, Stage23, Stage24, Stage25, Stage26, Stage27, Stage28, Stage29,
    Stage31 = 31, Stage32, Stage33, Stage34, Stage35, Stage36, Stage37, Stage38, Stage39,
    Stable = 99, Release
};
// clang-format on
QEL_ENUM_NAMES(GameEnvironmentKind, Stage01, Stage02, Local, LocalDebugWindow, Simulation, Influencers, Stage03,
               Stage04, StageSound, Investors, Stage05, Stage06, Stage07, Stage08, Stage21, Stage22, Stage23, Stage24,
               Stage25, Stage26, Stage27, Stage28, Stage29, Stage31, Stage32, Stage33, Stage34, Stage35, Stage36,
               Stage37, Stage38, Stage39, Stable, Release);

/// How a battle's performance is tracked.
struct PerformanceSettings {
    bool deepProfile = false;
    float reportPeriod = 0; ///< Seconds.
};

/// The values of one environment that are fixed when the game is built.
struct GameEnvironment {
    GameEnvironmentKind environment = GameEnvironmentKind::Stage01;
    bool disableLogs = false; ///< Drops the debug lines only.
    Model::GameMode gameMode = Model::GameMode::BeaconRush;
    bool overridePcControls = false; ///< Touch controls on a desktop.
    bool skipTutor = false;
    bool skipMetaTutor = false;
    std::uint32_t renderFps = 60;
    std::uint32_t renderIPhoneFps = 30;
    std::uint32_t renderAndroidFps = 30;
    std::uint32_t networkFps = 20;
    float maxInterpolationDeltaTolerance = 400;
    bool allowForceStart = true;
    int allowForceStartSeconds = 60;
    std::uint32_t minPlayersInRoom = 6;
    std::uint32_t maxPlayersInRoom = 10;
    std::uint32_t waitPlayersTimeSeconds = 15;
    std::uint32_t openToJoinTimeSeconds = 30;
    float extrapolationTime = 1; ///< The longest that a remote actor is extrapolated, in seconds.
    float afterDeathSpawnPanelDelaySeconds = 2;
    bool trackPerformance = false;
    bool deepProfile = false;
    float performanceReportPeriod = 30;

    Maybe<Shared::PerformanceSettings> PerformanceSettings() const;
    void Describe(Fields& fields);
};

/// When a mode announces how much of the battle is left.
struct RemainingTimeMessagesConfig {
    std::string gameMode;
    std::vector<int> remainingTimeSecondsNotifications;

    void Describe(Fields& fields);
};

/// What a battle reads of the game's settings. The application lends it to its world.
class IGameSettings {
public:
    virtual ~IGameSettings() = default;

    virtual const GameEnvironment& GetCurrentEnvironment() const = 0;
    virtual float MobileFireTouchTimeOut() const = 0;
    virtual bool AllowMoveThroughAllyObstacle() const = 0;
    virtual const std::vector<RemainingTimeMessagesConfig>& RemainingTimeMessages() const = 0;

    std::uint32_t NetworkFPS() const { return GetCurrentEnvironment().networkFps; }
    float MaxInterpolationDeltaTolerance() const { return GetCurrentEnvironment().maxInterpolationDeltaTolerance; }
    bool OverridePcControls() const { return GetCurrentEnvironment().overridePcControls; }
    bool AllowForceStart() const { return GetCurrentEnvironment().allowForceStart; }
    int AllowForceStartSeconds() const { return GetCurrentEnvironment().allowForceStartSeconds; }
    std::uint32_t MinPlayersInRoom() const { return GetCurrentEnvironment().minPlayersInRoom; }
    std::uint32_t MaxPlayersInRoom() const { return GetCurrentEnvironment().maxPlayersInRoom; }
    std::uint32_t WaitPlayersTimeSeconds() const { return GetCurrentEnvironment().waitPlayersTimeSeconds; }
    std::uint32_t OpenToJoinTimeSeconds() const { return GetCurrentEnvironment().openToJoinTimeSeconds; }
    TimeSpan SpawnPanelAfterDeathDelay() const {
        return TimeSpan::FromSeconds(GetCurrentEnvironment().afterDeathSpawnPanelDelaySeconds);
    }
    bool SkipTutor() const { return GetCurrentEnvironment().skipTutor; }
    bool SkipMetaTutor() const { return GetCurrentEnvironment().skipMetaTutor; }
};

} // namespace Qel::Lumo::Shared
