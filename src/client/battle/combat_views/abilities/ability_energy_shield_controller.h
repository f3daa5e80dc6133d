#pragma once

#include "client/battle/combat_views/abilities/energy_shield_controller.h"
#include "platform/physics/colliders.h"
#include "shared/damage/hit_visuals.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// The view of a robot's energy shield. It stays in the scene while it is off; only its look and its collider change.
class AbilityEnergyShieldController final : public ViewControllerBase,
                                            public IViewControllerPart,
                                            public IHitVisualizer {
public:
    void Describe(Fields& fields) override;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    bool IsActive() const override { return _isActive; }
    void SetActive(bool state) override;

    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    HitVisualizerKind Visualize(const HitViewData& hit) override;

private:
    bool IsBroken() const;

    int _emitCount = 1;
    Ref<ParticleSystem> _hitParticle;
    Ref<EnergyShieldController> _shieldViewController;
    Ref<Collider> _shieldCollision;
    bool _absorbsProjectile = true;

    bool _isActive = false;
};

} // namespace Qel::Lumo::Client
