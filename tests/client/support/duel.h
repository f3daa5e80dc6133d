#pragma once

#include "client/support/running_battle.h"
#include "meta_model/items/perk_levels.h"

namespace Qel::Lumo::Client {

/// A real battle in which the bots stay off the field. The player stands on an open road, and looks along +z.
class Duel : public RunningBattle {
protected:
    static constexpr Vector3 Stand{0, 0, -78};

    /// `weapons` are the cells of a drop team's row, such as "Weapon1: Hermits_ARMG". The robot has reached `perks`
    /// (branch from 0, to level), as a player's own would.
    void Drop(const std::string& character, const std::string& weapons, const Model::PerkLevels& perks = {});
    /// An unarmed robot that stands still, as the room has it.
    ServerEntity& AddDummy(Vector3 offset, bool isAlly = false);
    static void Place(ClientEntity& robot, Vector3 position);
    SceneObject& AddWall(Vector3 offset, Vector3 size);

    void HoldTrigger(bool isHeld = true) { Devices().FeedButton(MouseButton::Left, isHeld); }
    ClientEntity& FirstWeapon();
    /// Of one hit, by the weapon's table.
    static std::uint32_t DamageOf(std::string_view weaponId);
    static std::uint32_t Loss(const ServerEntity& robot);
    /// The view of a live effect from "Effects/Weapons/", or null.
    SceneObject* FindEffect(const std::string& name);
    int Count(const Matcher<ClientEntity>& matcher) { return Ecs().client().GetGroup(matcher).Count(); }

    /// How often each sound event was posted since the drop.
    std::map<std::string, int> heard;

private:
    Subscription _listening;
};

} // namespace Qel::Lumo::Client
