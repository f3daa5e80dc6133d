#pragma once

#include "client/support/duel.h"
#include "shared/combat/damage_types.h"

namespace Qel::Lumo::Client {

/// A duel of one robot and its ability in slot 1, with the room's view of things at hand.
class AbilityDuel : public Duel {
protected:
    void DropWithAbility(const std::string& character, const std::string& weapons);

    ServerContext& Room();
    ServerEntity& InRoom(const ClientEntity& entity);
    /// Presses the ability key for a few frames.
    void Tap();
    /// Deals damage in the room from the robot's first weapon, as a reported hit would; returns what was taken.
    std::uint32_t Hit(const ServerEntity& victim, std::uint32_t damage, DamageKind kind = DamageKind::Kinetic,
                      bool isEffect = false);

    Ref<ClientEntity> ability;
};

} // namespace Qel::Lumo::Client
