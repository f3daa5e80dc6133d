/*
 * Fades two groups of renderers against each other through the cutoff threshold of their
 * materials. At start each side swaps its pieces' shared materials for private copies, and from
 * then on every new blend value is written to those copies. On destruction the original materials
 * go back to the pieces.
 */
#include "client/battle/combat_views/abilities/turret_ability_preview.h"

#include <algorithm>

#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.VFX.AbilitiesPreview.TurretAbilityPreview");

constexpr std::string_view BlendProperty = "HoloToTurretPos";

} // namespace

void TurretAbilityPreview::Describe(Fields& fields) {
    fields.Required("HoloRenderer", HoloRenderer);
    fields.Required("TurretRenderer", TurretRenderer);
    fields("HoloToTurretPos", HoloToTurretPos);
}

std::optional<Vector4> TurretAbilityPreview::AnimatedValue(std::string_view property) const {
    return property == BlendProperty ? std::optional(Vector4{HoloToTurretPos}) : std::nullopt;
}

void TurretAbilityPreview::SetAnimatedValue(std::string_view, Vector4 value) {
    HoloToTurretPos = value.x;
    UpdateMaterials();
}

void TurretAbilityPreview::OnStart() {
    _holo.Take(*HoloRenderer);
    _turret.Take(*TurretRenderer);
    UpdateMaterials();
}

// A value that arrives before `OnStart` has made the copies is only stored, and `OnStart` applies
// it. The thresholds always sum to 1: at 0.25 the hologram gets 0.25 and the turret 0.75.
void TurretAbilityPreview::UpdateMaterials() const {
    if (!_holo.copies.empty() && !_turret.copies.empty()) {
        _holo.SetThreshold(HoloToTurretPos);
        _turret.SetThreshold(1 - HoloToTurretPos);
    }
}

void TurretAbilityPreview::OnDestroyed() {
    try {
        _holo.GiveBack();
        _turret.GiveBack();
    } catch (const std::exception& error) {
        Log.Error("The turret preview's pieces keep its materials: {0}", error.what());
    }
}

void TurretAbilityPreview::Side::Take(const Renderable& renderer) {
    std::vector<std::pair<const Material*, std::shared_ptr<Material>>> made; // each material's copy
    for (Renderable* piece : renderer.Object().FindAllInChildren<Renderable>(Inactive::Include)) {
        std::shared_ptr<Material> shared = piece->SharedMaterial();
        // Pieces that shared a material go on sharing its copy. Comparing addresses is enough,
        // since `kept` holds every original seen so far and none can be freed during the loop.
        auto copy = std::ranges::find(made, shared.get(), &decltype(made)::value_type::first);
        if (copy == made.end()) {
            copies.push_back(std::make_shared<Material>(*shared));
            copy = made.insert(made.end(), {shared.get(), copies.back()});
        }
        piece->SetSharedMaterial(copy->second);
        kept.emplace_back(*piece, std::move(shared));
    }
}

void TurretAbilityPreview::Side::SetThreshold(float threshold) const {
    for (const std::shared_ptr<Material>& copy : copies) {
        copy->SetFloat(ThresholdPropertyID, threshold);
    }
}

void TurretAbilityPreview::Side::GiveBack() {
    for (auto& [piece, material] : kept) {
        // A piece may have been destroyed before the preview, so its reference is tested first.
        if (piece) {
            piece->SetSharedMaterial(std::move(material));
        }
    }
    kept.clear();
    copies.clear();
}

} // namespace Qel::Lumo::Client
