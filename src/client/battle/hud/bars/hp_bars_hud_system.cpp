/*
 * Creates the bar screen when a robot is first watched, then fills, hides or reveals it on each
 * update. `Update` decides on visibility, `ShowWatchedRobot` feeds the bars and the name, and the
 * effect icons are synced separately, for the player's own robot. `_isShown` mirrors the screen's
 * state, so that showing and hiding act only on a change.
 */
#include "client/battle/hud/bars/hp_bars_hud_system.h"

#include "client/battle/hud/bars/hp_bar_processors.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {

void GuiControllerHpBarsScreen::CustomInit() {
    // The bars register themselves in the view model, so they are built here and not with the
    // screen; `Bars()` must not be called earlier.
    _bars.emplace(ViewModel(), GetInitialParams<Params>()->Resources);
    _nickName = &ViewModel().Text("nickName");
    _isActiveNickName = &ViewModel().Bool("isActiveNickName");
    _isShown = &ViewModel().Bool("isShown", true);
}

void HpBarsHudSystem::Update() {
    if (!HudQueries::IsWatchingRobot(_contexts)) {
        Hide();
        return;
    }
    if (!_screen) {
        _screen = _guiManager.CreateDialog<GuiControllerHpBarsScreen>(
            GuiMap::HpBarsPanelScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
            {.controllerInitParams = std::make_shared<GuiControllerHpBarsScreen::Params>(_resources)});
    } else if (!_isShown) {
        // From now on the bars show what they are given as those of a screen made now would.
        _screen->Bars().Renew();
        // Comes after the renewal, while the screen is still hidden.
        _screen->SetShown(true);
    }
    _isShown = true;
    ShowWatchedRobot();
    // A spectator sees no effects.
    if (const ClientEntity* ownRobot = HudQueries::FindRobotOf(_contexts, _contexts.server().FindActor(_playerId))) {
        // Looked up from `_playerId`, not from the watched actor, which may be somebody else.
        _screen->Bars().StatusEffect.Sync(_contexts, ownRobot->entityIdentity().value);
    } else {
        _screen->Bars().StatusEffect.ClearAllEffects();
    }
}

void HpBarsHudSystem::ShowWatchedRobot() {
    const ServerEntity* actor = HudQueries::FindWatchedActor(_contexts, _playerId);
    const ClientEntity* robot = HudQueries::FindRobotOf(_contexts, actor);
    // A twin is looked up only for a found robot, so a twin also means that `robot` can be
    // dereferenced below.
    const ServerEntity* twin = robot ? _contexts.server().FindEntity(robot->entityIdentity().value) : nullptr;
    const bool isNamed = twin && HudQueries::IsSpectating(_contexts);
    _screen->ChangeActiveNickName(isNamed);
    if (isNamed) {
        _screen->ChangeNickName(GameUtils::GetName(*actor, _contexts));
    }
    // The subject has no observer, so its bars need no aiming at and show no deferred damage.
    twin ? HpBarProcessors::ShowAll(_screen->Bars(), {_contexts, *robot, *twin})
         : HpBarProcessors::HideAll(_screen->Bars());
}

void HpBarsHudSystem::Hide() {
    // The exchange makes repeated calls do nothing until the screen is shown again.
    if (_screen && std::exchange(_isShown, false)) {
        _screen->SetShown(false);
    }
}

void HpBarsHudSystem::Close() {
    GuiHelper::CloseDialog(_screen);
    _isShown = false;
}

} // namespace Qel::Lumo::Client
