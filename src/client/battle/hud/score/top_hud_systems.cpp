/*
 * Keeps the top panels and the boss bar's visibility flag in step with the state of the battle.
 * TopHudSystem holds the common course of an update: it waits for the data, opens the panel, then
 * refreshes players, clock and objectives. The mode's subclass supplies Open and UpdateObjectives,
 * so the TDM panel gets points, while the beacon panel gets bars, beacons and the contest zone's
 * countdown. BossHudVisibilitySystem stands apart and writes a single flag to the client context.
 */
#include "client/battle/hud/score/top_hud_systems.h"

#include "client/battle/hud/beacons_dashboard.h"
#include "client/battle/hud/score/match_info_panels.h"
#include "client/battle/hud/tutorial/tutorial_hud_controller.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/game_mode.h"
#include "shared/damage/boss_components.h"
#include "shared/entities/core_components.h"
#include "shared/motion/character_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

/// The points of the player's team, then the enemy's, of either mode's game state.
template <class TGameState>
std::pair<int, int> PointsFor(Team myTeam, const TGameState& state) {
    const int a = SaturatingCast(static_cast<double>(state.teamAPoints));
    const int b = SaturatingCast(static_cast<double>(state.teamBPoints));
    // With 30 points for A and 50 for B, a player of A gets (30, 50) and a player of B gets (50,
    // 30).
    return myTeam == Team::A ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

// The group asks for all three components, which is why UpdatePlayers can read actor, team and
// mech count without checks.
TopHudSystem::TopHudSystem(Contexts& contexts, IGuiManager& guiManager)
    : _contexts(contexts), _guiManager(guiManager),
      _actors(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Team, ServerMatcher::MechCount))) {}

void TopHudSystem::Update() {
    const ServerEntity* game = _contexts.server().gameEntity();
    const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts);
    if (!game || !game->hasGameState() || !myTeam) {
        return;
    }
    // Tested before the panel is opened; otherwise the updates after the end of the battle would
    // open it again.
    if (game->gameState().state == GameStates::EndBattle) {
        Close();
        return;
    }
    // From here on the panel exists, which UpdatePlayers and UpdateObjectives take for granted.
    if (!_panel) {
        _panel = Open(_guiManager);
        _panel->SetBeaconHudRushVisible(true);
    }
    UpdatePlayers(*myTeam);
    // Without a known end time the clock keeps what it last showed.
    if (const Maybe<float> timeToEnd = HudQueries::FindTimeToEnd(_contexts)) {
        _panel->SetTime(*timeToEnd);
    }
    UpdateObjectives(*_panel, *game, *myTeam);
}

void TopHudSystem::Close() {
    GuiHelper::CloseDialog(_panel);
}

// Compares this update's ids with those of the last one. If the last had 4 and 7 and this one has
// 7 and 9, then 9 is created, 7 is updated and 4 is removed.
void TopHudSystem::UpdatePlayers(Team myTeam) {
    // After the swap the last update's ids are in _previousActors, and the older list is cleared
    // for refilling, which reuses its memory.
    _previousActors.swap(_shownActors);
    _shownActors.clear();
    for (const ServerEntity& actor : _actors) {
        const RukActorId id = actor.actor().ActorId;
        // The system actor and actors outside the player teams get no entry. An actor that stops
        // passing this test drops out of the list and is removed below.
        if (id != RukActorId::System && TeamUtils::IsPlayerTeam(actor.team().value)) {
            _shownActors.push_back(id.Value());
            _panel->CreateOrUpdatePlayer(id.Value(), actor.mechCount().value, actor.team().value == myTeam);
        }
    }
    for (const int id : _previousActors) {
        if (std::ranges::count(_shownActors, id) == 0) {
            _panel->RemovePlayer(id);
        }
    }
}

std::shared_ptr<GuiControllerMatchInfo> TdmTopHudSystem::Open(IGuiManager& guiManager) {
    const auto panel =
        GuiManagerCompanion::CreateScreen<GuiControllerTdmMatchInfo>(guiManager, GuiMap::TdmTopPanelScreen);
    panel->SetVisible(true);
    return panel;
}

void TdmTopHudSystem::UpdateObjectives(GuiControllerMatchInfo& panel, const ServerEntity& game, Team myTeam) {
    if (game.hasTdmGameState()) {
        const auto [ours, theirs] = PointsFor(myTeam, game.tdmGameState());
        panel.SetScores(ours, theirs);
    }
}

BeaconsTopHudSystem::BeaconsTopHudSystem(Contexts& contexts, IGuiManager& guiManager)
    : TopHudSystem(contexts, guiManager), _beacons(contexts.server().GetGroup(ServerMatcher::Beacon)) {}

// Called from Update after it has found the game entity, so the game component can be read here
// without a check.
std::shared_ptr<GuiControllerMatchInfo> BeaconsTopHudSystem::Open(IGuiManager& guiManager) {
    const auto panel =
        GuiManagerCompanion::CreateScreen<GuiControllerBeaconsMatchInfo>(guiManager, GuiMap::BeaconsTopPanelScreen);
    // The tutorial shows it when its time has come.
    panel->SetVisible(_contexts.server().game().gameMode != Model::GameMode::Tutorial.Code());
    if (auto* tutorial = TutorialHudController::Find(_contexts)) {
        tutorial->SetBeaconsInfoScreen(panel);
    }
    return panel;
}

