/*
 * Registers the types of the battle HUD with the content table that the caller passes in, so that
 * they can be found by name. Each type added directly here goes under a string equal to its class
 * name. The strings are plain literals, so renaming a class leaves its key as it was until the
 * literal is changed too. The function keeps no state of its own and only writes to the table.
 */
#include "client/battle/hud/hud_content.h"

#include "client/battle/hud/bars/boss_health_hud.h"
#include "client/battle/hud/bars/depth_fade.h"
#include "client/battle/hud/bars/marker_shelters.h"
#include "client/battle/hud/common/hit_directions.h"
#include "client/battle/hud/controls/shooting_joystick.h"
#include "client/battle/hud/messages/game_messages_screen.h"
#include "client/battle/hud/score/match_info_panels.h"
#include "client/battle/hud/tutorial/tutorial_actions.h"
#include "client/battle/hud/weapons/ability_joystick.h"
#include "client/battle/hud/weapons/ability_ui_processors.h"
#include "client/battle/hud/window/battle_hud_window.h"
#include "client/battle/hud/window/hud_widgets.h"
#include "client/battle/hud/window/visibility_markers.h"
#include "client/scene/outline_target_system.h"

namespace Qel::Lumo::Client {

// A new type needs its header included above as well as a line here, since the template argument
// must name a declared type. Keep the class and the string of a line in step: the compiler does
// not compare them.
void AddHudContent(ContentTypes& types) {
    // The tutorial's types come from their own function but go into the same table.
    AddTutorialActions(types);
    types.Add<AbilityJoystick>("AbilityJoystick");
    types.Add<BattleHudWindow>("BattleHudWindow");
    types.Add<BeaconHudItem>("BeaconHudItem");
    types.Add<BeaconsTopHudViewAsDataProvider>("BeaconsTopHudViewAsDataProvider");
    types.Add<CrosshairView>("CrosshairView");
    types.Add<GuiViewComponentBossHpBarBackground>("GuiViewComponentBossHpBarBackground");
    types.Add<GuiViewComponentAbilityJoystick>("GuiViewComponentAbilityJoystick");
    types.Add<GuiViewComponentDepthFade>("GuiViewComponentDepthFade");
    types.Add<GuiViewControllerMessageScreenRootOffset>("GuiViewControllerMessageScreenRootOffset");
    types.Add<MarkerShelter>("MarkerShelter");
    types.Add<MultiChargeAbilityUIDescription>("MultiChargeAbilityUIDescription");
    types.Add<RectScreenHitVisualizerConfig>("RectScreenHitVisualizerConfig");
    types.Add<ScreenZoneEngine>("ScreenZoneEngine");
    types.Add<SelectCharacterClickHandler>("SelectCharacterClickHandler");
    types.Add<ShootingJoystick>("ShootingJoystick");
    types.Add<SwitchableAbilityUIDescription>("SwitchableAbilityUIDescription");
    types.Add<TargetSelectorSettings>("TargetSelectorSettings");
    types.Add<TimeLastingAbilityUIDescription>("TimeLastingAbilityUIDescription");
    types.Add<VisibilityMarkerManager>("VisibilityMarkerManager");
    types.Add<VisibilityMarkerUI>("VisibilityMarkerUI");
    types.Add<WeaponInfoView>("WeaponInfoView");
}

} // namespace Qel::Lumo::Client
