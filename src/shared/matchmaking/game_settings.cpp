/*
 * Maps the environment's settings and the time announcements to named fields, and derives the
 * performance settings from the environment.
 */
#include "shared/matchmaking/game_settings.h"

#include "base/fields.h"

namespace Qel::Lumo::Shared {

Maybe<PerformanceSettings> GameEnvironment::PerformanceSettings() const {
    // With tracking off the result is empty, even if `deepProfile` or a report period is set.
    if (!trackPerformance) {
        return {};
    }
    // The `Shared::` prefix is needed because inside this class the plain name means the method,
    // not the type.
    return Shared::PerformanceSettings{deepProfile, performanceReportPeriod};
}

void GameEnvironment::Describe(Fields& fields) {
    fields.Required("environment", environment);
    fields("disableLogs", disableLogs);
    // The mode passes through a local string. It starts as the present code, so a field that is
    // left untouched parses back to the same mode.
    std::string modeCode = gameMode.Code();
    fields("gameMode", modeCode);
    gameMode = Model::GameMode::Parse(modeCode);
    fields("overridePcControls", overridePcControls);
    fields("skipTutor", skipTutor);
    fields("skipMetaTutor", skipMetaTutor);
    fields("renderFps", renderFps);
    fields("renderIPhoneFps", renderIPhoneFps);
    fields("renderAndroidFps", renderAndroidFps);
    fields("networkFps", networkFps);
    fields("maxInterpolationDeltaTolerance", maxInterpolationDeltaTolerance);
    fields("allowForceStart", allowForceStart);
    fields("allowForceStartSeconds", allowForceStartSeconds);
    fields("minPlayersInRoom", minPlayersInRoom);
    fields("maxPlayersInRoom", maxPlayersInRoom);
    fields("waitPlayersTimeSeconds", waitPlayersTimeSeconds);
    fields("openToJoinTimeSeconds", openToJoinTimeSeconds);
    fields("extrapolationTime", extrapolationTime);
    fields("afterDeathSpawnPanelDelaySeconds", afterDeathSpawnPanelDelaySeconds);
    fields("trackPerformance", trackPerformance);
    fields("deepProfile", deepProfile);
    fields("performanceReportPeriod", performanceReportPeriod);
}

void RemainingTimeMessagesConfig::Describe(Fields& fields) {
    // Kept as plain text here, with no parsing into a `GameMode`.
    fields("gameMode", gameMode);
    fields("remainingTimeSecondsNotifications", remainingTimeSecondsNotifications);
}

} // namespace Qel::Lumo::Shared
