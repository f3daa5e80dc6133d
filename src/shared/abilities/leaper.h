#pragma once

#include "meta_model/items/abilities/movement_abilities.h"
#include "platform/physics/physics_world.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"
#include "shared/motion/move_behaviour.h"
#include "shared/views/view_variants.h"

namespace Qel::Lumo::Shared {

// The leaper aims for a moment, leaps along a parabola to its target, and ends the leap when it touches an enemy or a
// wall, or lands. Its client flies the robot and reports the hits of the two sub-abilities, which the server scores by
// its own numbers: the touch hurts each victim once, and the end of the leap hurts what is near.

class IAreaDamageService;
struct LeaperAbilityComponent;
struct ServerGamePipeline;
struct ClientGameBuilder;

namespace LeaperConstants {

inline constexpr std::uint32_t CollisionDamageSubAbility = 1;
inline constexpr std::uint32_t AoeDamageSubAbility = 2;

} // namespace LeaperConstants

namespace LeaperAbilitySharedLogic {

/// The launch of a leap from where the robot stands to `jumpDestinationPosition`. False when no parabola reaches it.
bool CalcJumpParams(const LeaperAbilityComponent& ability, const ClientEntity& character,
                    Vector3 jumpDestinationPosition, Vector3& jumpVelocity, float& jumpGravity);

} // namespace LeaperAbilitySharedLogic

class LeaperAbilityBehavior final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static LeaperAbilityBehavior& Instance();

    /// Only from the ground, and not during a leap.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    void EmbedToCharacter(const Model::LumoGameConfig& gameConfig, Contexts& contexts, ClientEntity& character,
                          ClientEntity& ability) const override;
    /// Every client calls it; only the one that moves the robot sees the aim through.
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

/// Holds the robot and turns it to its target, then launches it.
class LeaperAimingMoveBehaviour final : public IPhysicsMoveBehaviour {
public:
    explicit LeaperAimingMoveBehaviour(ClientEntity* ability);

    PhysicsImmunityKind Immunity() const override { return PhysicsImmunityKind::Speed; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

private:
    Vector3 TargetPoint(Contexts& contexts, const ClientEntity& character);

    Ref<ClientEntity> _ability;
    std::vector<CastHit> _hits;
};

/// Carries the robot along its parabola and counts how far it has come.
class LeaperJumpMoveBehaviour final : public IPhysicsMoveBehaviour {
public:
    explicit LeaperJumpMoveBehaviour(ClientEntity* ability);

    PhysicsImmunityKind Immunity() const override { return PhysicsImmunityKind::Speed; }
    bool SnapToGround() const override { return false; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

private:
    Ref<ClientEntity> _ability;
};

class LeaperJumpAbilityFactory final : public AbilityFactoryBase<Model::LeaperJump> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return LeaperAbilityBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A leap on a robot's template, with its shape and its damage. A configured one takes its numbers from its table.
class LeaperAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float delayBeforeJump = 0;
    float turnSpeedBeforeJump = 0;
    bool disableAimToTarget = false;
    float blockInputTimeAfterJump = 1;
    float minJumpHeight = 1;
    float maxJumpHeight = 1;
    float jumpDistance = 35;
    float minJumpDistance = 5;
    float jumpLateralSpeed = 50;
    std::uint32_t collisionDamage = 0;
    float collisionRadius = 0;
    std::uint32_t aoeDamage = 0;
    float aoeRadius = 0;
    bool aoeIgnoreObstacles = false;
    Ref<SceneObject> collisionCenterPivot;
    ViewVariantSettings aoeVfxView;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return LeaperAbilityBehavior::Instance(); }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;
};

namespace ServerLeaperAbilityGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace ClientLeaperAbilityGameModule {

void Init(Contexts& contexts, IAreaDamageService& areaDamage, ClientGameBuilder& gameBuilder);

}

} // namespace Qel::Lumo::Shared
