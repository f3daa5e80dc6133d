/*
 * Ties parts of a robot's view to its entity: embedding sets a flag or adds a component, and
 * detaching takes it away again. Several of the components are built from the part itself, which
 * is how systems working on the entity reach its pivots and settings. The team mark differs in
 * that it changes the scene instead: it switches marked objects and swaps the material of the
 * lights, which it remembers so that detaching can restore them.
 */
#include "client/battle/movement_views/marker_parts.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/motion/character_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

const std::string NeutralLight = "Team/Neutral";

}

void HpBarControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.isHudCommonHpBar(true);
}

void HpBarControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.isHudCommonHpBar(false);
}

void HpBarWithShieldControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.isHudHpWithShieldBar(true);
}

void HpBarWithShieldControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.isHudHpWithShieldBar(false);
}

void ShieldHpBarControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.isHudShieldHpBar(true);
}

void ShieldHpBarControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.isHudShieldHpBar(false);
}

void FactionControllerPart::Describe(Fields& fields) {
    fields("faction", _faction);
}

void FactionControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddFaction({_faction});
}

void FactionControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveFaction();
}

void VisibilityMarkerViewControllerPart::Describe(Fields& fields) {
    fields.Required("pivot", _pivot);
    fields("visibilityMarkerType", _visibilityMarkerType);
}

void VisibilityMarkerViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddVisibilityMarker({*this, _visibilityMarkerType});
}

void VisibilityMarkerViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<VisibilityMarkerComponent>(entity);
}

void VisibilityMemberViewControllerPart::Describe(Fields& fields) {
    fields("pivots", _pivots);
    fields("center", _center);
}

// Describe does not require the pivots, so a view without them is stopped here, while it loads and
// its name can be reported, and not later when something asks for a pivot.
void VisibilityMemberViewControllerPart::OnLoaded() {
    if (_pivots.empty()) {
        throw LumoException(
            Format("{0}.{1} visiblePivots can't be empty", Object().Name(), "VisibilityMemberViewControllerPart"));
    }
}

// One part serves as both the visibility member and the aim point provider, so the two components
// have to come and go together.
void VisibilityMemberViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddVisibilityMember({*this});
    entity.AddAimPointProvider({*this});
}

void VisibilityMemberViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveVisibilityMember();
    entity.RemoveAimPointProvider();
}

Vector3 VisibilityMemberViewControllerPart::Center() const {
    // Without a center of its own, the robot is measured from the object that carries this part.
    return (_center ? *_center : Object()).Position();
}

void VisibilityTrackerViewControllerPart::Describe(Fields& fields) {
    fields.Required("trackPivot", _trackPivot);
}

void VisibilityTrackerViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddVisibilityTrackerView({*this});
}

void VisibilityTrackerViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveVisibilityTrackerView();
}

void AimBoundingBoxViewControllerPart::Describe(Fields& fields) {
    fields.Required("targetBoundingBox", _targetBoundingBox);
}

void AimBoundingBoxViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddAimBoundingBox({*this});
}

void AimBoundingBoxViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveAimBoundingBox();
}

void CameraViewControllerPart::Describe(Fields& fields) {
    fields.Required("cameraPivot", _cameraPivot);
    fields.Required("watchCameraSettings", _watchCameraSettings);
}

void CameraViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddCameraTarget({*this});
}

void CameraViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveCameraTarget();
}

// Chooses the side once, when the view is embedded; a later change of team shows only after
// detaching and embedding again. The local player's own robot counts as an ally without a look at
// its team.
void TeamMarkControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    const bool isAlly =
        CharacterUtils::IsLocalCharacter(contexts, entity) || EcsTeamExtensions::IsUnionToLocalPlayer(entity, contexts);
    for (SceneObject* object : Object().Subtree()) {
        if (const bool marksAlly = object->Tag() == "AllyMark"; marksAlly || object->Tag() == "EnemyMark") {
            // For an ally, an AllyMark compares true with true and is shown, while an EnemyMark
            // compares false with true and is hidden; for an enemy it is the other way round.
            // Objects with other tags stay as they are.
            object->SetActive(marksAlly == isAlly);
        }
    }
    // Lights are recognised by the neutral material they wear, so they must be gathered before
    // Relight replaces it. Renderables with another material are left alone.
    const auto neutral = World().Get<Graphics>().FindMaterial(NeutralLight);
    for (Renderable* renderable : Object().FindAllInChildren<Renderable>()) {
        if (renderable->SharedMaterial() == neutral) {
            _lights.emplace_back(renderable);
        }
    }
    Relight(isAlly ? "Team/Ally" : "Team/Enemy");
}

void TeamMarkControllerPart::DetachFromEntity(ClientEntity&) {
    // Back to neutral first, while the list still names the lights: the next embedding finds them
    // by that material. Clearing the list afterwards keeps them from being entered twice.
    Relight(NeutralLight);
    _lights.clear();
}

void TeamMarkControllerPart::Relight(const std::string& material) const {
    for (const Ref<Renderable>& light : _lights) {
        light->SetSharedMaterial(World().Get<Graphics>().FindMaterial(material));
    }
}

} // namespace Qel::Lumo::Client