void BeaconsTopHudSystem::UpdateObjectives(GuiControllerMatchInfo& panel, const ServerEntity& game, Team myTeam) {
    // The cast holds because the panel passed in is the one this class's own Open created.
    auto& beaconsPanel = static_cast<GuiControllerBeaconsMatchInfo&>(panel);
    const ClientEntity* settings = _contexts.client().gameEntity();
    // The points come from the server's game entity, but the points needed to win come from the
    // client's. If either is absent, the bars stay as they are while the beacons and the timer are
    // still updated.
    if (game.hasBeaconRushGameState() && settings && settings->hasBeaconRushGameSettings()) {
        const auto [ours, theirs] = PointsFor(myTeam, game.beaconRushGameState());
        beaconsPanel.SetTeamHp(ours, theirs, SaturatingCast(settings->beaconRushGameSettings().winPoints));
    }
    UpdateBeacons(beaconsPanel, myTeam);
    UpdateContestZoneTimer(beaconsPanel, game);
}

void BeaconsTopHudSystem::UpdateBeacons(GuiControllerBeaconsMatchInfo& panel, Team myTeam) const {
    GuiControllerComponentBeaconsDashboard& dashboard = panel.BeaconsDashboard();
    for (const ServerEntity& beacon : _beacons) {
        const std::uint32_t id = beacon.beacon().id;
        const MetaEntity* description = _contexts.meta().GetEntityWithBeacon(id);
        // A beacon without a state is drawn from a default one and marked as disabled below.
        const BeaconStateComponent state = beacon.hasBeaconState() ? beacon.beaconState() : BeaconStateComponent{};
        // The size of the points is the progress and their sign is the team: -25 with a capacity
        // of 100 is a quarter, on the side of team B. Without a description there is no capacity
        // to measure against, so the progress is 0.
        const float progress =
            description ? InverseLerp(0, description->beaconDescription().pointsCapacity, std::abs(state.points)) : 0;
        dashboard.SetOwnerBeacon(beacon.name().name, id, HudQueries::SideOf(state.owner, myTeam));
        // The capturing side comes from the sign of the points, separately from the owner set
        // above, so the two may differ. Zero points count as team B.
        dashboard.SetCaptureProgress(id, progress, HudQueries::SideOf(state.points > 0 ? Team::A : Team::B, myTeam));
        dashboard.SetDisabled(id, !beacon.hasBeaconState());
    }
}

void BeaconsTopHudSystem::UpdateContestZoneTimer(GuiControllerBeaconsMatchInfo& panel, const ServerEntity& game) const {
    ServerContext& server = _contexts.server();
    const bool isContest = game.hasGameTime() && server.hasContestZoneState() &&
                           server.contestZoneState().State == ContestZoneStateComponent::ZoneState::Contest;
    // Set on each update, also to false, so the panel leaves the timer mode when the contest ends.
    panel.SetContestZoneTimerMode(isContest);
    if (isContest) {
        // The contest ends contestTime after the zone switched state. Switched at 200 with a
        // contestTime of 60, at 215.5 there are 44.5 seconds left.
        const float end =
            server.contestZoneState().stateSwitchTime + _contexts.meta().contestZoneSettings().Data.contestTime;
        panel.SetSecondTimer(TimeSpan::FromSeconds(end - game.gameTime().timeFromStart));
    }
}

BossHudVisibilitySystem::BossHudVisibilitySystem(Contexts& contexts)
    : _contexts(contexts), _bosses(contexts.server().GetGroup(
                               ServerMatcher::AllOf(ServerMatcher::BigTurretBoss, ServerMatcher::BossActive))),
      _settings(contexts.meta().GetGroup(MetaMatcher::BossHealthHudSettings)) {}

void BossHudVisibilitySystem::Execute() {
    // Written on each run, so the flag falls again as soon as a condition no longer holds.
    _contexts.client().isBossHudVisible(IsBossNear());
}

bool BossHudVisibilitySystem::IsBossNear() const {
    const ServerEntity* boss = _bosses.GetSingleEntity();
    // No boss in the group, or one that is dead, invisible or invulnerable, hides the bar whatever
    // the distance.
    if (!boss || boss->hasDead() || boss->isInvisible() || boss->isInvulnerable()) {
        return false;
    }
    const ClientEntity* robot = CharacterUtils::GetLocalPlayerClientEntity(_contexts);
    const MetaEntity* settings = _settings.GetSingleEntity();
    // The height is dropped, so only the distance on the ground counts: a boss at (0, 10, 0) and a
    // robot at (3, 0, 4) are 5 apart. The limit itself is already too far, and a missing robot or
    // settings means false.
    return robot && settings &&
           Length((boss->position().value - robot->position().value).WithY(0)) <
               settings->bossHealthHudSettings().hudShowDistance;
}

} // namespace Qel::Lumo::Client
