/*
 * Damage zones are exercised in a running room: clients vote on which robots stand in which zone,
 * and the server turns accepted sightings into damage over time. ZoneBattle describes a zone for
 * each weapon, and its Start must run before the guns, the target or the players are used. Voters
 * and See then fabricate the sightings, and LossOver runs the room and measures the effect. The
 * remaining tests cover relaying spawn requests, the naming of groups, and the bookkeeping and
 * reading of sightings.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "ecs_world/client_context.h"
#include "ecs_world/component_type.h"
#include "ecs_world/meta_context.h"
#include "shared/damage/damage_zones.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/meta_components.h"
#include "shared/support/test_room.h"
#include "shared/weapons/weapon_components.h"
#include "shared/wire/mem_stream_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

/// Every weapon leaves a zone of one group for its whole team, which deals 9 a second.
struct ZoneBattle {
    ZoneBattle() {
        // The ids are collected first so that no meta entity is created while the group is being
        // walked.
        std::vector<MetaId> weapons;
        for (const MetaEntity& meta : room.contexts.meta().GetGroup(MetaMatcher::WeaponMetaDefinitions)) {
            weapons.push_back(meta.metaId().value);
        }
        for (const MetaId weapon : weapons) {
            MetaEntity& zone = room.Describe();
            zone.AddMetaParentId({weapon});
            zone.AddMetaSourceLink({MetaSourceLink(MetaSourceType::Weapon, "Acid")});
            zone.AddDamageZoneDescription({9, DamageZoneGroupTypes::Team, false});
        }
    }

    // Ann and amy share team a and so share a zone group, while bob is the target on team b. The
    // pointers stay null until this has run.
    void Start() {
        room.StartBattle();
        ann.emplace(room.Join("ann", "a"));
        amy.emplace(room.Join("amy", "a"));
        bob.emplace(room.Join("bob", "b"));
        annGun = &WeaponOf(room.Spawn(*ann));
        amyGun = &WeaponOf(room.Spawn(*amy));
        target = &room.Spawn(*bob);
    }

    ServerEntity& WeaponOf(const ServerEntity& robot) {
        for (ServerEntity& part : room.server.GetEntitiesWithParent(robot.entityIdentity().value)) {
            // A robot may have several parts, so the first weapon that already has zone groups is
            // taken.
            if (part.hasWeapon() && part.hasDamageZoneGroupsMap()) {
                return part;
            }
        }
        throw std::runtime_error("The robot has no weapon with zones");
    }

    static ZoneInstanceId ZoneOf(const ServerEntity& weapon) {
        // An instance combines the weapon with its group, so two weapons of one team have
        // different instances even though their group is the same.
        return ZoneInstanceId::Group(weapon.entityIdentity().value, weapon.damageZoneGroupsMap().zones.at(0).second);
    }

    /// The clients whose uploads vote.
    std::vector<ClientEntity*> Voters(int count) {
        std::vector<ClientEntity*> voters;
        for (int i = 0; i < count; ++i) {
            // Each voter starts with an empty beholder and raises the number of votes a sighting
            // is measured against.
            ClientEntity& voter = room.contexts.client().CreateEntity();
            voter.AddZoneBeholder({});
            voters.push_back(&voter);
        }
        return voters;
    }

    static void See(ClientEntity& voter, const ServerEntity& weapon, const ServerEntity& robot) {
        DamageZoneBeholderCompanion::RegisterEntityInZone(voter.zoneBeholder(), ZoneOf(weapon),
                                                          robot.entityIdentity().value);
    }

    /// What the target loses over whole seconds.
    std::uint32_t LossOver(float seconds) {
        const std::uint32_t before = target->health().value;
        room.Run(seconds);
        return before - target->health().value;
    }

    TestRoom room{{.mode = Model::GameMode::TeamDeathMatch, .maxPlayers = 6}};
    std::optional<TestPlayer> ann, amy, bob;
    ServerEntity* annGun = nullptr;
    ServerEntity* amyGun = nullptr;
    ServerEntity* target = nullptr;
};

struct DamageZonesTest : testing::Test, ZoneBattle {};

TEST_F(DamageZonesTest, ZonesOfOneGroupShareTheirDamageBetweenTheWeaponsAndStopWhenTheTargetLeaves) {
    Start();
    ASSERT_EQ(ZoneOf(*annGun).GroupId(), ZoneOf(*amyGun).GroupId());
    const ServerEntity& group = *room.server.GetEntityWithDamageZoneGroup(ZoneOf(*annGun).GroupId());
    EXPECT_EQ(group.srvOverwriteDamage().value, 9U);

    ClientEntity& voter = *Voters(1).at(0);
    See(voter, *annGun, *target);
    See(voter, *amyGun, *target);
    // The group's 9 a second is split between two weapons in whole numbers, 4 each. That makes 8 a
    // second and 24 over three seconds, not 27.
    EXPECT_EQ(LossOver(3), 3 * (4 + 4));

    // An empty beholder withdraws both sightings. One step lets the room take this in before the
    // loss is measured.
    voter.ReplaceZoneBeholder({});
    room.Step();
    EXPECT_EQ(LossOver(3), 0U);
}

// Half of 2 voters is 1, so a single sighting is enough and the target loses 18 in two seconds.
// Half of 3 is 1.5, which rounds to 2, so the same single sighting does nothing.
TEST(DamageZoneVotingTest, ASightingCountsWhenHalfTheVotersRoundedToEvenReportIt) {
    for (const int voters : {2, 3}) {
        SCOPED_TRACE(voters);
        ZoneBattle test;
        test.Start();
        ZoneBattle::See(*test.Voters(voters).at(0), *test.annGun, *test.target);
        EXPECT_EQ(test.LossOver(2), voters == 2 ? 2 * 9U : 0U);
    }
}

TEST_F(DamageZonesTest, TheRoomRelaysZonesOnlyOfWeaponsThatTheSenderControls) {
    Start();
    const auto request = [](const ServerEntity& weapon) {
        return SpawnDamageZoneRequest{weapon.entityIdentity().value.Value(), 0, "acid", {1, 2, 3}};
    };
    // The message mixes ann's own gun with amy's. Only the foreign request is dropped, and the
    // rest is still relayed.
    room.Send(*ann, SpawnDamageZoneRPC{{request(*annGun), request(*amyGun)}});
    room.Run(TestRoom::FrameSeconds * 2);
    // Nothing has arrived after two frames. The third step delivers the relay to all three
    // players, the sender included.
    EXPECT_EQ(bob->peer->Last<SpawnDamageZoneRPC>(), nullptr);
    room.Step();
    for (const TestPlayer* player : {&*ann, &*amy, &*bob}) {
        const auto* relayed = player->peer->Last<SpawnDamageZoneRPC>();
        ASSERT_NE(relayed, nullptr);
        ASSERT_EQ(relayed->SpawnRequests.size(), 1U);
        EXPECT_EQ(relayed->SpawnRequests[0].ZoneParentId, annGun->entityIdentity().value.Value());
    }
}

TEST(DamageGroupIdManagerTest, KeysIgnoreCaseAndNoneAlwaysMakesANewGroup) {
    DamageGroupIdManager groups;
    bool isNew = false;
    const DamageZoneGroupId first = groups.GetCharacterDamageGroupId(RukEntityId(5), "acid", isNew);
    EXPECT_TRUE(isNew);
    // A full key spelled by hand finds the group made through the character method, whatever its
    // letter case. The flag is written on each call, so it turns false here.
    EXPECT_EQ(groups.GetDamageZoneGroupId("p5-aACID", isNew), first);
    EXPECT_FALSE(isNew);
    // The same entity and name with a slot form a different key, and so a different group.
    EXPECT_NE(groups.GetSlotDamageGroupId(RukEntityId(5), "acid", 1, isNew), first);
    EXPECT_EQ(groups.GetTeamDamageGroupId(Team::A, "acid", isNew),
              groups.GetDamageZoneGroupId("TTeam(A)-Aacid", isNew));
    EXPECT_EQ(groups.NewUniqueDamageGroupId().Value + 1, groups.NewUniqueDamageGroupId().Value);
}

TEST(ZoneBeholderTest, ASightingCountsOnceAndANegativeOrOversizedCountIsRefused) {
    ZoneBeholderComponent beholder;
    const ZoneInstanceId zone = ZoneInstanceId::Group(RukEntityId(3), {4});
    DamageZoneBeholderCompanion::RegisterEntityInZone(beholder, zone, RukEntityId(8));
    DamageZoneBeholderCompanion::RegisterEntityInZone(beholder, zone, RukEntityId(8));
    EXPECT_EQ(beholder.zonePopulation.at(zone), 1);
    // Entity 9 was never registered, so removing it must not lower the count held by entity 8.
    DamageZoneBeholderCompanion::RemoveEntityInZone(beholder, zone, RukEntityId(9));
    DamageZoneBeholderCompanion::RemoveEntityInZone(beholder, zone, RukEntityId(8));
    // The zone keeps its entry with a count of 0 but leaves the set of populated zones.
    EXPECT_EQ(beholder.zonePopulation.at(zone), 0);
    EXPECT_TRUE(beholder.populatedZones.empty());

    const ComponentType& type = ComponentType::Of<ZoneBeholderComponent>();
    // The stream holds data for one entry only. Both a negative count and one larger than the
    // remaining data must end in an exception instead of a partly filled component.
    for (const std::int32_t count : {-1, 1000}) {
        SCOPED_TRACE(count);
        MemStreamSerializer stream;
        stream.WriteInt(count);
        stream.WriteBool(true);
        stream.WriteUInt(1);
        stream.WriteUInt(2);
        ZoneBeholderComponent read;
        EXPECT_THROW(type.ReadFrom(stream, &read), EndOfStreamException);
    }
}

} // namespace
} // namespace Qel::Lumo::Shared
