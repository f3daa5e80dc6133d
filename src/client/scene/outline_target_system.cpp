/*
 * Keeps the outline on whatever the local player's robot aims at. Each update finds the robot and
 * its target, and when the target changes it restores the layers of the old one's objects before
 * moving those of the new one. The list of moved objects holds what is needed to undo this. The
 * colour is one static value shared by all outlines, so it is set again in every update, as the
 * range can change while the target stays the same.
 */
#include "client/scene/outline_target_system.h"

#include "client/scene/hud_queries.h"
#include "client/scene/outline.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/renderable.h"
#include "platform/physics/colliders.h"
#include "shared/motion/character_utils.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {

void TargetSelectorSettings::SetInRangeState(bool state) const {
    OutlineRendererFeature::OutlineColor = state ? inRangeColor : outRangeColor;
}

void TargetSelectorSettings::SetHangarSelectedWeaponColor() const {
    OutlineRendererFeature::OutlineColor = hangarSelectedWeaponColor;
}

void TargetSelectorSettings::Describe(Fields& fields) {
    fields.Required("inRangeColor", inRangeColor);
    fields.Required("outRangeColor", outRangeColor);
    fields.Required("hangarSelectedWeaponColor", hangarSelectedWeaponColor);
}

OutlineTargetSystem::OutlineTargetSystem(Contexts& contexts, IResourceContextManager& resourceContextManager)
    : _contexts(contexts), _resourceContextManager(resourceContextManager),
      _settings(resourceContextManager.GetAsset<TargetSelectorSettings>(TargetSelectorSettings::Path,
                                                                        ResourcesContextsMap::CommonUi)) {
    _settings.Value().SetHangarSelectedWeaponColor();
}

void OutlineTargetSystem::TearDown() {
    // This puts the moved objects back and ends the updates, which read the settings, so the
    // settings are released only after it.
    HudSystem::TearDown();
    _resourceContextManager.ReleaseAssetHolder(std::exchange(_settings, {}));
}

void OutlineTargetSystem::Update() {
    const ClientEntity* robot =
        HudQueries::HasGameData(_contexts) ? CharacterUtils::GetLocalPlayerClientEntity(_contexts) : nullptr;
    ClientEntity* target =
        robot && robot->hasAimTarget() ? _contexts.client().FindEntity(robot->aimTarget().id) : nullptr;
    if (!target) {
        Close();
        return;
    }
    if (target != _target.Get()) {
        Close();
        Outline(*target);
    }
    _settings.Value().SetInRangeState(HudQueries::IsInRange(_contexts, *robot, *target));
}

void OutlineTargetSystem::Outline(ClientEntity& target) {
    const IViewController* view = ViewControllerCompanion::FindView(target);
    if (!view) {
        // The target is not remembered here, so the next update tries again until its view exists.
        return;
    }
    for (const Renderable* renderer : view->Transform().FindAllInChildren<Renderable>()) {
        SceneObject& object = renderer->Object();
        // Shots find a collider by its layer, so an object that has one must stay where it is.
        if (object.Layer() != OutlineRendererFeature::Layer && !object.Find<Collider>()) {
            // Objects already on the outline's layer are not recorded, so closing leaves them
            // there.
            _moved.push_back({object, object.Layer()});
            object.SetLayer(OutlineRendererFeature::Layer);
        }
    }
    _target = target;
}

void OutlineTargetSystem::Close() {
    for (const auto& [object, layer] : _moved) {
        // An object may have been destroyed since it was moved.
        if (object) {
            object->SetLayer(layer);
        }
    }
    _moved.clear();
    _target = {};
}

} // namespace Qel::Lumo::Client
