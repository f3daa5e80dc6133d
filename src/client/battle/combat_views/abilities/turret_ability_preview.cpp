#include "client/battle/combat_views/abilities/turret_ability_preview.h"

#include "platform/assets/asset_fields.h"
#include "platform/graphics/material.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::string_view BlendProperty = "holoToTurretPos";
constexpr const char* ThresholdProperty = "_Cutoff";

} // namespace

void TurretAbilityPreview::Describe(Fields& fields) {
    fields.Required("holoRenderer", _holoRenderer);
    fields.Required("turretRenderer", _turretRenderer);
    fields("holoToTurretPos", _holoToTurretPos);
}

std::optional<Vector4> TurretAbilityPreview::AnimatedValue(std::string_view property) const {
    return property == BlendProperty ? std::optional(Vector4{_holoToTurretPos}) : std::nullopt;
}

void TurretAbilityPreview::SetAnimatedValue(std::string_view, Vector4 value) {
    _holoToTurretPos = value.x;
    UpdateMaterials();
}

void TurretAbilityPreview::UpdateMaterials() const {
    _holoRenderer->OwnMaterial()->SetFloat(ThresholdProperty, _holoToTurretPos);
    _turretRenderer->OwnMaterial()->SetFloat(ThresholdProperty, 1 - _holoToTurretPos);
}

} // namespace Qel::Lumo::Client
