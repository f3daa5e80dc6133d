#pragma once

#include <vector>

#include "shared/physics/move_behaviour_parts.h"

namespace Qel::Lumo::Shared {

/// Moves a robot where the stick points, relative to where it looks, while its body turns towards the aim.
class StrafeMoveControllerBase : public GroundMoveBehaviour {
public:
    StrafeMoveControllerBase() : GroundMoveBehaviour({}, 180) {}

    void Describe(Fields& fields) override;

private:
    void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) final;
};

/// A walker, which changes direction at once.
class CharacterWithStrafeMoveController final : public StrafeMoveControllerBase {};

/// The factors on a hover's limits during a flight that began at most `maxHeight` metres above the ground.
struct FreeFallMod {
    float maxHeight = 0;
    float forwardMaxSpeedMod = 1;
    float reverseMaxSpeedMod = 1;
    float sideMaxSpeedMod = 1;

    void Describe(Fields& fields);
};

/// A hover, which drifts into a new direction, sheds speed gradually and also steers in the air.
class CharacterHoverWithStrafeMoveController final : public StrafeMoveControllerBase, public IHoverMovement {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

    void SetMaxSpeed() override { _freeFallIndex = _freeFallMods.size() - 1; }
    bool IsMaxFreeFall() const override { return _freeFallIndex + 1 == _freeFallMods.size(); }

private:
    LimitFactors CurrentFactors() const override;
    Redirection Redirect(const ClientEntity& entity, const Redirection& wanted, float deltaTime) const override;
    std::size_t MeasureHeightBand() const;

    float _changeDirectionSpeed = 0.1F;     ///< share of the speed cap per second
    float _deceleration = 20;               ///< at which the speed cap falls
    std::vector<FreeFallMod> _freeFallMods; ///< by increasing height; the first also holds on the ground

    std::size_t _freeFallIndex = 0;
    bool _lastIsOnGroundState = true;
};

} // namespace Qel::Lumo::Shared
