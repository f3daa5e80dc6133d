#include "client/battle/combat_views/abilities/drop_item_guidelines.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/health_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/room.h"
#include "shared/simulation/twins.h"
#include "shared/simulation/view_components.h"
#include "shared/simulation/view_controller.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A robot of a bots' drop team that carries a drop item, in a real battle.
class DropItems : public RunningBattle {
protected:
    void Drop(const std::string& dropTeam, int slot, const std::function<std::string(std::string)>& table = {},
              const std::string& tableFile = {}) {
        if (table) {
            Edit(tableFile, table);
        }
        Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = dropTeam});
        StartBattle();
        robot = Spawn(slot);
        ability = CharacterAbilityIndexCompanion::GetAbility(*robot, Ecs().client(), 1);
    }

    ServerContext& Server() { return HostedRoom().World().server(); }
    ServerEntity& InRoom(const Ref<ClientEntity>& entity) {
        return *Ref<ServerEntity>(Server().FindEntity(entity->entityIdentity().value));
    }

    /// Presses the ability as if the guide had been released over `point`.
    void DropAt(Vector3 point, Vector3 direction = Vector3::Forward) {
        if (robot->hasAbilityGuideline()) {
            robot->RemoveAbilityGuideline();
        }
        ability->ReplaceDropItemSpawnPosition({point, direction});
        Devices().FeedKey(KeyCode::Space, true);
        RunFor(FrameSeconds);
        Devices().FeedKey(KeyCode::Space, false);
        RunFor(FrameSeconds);
    }

    std::vector<ServerEntity*> ItemsInRoom(const AbilityId& kind) {
        std::vector<ServerEntity*> items;
        for (ServerEntity& item : Server().GetGroup(ServerMatcher::DropItem)) {
            if (item.hasRelatedToAbility() && item.relatedToAbility().abilityId == kind &&
                (!item.hasDestroy() || item.destroy().delay > 0)) {
                items.push_back(&item);
            }
        }
        return items;
    }

    /// A point on the ground this far ahead of the robot.
    Vector3 Ahead(float metres) {
        const Vector3 forward = Normalized(robot->view().Controller->Transform().Forward().WithY(0));
        return robot->position().value + forward * metres;
    }

    Ref<ClientEntity> robot;
    Ref<ClientEntity> ability;
};

TEST_F(DropItems, ATurretComesAfterItsDelayAtTheSentPointFiresAndGoesAtItsLifeTime) {
    Drop(
        "vezavid_assault", 4,
        [](auto) {
            return R"(id: turretguy_turret
tags: [Turret]
rows: [{level: 1, cd_seconds: 30, weapons: Vezavid_Chaingun, hit_points: 9000, spawn_delay: 1, asset_name: Turret,
        life_time: 8, forward_distance: 22, min_forward_distance: 4}]
---
{id: turretguy_turret_perks, rows: [{branch: 1, level: 1}]})";
        },
        "Tables/Abilities/turretguy_turret.yaml");
    // Beside an enemy, who is held still.
    ServerEntity* enemy = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (ServerEntity& other : Server().GetGroup(ServerMatcher::Character)) {
            if (other.team().value != InRoom(robot).team().value && !other.hasDead()) {
                enemy = &other;
            }
        }
        return enemy != nullptr;
    }));
    InRoom(robot).isImmortal(true);
    const Vector3 point = enemy->position().value + Vector3(14, 0, 0);
    DropAt(point);
    RunFor(0.5F);
    EXPECT_TRUE(ItemsInRoom(Abilities::DropItemTurret).empty()) << "its delay has not passed";
    DropAt(Ahead(12));
    RunFor(0.8F);
    const auto turrets = ItemsInRoom(Abilities::DropItemTurret);
    ASSERT_EQ(turrets.size(), 1U) << "the second press came during the cooldown";
    ServerEntity& turret = *turrets.front();
    EXPECT_LT(Distance(turret.position().value, point), 0.1F);
    EXPECT_EQ(turret.health().value, 9000U);
    EXPECT_EQ(turret.aiBrain().ownerId, Actor()->actor().ActorId);

    const auto weaponOf = [&] {
        for (const ServerEntity& weapon : Server().GetEntitiesWithParent(turret.entityIdentity().value)) {
            if (weapon.hasWeapon()) {
                return weapon.entityIdentity().value;
            }
        }
        return RukEntityId();
    };
    ASSERT_TRUE(RunUntil([&] { return weaponOf() != RukEntityId(); }, 2));
    const ClientEntity* view = FindTwin(turret, Ecs());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(RunUntil([&] { return view->hasView(); }, 2));
    const std::uint32_t health = enemy->health().value;
    EXPECT_TRUE(RunUntil([&] { return enemy->hasDead() || enemy->health().value < health; }, 5)) << "the turret fires";

    EXPECT_TRUE(RunUntil([&] { return ItemsInRoom(Abilities::DropItemTurret).empty(); }, 8));
}

} // namespace
} // namespace Qel::Lumo::Client
