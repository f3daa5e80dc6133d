#pragma once

#include "client/battle/combat_views/abilities/ability_view_part.h"
#include "platform/animation/animator.h"

namespace Qel::Lumo::Client {

/// Braces a Hank robot while its ability runs: the animator's run blends in, its particles play, and it is heard.
class HankAnimationControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    Ref<Animator> _animator;
    float _speed = 1; ///< of the run's blend, a second
    std::vector<Ref<SceneObject>> _particleSystems;

    ParticleGroup _particles;
    Ref<ServerEntity> _ability;
    bool _initialized = false;
    float _run = 0;
    bool _wasActive = false;
};

} // namespace Qel::Lumo::Client
