#pragma once

#include "base/enum_names.h"
#include "meta_model/items/abilities/movement_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

// The client that moves a robot starts its leap when the server confirms the press, and reports the landing. The server
// only keeps the charges, and the factor on damage in between.

struct ServerGamePipeline;

/// Which way a leap goes. `Stick` is the move input as seen along the robot's sight; `Zero` is straight up.
enum class JumpDirection { Velocity, Body, Tower, Stick, Zero };
QEL_ENUM_NAMES(JumpDirection, Velocity, Body, Tower, Stick, Zero);

/// A classic jump follows its arc; a hover jump rises on the spot and glides down.
enum class JumpAbilityTypes { ClassicJump, HoverJump };

class JumpAbilityBehavior final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static JumpAbilityBehavior& Instance();

    /// A leap from the ground allows one more in the air.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

class JumpAbilityFactory final : public AbilityFactoryBase<Model::Jump> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return JumpAbilityBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A jump's icon and button. Its numbers always come from its table.
class JumpAbilityEngineDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return JumpAbilityBehavior::Instance(); }
};

namespace ServerJumpAbilityGameModule {

void Init(Contexts& contexts, ServerGamePipeline& pipeline);

}

/// Whether a leap is what moves the robot, on any client.
bool IsLeaping(const ClientEntity& character);

} // namespace Qel::Lumo::Shared
