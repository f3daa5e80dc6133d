/*
 * Drives the common battle HUD frame by frame: kill and death counts, robot markers, hit
 * directions and the aim frame. Update is the hub. It makes the screen on first need, shows or
 * hides it afterwards, then feeds it from the server context for the watched actor and from the
 * client context for robots and hits. _isShown and _aimFramePlaysNext carry state from one frame
 * to the next, so that a screen shown again starts like a new one.
 */
#include "client/battle/hud/common/common_hud_system.h"

#include "client/battle/hud/common/common_hud_screen.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/motion/character_utils.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

/// Markers roam the whole screen, and must not cover the score or the minimap.
constexpr ShowDialogOptions BehindPanels{UILayers::PreScreen, false, false};

// An actor without a team yields an empty value, which differs from Team::None; FindAttacker
// relies on that.
Maybe<Team> TeamOf(const ServerEntity& actor) {
    return actor.hasTeam() ? Some(actor.team().value) : std::nullopt;
}

} // namespace

CommonHudSystem::CommonHudSystem(Contexts& contexts, RukActorId playerId, IGuiManager& guiManager,
                                 IResourceContextManager& resources, const ITimeService& timeService,
                                 const IAimSettings& aimSettings)
    : _contexts(contexts), _playerId(playerId), _guiManager(guiManager), _resources(resources),
      _timeService(timeService), _aimSettings(aimSettings),
      _marked(contexts.client().GetGroup(ClientMatcher::AllOf(
          ClientMatcher::VisibilityMarker, ClientMatcher::VisibleTeam, ClientMatcher::EntityIdentity))),
      _hits(contexts.client().GetGroup(ClientMatcher::Hit)) {}

void CommonHudSystem::Update() {
    if (!HudQueries::IsWatchingRobot(_contexts)) {
        Hide();
        return;
    }
    // Read before Open or Show sets _isShown: in the frame that brings the screen up it is false,
    // and the kill count then lands without animation.
    const bool wasShown = _isShown;
    if (!_screen) {
        Open();
    } else if (!_isShown) {
        Show();
    } else if (std::exchange(_aimFramePlaysNext, false)) {
        _screen->AimFrame().PlayShow();
    }
    _screen->SetSpectatorMode(HudQueries::IsSpectating(_contexts));

    const ServerEntity* actor = HudQueries::FindWatchedActor(_contexts, _playerId);
    if (actor) {
        UpdatePlayerStatistics(*actor, wasShown);
    }
    if (const ClientEntity* robot = HudQueries::FindRobotOf(_contexts, actor)) {
        UpdatePlayersInfo(*actor, *robot);
        VisualizeHits(*actor, *robot);
    } else {
        _screen->PlayersInfoComponent().ParkAllEntities();
        _screen->TargetPlayerInfoWidget().Hide();
    }
    UpdateAimFrame();
}

void CommonHudSystem::Open() {
    Camera& camera = _contexts.client().camera().Camera->Camera();
    _screen = _guiManager.CreateDialog<GuiControllerCommonHudScreen>(
        GuiMap::CommonBattleHud, BehindPanels, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = std::make_shared<GuiControllerCommonHudScreenInitParams>(camera, _resources)});
    _screen->AimFrame().Setup(_aimSettings);
    _screen->AimFrame().Show();
    _isShown = true;
}

void CommonHudSystem::Show() {
    // What the screen shows from now on, it shows as one made now would.
    _screen->ResetCounters();
    _screen->TargetPlayerInfoWidget().Renew();
    _screen->PlayersInfoComponent().RenewAllBars();
    _screen->HealingStationInfoComponent().RenewAllBars();
    _screen->SetShown(true);
    // The animator of a screen made anew first moves in the frame after it opens; the one that waited does the same.
    _screen->AimFrame().AnnounceShow();
    _aimFramePlaysNext = true;
    _isShown = true;
}

// Update calls this in each frame without a watched robot. The exchange lets the work through once
// per showing, and a screen not made yet is left alone.
void CommonHudSystem::Hide() {
    if (!_screen || !std::exchange(_isShown, false)) {
        return;
    }
    _aimFramePlaysNext = false;
    _screen->SetShown(false);
    _screen->TargetPlayerInfoWidget().Hide();
    _screen->AimFrame().Rest();
}

void CommonHudSystem::Close() {
    GuiHelper::CloseDialog(_screen);
    // Cleared so that the Update that reopens the screen counts as a first showing.
    _isShown = false;
}

