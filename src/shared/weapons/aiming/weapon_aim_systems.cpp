/*
 * Keeps weapon views turned towards their aim points and supplies mount devices with aim settings.
 * On each Execute the first system takes the weapons that have a view, finds the view controller
 * and the owning entity, and asks WeaponUtils for an aim point, which it passes on with the frame
 * time. The second system runs only when a mount device component is added, and hands its
 * controller the same kind of settings.
 */
#include "shared/weapons/aiming/weapon_aim_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/services/time_service.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.WeaponAimSystem");

}

WeaponAimSystem::WeaponAimSystem(Contexts& contexts, const ITimeService& time, const IAimSettings& aimSettings)
    : _client(contexts.client()), _time(time), _aimSettings(aimSettings),
      _weapons(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::Weapon, ClientMatcher::View))) {}

void WeaponAimSystem::Execute() {
    for (const ClientEntity& weapon : _weapons) {
        IWeaponViewController* view = ViewControllerCompanion::FindViewAs<IWeaponViewController>(weapon);
        if (view == nullptr) {
            Log.Warn("Weapon view controller not found {0}", LogUtils::DumpSignificantEntity(weapon, _client));
            continue;
        }
        // The parent and the balance are read without a check, so a weapon in this group is
        // expected to carry both.
        const ClientEntity* owner = _client.FindEntity(weapon.parent().Value);
        if (owner == nullptr) {
            Log.Warn("Weapon owner not found {0}", LogUtils::DumpSignificantEntity(weapon, _client));
            // With its owner gone the weapon has no aim point, so the view must not keep the focus
            // from an earlier frame.
            view->RemoveTargetFocus();
        } else if (const auto aim = WeaponUtils::TryGetWeaponAimPoint(
                       _client, weapon, *owner, weapon.weaponBalance().lockRotation, &_aimSettings)) {
            view->UpdateTargetFocus(aim->position, _time.TimeSinceLastFrameSeconds());
        } else {
            view->RemoveTargetFocus();
        }
    }
}

WeaponMountDeviceInitSystem::WeaponMountDeviceInitSystem(Contexts& contexts, const IAimSettings& aimSettings)
    : ReactiveSystem(contexts.client(), ClientMatcher::WeaponMountDevice.Added()), _aimSettings(aimSettings) {}

// The component may be gone again, or hold no controller, by the time the batch is handled. React
// dereferences the controller unchecked and relies on this test.
bool WeaponMountDeviceInitSystem::Filter(const ClientEntity& entity) const {
    return entity.hasWeaponMountDevice() && entity.weaponMountDevice().mountDeviceViewController;
}

void WeaponMountDeviceInitSystem::React(EntityBatch<ClientEntity> entities) {
    for (const ClientEntity& entity : entities) {
        entity.weaponMountDevice().mountDeviceViewController->SetAimSettings(_aimSettings);
    }
}

} // namespace Qel::Lumo::Shared
