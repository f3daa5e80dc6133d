/*
 * Decides whether a start must begin with the tutorial battle and, if so, fills the shared battle
 * description for it. The completed flag is checked first, then the skip setting, and both answer
 * false before anything is written, so the description stays as it was. The battle's drop team
 * comes from the configuration reached through the player's state.
 */
#include "client/app/states/tutorial_start_service.h"

#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/player_facade.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Client {

bool TutorialStartService::TryStart(IPlayerManagerHighLevel& playerManager, ManagerPlayerSettings& settings,
                                    ICoreTutorialController& tutorialController, const GameSettings& gameSettings,
                                    GameRoomInfo& battle) {
    if (tutorialController.IsCoreTutorialCompleted()) {
        return false;
    }
    // Marking the tutorial as completed here makes the next call stop at the check above, even
    // with the setting off again.
    if (gameSettings.SkipTutor()) {
        tutorialController.MarkCoreTutorialAsCompleted();
        return false;
    }
    const Model::LumoGameConfig& config = *playerManager.PlayerState().Config.Value;
    // Looked up before the first write to `battle`, so a missing team throws without leaving a
    // half-filled description.
    const Model::PredefinedDropTeam& team = config.PredefinedDropTeams.at(config.Tutorial.DropTeamName);
    battle.RoomId = "TutorialRoom";
    battle.PlayerName = settings.NickName();
    battle.LocalNetworkSimulation = SimulationKind::WithoutGeneratedBots;
    battle.PcControls = gameSettings.GetPcControls();
    battle.TrackPerformance = gameSettings.GetCurrentEnvironment().PerformanceSettings();
    battle.GameMode = Model::GameMode::Tutorial;
    battle.SceneName = "VezavidTutorial";
    battle.DropTeam = StartDropTeam::Create(team.DropTeam, team.Faction);
    // One player is both the minimum and the maximum, so with a zero wait there is nobody to wait
    // for.
    battle.MinPlayersCount = 1;
    battle.MaxPlayersCount = 1;
    battle.WaitPlayersTime = TimeSpan::Zero();
    return true;
}

} // namespace Qel::Lumo::Client