// A missing component reads as 0, which covers the time before the first kill or death. With
// animateKills false, a total of 3 found on showing is set without animation.
void CommonHudSystem::UpdatePlayerStatistics(const ServerEntity& actor, bool animateKills) {
    _screen->SetKills(actor.hasKills() ? static_cast<int>(actor.kills().total) : 0, animateKills);
    _screen->SetDead(actor.hasDeaths() ? static_cast<int>(actor.deaths().total) : 0, true);
}

void CommonHudSystem::UpdatePlayersInfo(const ServerEntity& actor, const ClientEntity& robot) {
    _screen->TargetPlayerInfoWidget().Sync(_contexts, robot);
    _screen->PlayersInfoComponent().UpdateEntities(_contexts, robot, _marked, TeamOf(actor));
    _screen->HealingStationInfoComponent().UpdateEntities(_contexts, robot, _marked, TeamOf(actor));
}

void CommonHudSystem::VisualizeHits(const ServerEntity& actor, const ClientEntity& robot) {
    // Death is looked up on the server entity of the same identity. If that entity is gone or
    // dead, this frame's hits are passed over.
    const ServerEntity* twin = _contexts.server().FindEntity(robot.entityIdentity().value);
    if (!twin || twin->hasDead()) {
        return;
    }
    if (robot.hasFaction()) {
        _screen->RectScreenHitVisualizer().SetFaction(robot.faction().faction);
    }
    for (const ClientEntity& entity : _hits) {
        const HitComponent& hit = entity.hit();
        const ClientEntity* target = hit.targetId ? _contexts.client().FindEntity(*hit.targetId) : nullptr;
        // A hit counts when its target belongs to the watched actor, which need not be the robot
        // itself. The target also needs a view, since its centre is read below.
        if (!target || !target->hasVisibilityMember() || !target->hasOwnerId() ||
            target->ownerId().Value != actor.actor().ActorId) {
            continue;
        }
        if (const ClientEntity* attacker = FindAttacker(hit, actor)) {
            // Both visualizers get the attacker's identity as key, so hits from two children of
            // one attacker add up in one edge glow.
            const auto id = static_cast<int>(attacker->entityIdentity().value.Value());
            const Vector3 from = attacker->visibilityMember().view->Center();
            _screen->ComponentSelfHitVisualizer().ReceiveDamage(id, from, target->visibilityMember().view->Center());
            _screen->RectScreenHitVisualizer().VisualizeHit(id, hit.damage, from);
        }
    }
}

// Resolves a hit to an entity that has a view. A source without one is replaced by its parent, one
// step up and no further; if that has no view either, the result is null.
const ClientEntity* CommonHudSystem::FindAttacker(const HitComponent& hit, const ServerEntity& actor) const {
    const ClientEntity* source = _contexts.client().FindEntity(hit.sourceId);
    if (source && !source->hasVisibilityMember() && source->hasParent()) {
        source = _contexts.client().FindEntity(source->parent().Value);
    }
    if (!source || !source->hasVisibilityMember()) {
        return nullptr;
    }
    const ServerEntity* owner = source->hasOwnerId() ? _contexts.server().FindActor(source->ownerId().Value) : nullptr;
    // An owner on the same team gives null. An owner that cannot be found counts as an enemy, and
    // so does one without a team: its empty value does not equal the Team::None that replaces a
    // missing team of the watched actor.
    return owner && TeamOf(*owner) == TeamOf(actor).GetOrElse(Team::None) ? nullptr : source;
}

// Follows the local player's own entity, not the watched actor. Without that entity the frame
// keeps its last state.
void CommonHudSystem::UpdateAimFrame() {
    const ClientEntity* robot = CharacterUtils::GetLocalPlayerClientEntity(_contexts);
    if (!robot) {
        return;
    }
    using enum GuiControllerAimFrame::Mode;
    GuiControllerAimFrame& frame = _screen->AimFrame();
    frame.SetMode(robot->isManualTargetLock() ? Manual : Auto);
    // A manual lock whose rect is not there yet keeps the Manual mode but resets the rect, as Auto
    // does.
    if (robot->isManualTargetLock() && robot->hasAimScreenRect()) {
        frame.UpdateRect(robot->aimScreenRect().AimRect, _timeService.TimeSinceLastFrameSeconds());
    } else {
        frame.ResetRect(_timeService.TimeSinceLastFrameSeconds());
    }
}

} // namespace Qel::Lumo::Client
