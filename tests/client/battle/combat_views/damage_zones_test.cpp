/*
 * Fires shells and rockets at a standing target and checks the fields of tiles that they leave:
 * what they cost the target, how tiles fade where others lie over them, and how the pool hands
 * tiles out, takes them back and makes them ahead. SetUp drops the robot and stands the target
 * before it, and LeavePool fires until the client knows of a zone. Tests that look at a field find
 * its view from the zone's entity and read its tiles there, while the loss of health is read from
 * the room's target. The waits between steps let fields spread, fades end and damage fall due.
 */
#include <algorithm>
#include <iterator>

#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "client/support/duel.h"
#include "platform/graphics/material.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/renderable.h"
#include "platform/physics/colliders.h"
#include "shared/abilities/process_components.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::uint32_t AcidDamage = 250; // a second, by the mortar's table

struct DamageZones : Duel {
    /// Fires at the target until its first pool is down.
    ClientEntity& LeavePool() {
        HoldTrigger();
        // EXPECT, since ASSERT needs a function that returns void and this one returns a pool.
        // Shells still in the air may add pools afterwards, which is why the tests below count
        // them anew.
        EXPECT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > 0; }, 30));
        HoldTrigger(false);
        return *Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription).begin();
    }

    std::uint32_t LossOver(float seconds) {
        const std::uint32_t before = target->health().value;
        RunFor(seconds);
        // The numbers are unsigned, so the target must not gain health in this time, or the
        // difference would wrap to a huge one.
        return before - target->health().value;
    }

    /// The glow of a tile, from 0 when hidden to 1 when shown.
    static float AlphaOf(const DamageZoneElement& tile) {
        const Renderable* glow = tile.Object().FindDescendant("Pool")->Find<Renderable>();
        // A glow without an animated alpha reads as 0, which is to say hidden.
        return glow->AnimatedValue("alpha").value_or(Vector4{}).x;
    }

    /// Tiles that are fading.
    int FadingCount() {
        // The pool and the rim of a tile fade by a process each, so one fading tile adds two to
        // the count.
        const Symbol fade = Symbol::ValueOf("Process.DamageZoneElementFXEnableFloatMaterial");
        int count = 0;
        for (const ClientEntity& process : Ecs().client().GetGroup(ClientMatcher::Process)) {
            count += process.process().name == fade ? 1 : 0;
        }
        return count;
    }

    void SetUp() override {
        Drop("Spitfire", "Weapon1: Hermits_AcidMortar");
        target = AddDummy({0, 0, 28});
    }

    Ref<ServerEntity> target;
};

TEST_F(DamageZones, AShellLeavesAFieldOfTilesThatHurtsWhoeverStandsInItOnceASecondUntilHeLeaves) {
    ClientEntity& pool = LeavePool();
    // Time for the field to spread to its outer tiles before they are counted.
    RunFor(2.5F);
    auto* field = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(pool);
    ASSERT_NE(field, nullptr);
    // One tile in the centre, 6 round it and 12 round those.
    EXPECT_EQ(field->Elements().size(), 19U) << "a field of radius 4 on flat ground";
    for (const auto& tile : field->Elements()) {
        EXPECT_NEAR(tile->Position().y, 0, 0.1F) << "laid on the ground below the hit";
        // Tiles of a field touch, so each has neighbours, and the centre, with all six, is at full strength.
        EXPECT_GT(tile->Result(), 0);
        EXPECT_TRUE(tile->Object().FindDescendant("Fumes")->Find<ParticleSystem>()->EmissionEnabled());
    }
    EXPECT_EQ(field->Elements()[0]->Result(), 1);

    const std::uint32_t loss = LossOver(3);
    // Damage comes in whole portions of 250, so three seconds may cost 500 or 750 but not 600.
    EXPECT_EQ(loss % AcidDamage, 0U) << loss;
    // Two portions and not three, as one may fall just outside the measured time.
    EXPECT_GE(loss, 2 * AcidDamage);

    // The client's entity is moved, found by the identity of the room's target: 40 to the side,
    // far from any tile.
    Place(*Ecs().client().FindEntity(target->entityIdentity().value), Stand + Vector3{40, 0, 28});
    // Time for the move to reach the room and for a portion already due to fall, before the loss
    // is measured.
    RunFor(1);
    EXPECT_EQ(LossOver(3), 0U);
    RunFor(8);
    EXPECT_EQ(Count(ClientMatcher::DamageZoneDescription), 0) << "a pool lasts 8 seconds";
}

TEST_F(DamageZones, APoolThatEndsLeavesTheTargetInAnotherPoolOfTheSameWeaponReported) {
    LeavePool();
    RunFor(1);
    // Counted after a second, so that shells that were still flying when the trigger was let go
    // are included.
    const int first = Count(ClientMatcher::DamageZoneDescription);
    // Sets the two salvos apart in time, so that the first pools end while the later ones still
    // burn.
    RunFor(3);
    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > first; }, 10));
    HoldTrigger(false);
    RunFor(1);
    const int both = Count(ClientMatcher::DamageZoneDescription);
    // With 1 pool at first and 2 together, this waits for 1: the first have gone and the later
    // ones are left.
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) == both - first; }, 10));
    RunFor(0.5F);
    EXPECT_GE(LossOver(2), AcidDamage) << "the later pools still hold the target";
}

TEST_F(DamageZones, ATileFadesOutWhileAnotherTileLiesOverItAndBackInWhenItIsGoneAndIdleTilesRunNothing) {
    const ClientEntity& pool = LeavePool();
    RunFor(2.5F);
    const auto* field = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(pool);
    ASSERT_NE(field, nullptr);
    ASSERT_GE(field->Elements().size(), 2U);
    for (const auto& tile : field->Elements()) {
        EXPECT_EQ(AlphaOf(*tile), 1);
    }
    EXPECT_EQ(FadingCount(), 0) << "a tile that shows as it should has nothing to do";

    DamageZoneElement& under = *field->Elements()[0];
    DamageZoneElement& over = *field->Elements()[1];

    // The overlap is told to the tile by hand, so the test does not depend on where shells land.
    // The tile counts as hidden at once, while its alpha follows over the next frames.
    under.AddTrackerElement(over, true);
    EXPECT_FALSE(under.IsShown());
    RunFor(0.2F);
    EXPECT_EQ(FadingCount(), 2) << "the pool and its rim";
    // At 3 a second, 0.2 seconds take away 0.6 and leave about 0.4. Half a second in all is more
    // than the third of a second that the whole fade needs.
    EXPECT_GT(AlphaOf(under), 0.2F);
    EXPECT_LT(AlphaOf(under), 0.8F);
    RunFor(0.3F);
    EXPECT_EQ(AlphaOf(under), 0) << "at 3 a second";
    EXPECT_EQ(FadingCount(), 0);
    // Gone from the picture too: both are drawn through their alpha, neither as a solid glowing floor.
    for (const char* mesh : {"Pool", "Rim"}) {
        const Renderable& look = *under.Object().FindDescendant(mesh)->Find<Renderable>();
        EXPECT_FALSE(IsLit(look.SharedMaterial()->GetStyle())) << mesh;
        // A mesh without an animated alpha reads as 1 here, so that a missing value fails the
        // check instead of passing for hidden.
        EXPECT_EQ(look.AnimatedValue("alpha").value_or(Vector4{1}).x, 0) << mesh;
    }

    under.RemoveTrackerElement(over, true);
    RunFor(0.5F);
    EXPECT_EQ(AlphaOf(under), 1);
    EXPECT_EQ(FadingCount(), 0);

    // Fumes that stop and flow again end with the tile's others, however long they stopped.
    const ParticleSystem& fumes = *under.Object().FindDescendant("Fumes")->Find<ParticleSystem>();
    under.IncNeighborCount(); // a tile's strength is its intensity times its share of neighbours
    under.SetIntensity(0);
    under.SetIntensity(1);
    // Copied, as the settings change below when the fumes stop and start again.
    const Vector2 lifetime = fumes.Settings().lifetime;
    under.SetIntensity(0);
    RunFor(0.5F);
    under.SetIntensity(1);
    // Half a second of rest comes off both ends of the range: 2 to 3 seconds would become 1.5 to
    // 2.5.
    EXPECT_NEAR(fumes.Settings().lifetime.x, lifetime.x - 0.5F, 0.001F);
    EXPECT_NEAR(fumes.Settings().lifetime.y, lifetime.y - 0.5F, 0.001F);
    under.SetIntensity(0);
    RunFor(2);
    EXPECT_FALSE(fumes.IsAlive()) << "stopped fumes rest once their last particle is gone";
}

TEST_F(DamageZones, TilesHandedBackWaitTheirDelaysAndTheLastBackIsTheFirstOutAgain) {
    DamageZoneElementPool& pool = DamageZoneElementPool::Instance(World());
    const std::string tile = "DamageZones/Tiles/AcidTile";
    std::vector<SceneObject*> tiles;
    for (const float delay : {0.1F, 1.0F, 0.3F, 0.2F}) {
        // No frame runs in this loop, so no delay ends in it and each call has to give a different
        // tile.
        tiles.push_back(&pool.GetFromPool(tile));
        pool.ReturnToPool(tile, tiles.back()->Get<DamageZoneElement>(), delay);
    }
    RunFor(0.5F);
    std::vector<bool> out;
    for (const SceneObject* each : tiles) {
        out.push_back(each->IsActive());
    }
    // After half a second the delays of 0.1, 0.2 and 0.3 are over, and the tile at index 1 waits
    // on.
    EXPECT_EQ(out, (std::vector<bool>{false, true, false, false})) << "which wait still";
    // The tiles came back in the order 0, 3, 2, by their delays, so 2 goes out first and 3 next,
    // and 0 stays behind.
    EXPECT_EQ(&pool.GetFromPool(tile), tiles[2]);
    EXPECT_EQ(&pool.GetFromPool(tile), tiles[3]);
    // Together 1.1 seconds have passed, so the delay of 1 is over. Tile 1 has come back after tile
    // 0 and goes out before it.
    RunFor(0.6F);
    EXPECT_FALSE(tiles[1]->IsActive()) << "its delay is over too";
    EXPECT_EQ(&pool.GetFromPool(tile), tiles[1]);
    EXPECT_EQ(&pool.GetFromPool(tile), tiles[0]);
}

TEST_F(DamageZones, WhileAZoneIsInPlayThePoolKeepsAReserveMadeAheadAFewAFrameThatRunsNothingUntilOneIsTaken) {
    // The zone has to stay in play while the reserve is watched, and its 8 seconds outlast the two
    // or so that run here.
    LeavePool();
    RunFor(1);
    DamageZoneElementPool& pool = DamageZoneElementPool::Instance(World());
    const std::string tile = "DamageZones/Tiles/AcidTile";
    const SceneObject* holder = pool.Object().FindDescendant("MadeAhead");
    // Loading may have made tiles ahead already; they are remembered so that only newer ones are
    // counted.
    const std::vector<SceneObject*> before = holder != nullptr ? holder->Children() : std::vector<SceneObject*>{};
    const auto madeSince = [&] {
        // Looked up at each call, since the holder may not exist until a first tile is made ahead.
        holder = pool.Object().FindDescendant("MadeAhead");
        std::vector<SceneObject*> made;
        if (holder != nullptr) {
            std::ranges::copy_if(holder->Children(), std::back_inserter(made),
                                 [&](SceneObject* each) { return std::ranges::find(before, each) == before.end(); });
        }
        return made;
    };
    // More go out than the pool can hold idle and made ahead, as a fight's later salvos take them: none is left.
    for (int i = 0; i < 2 * DamageZoneElementPool::MaxCapacity; ++i) {
        pool.GetFromPool(tile);
    }
    // Nothing new is waiting before a frame runs, so what is found afterwards was made by the
    // frames.
    ASSERT_TRUE(madeSince().empty());
    RunFor(FrameSeconds);
    EXPECT_LE(madeSince().size(), std::size_t{DamageZoneElementPool::MadeAheadAFrame}) << "a few in a frame";
    RunFor(1);
    const std::vector<SceneObject*> ahead = madeSince();
    // Filling goes on a few at a time and stops at the reserve's size, however many tiles are out.
    ASSERT_EQ(ahead.size(), std::size_t{DamageZoneElementPool::ReserveCapacity}) << "a reserve beyond those out";
    for (const SceneObject* each : ahead) {
        EXPECT_FALSE(each->Get<BoxCollider>().IsRunning()) << "no trigger lies in wait at the origin";
    }
    SceneObject& taken = pool.GetFromPool(tile);
    // The newest of the reserve goes out first.
    EXPECT_EQ(&taken, ahead.back());
    // A taken tile moves from the holder to the pool's own object, so it no longer counts as made
    // ahead, and its parts start to run.
    EXPECT_EQ(taken.Parent(), &pool.Object());
    EXPECT_TRUE(taken.Get<BoxCollider>().IsRunning());
    EXPECT_TRUE(taken.FindDescendant("Fumes")->Find<ParticleSystem>()->IsRunning());
}

TEST_F(DamageZones, TheBattlesLoadingMakesAheadTheTilesOfTheTemplatesThatAreTiles) {
    DamageZoneElementPool& pool = DamageZoneElementPool::Instance(World());
    const SceneObject* holder = pool.Object().FindDescendant("MadeAhead");
    ASSERT_NE(holder, nullptr) << "the battle's loading made tiles ahead";
    const std::vector<SceneObject*> before = holder->Children();
    const std::string tile = "DamageZones/Tiles/AcidTile";
    // Three are asked for of each template, but the shell's is not a tile and adds none, so three
    // are made and not six.
    DamageZoneElementPool::MakeAheadOf(World(), {"Projectiles/Shell", tile}, 3);
    std::vector<SceneObject*> made;
    std::ranges::copy_if(holder->Children(), std::back_inserter(made),
                         [&](SceneObject* each) { return std::ranges::find(before, each) == before.end(); });
    ASSERT_EQ(made.size(), std::size_t{3}) << "of the tile alone";
    for (const SceneObject* each : made) {
        EXPECT_FALSE(each->Get<BoxCollider>().IsRunning());
        EXPECT_FALSE(each->FindDescendant("Fumes")->Find<ParticleSystem>()->IsRunning());
    }
    // Counts down with a signed index, so that the loop can end below 0; the cast is for the
    // vector's unsigned one.
    for (int i = 2; i >= 0; --i) {
        SceneObject& taken = pool.GetFromPool(tile);
        EXPECT_EQ(&taken, made[static_cast<std::size_t>(i)]) << "the last made is the first out";
        EXPECT_TRUE(taken.Get<BoxCollider>().IsRunning());
    }
}

TEST_F(DamageZones, ATileMadeFromItsTemplateTakesItsEffectsSettingsByItsStrength) {
    SceneObject& made = DamageZoneElementPool::Instance(World()).GetFromPool("DamageZones/Tiles/AcidTile");
    made.Get<DamageZoneElement>().Init(Ecs(), 1, 6, 6);
    // Held by reference, so the checks after SetIntensity read the changed settings.
    const ParticleSystem& fumes = *made.FindDescendant("Fumes")->Find<ParticleSystem>();
    EXPECT_EQ(fumes.Settings().size, Vector2(0.3F, 0.65F)) << "the last of the sizes";
    EXPECT_EQ(fumes.Settings().burst, 3);
    EXPECT_FLOAT_EQ(fumes.Settings().duration, 0.9F) << "the end's interval";
    // Without strength the effect goes to the other end of its settings, from a burst of 3 to one
    // of 1, and does so without a frame being run.
    made.Get<DamageZoneElement>().SetIntensity(0);
    EXPECT_EQ(fumes.Settings().size, Vector2(0.1F, 0.25F));
    EXPECT_EQ(fumes.Settings().burst, 1);
}

TEST_F(DamageZones, ATileOfAFreshFieldLaidOverAnotherFieldFadesOutAndTheOtherStaysShown) {
    const ClientEntity& first = LeavePool();
    RunFor(1);
    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > 1; }, 10));
    HoldTrigger(false);
    const ClientEntity* second = nullptr;
    for (const ClientEntity& zone : Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription)) {
        // Whatever zone is not the first will do, and the last such one is kept.
        second = &zone != &first ? &zone : second;
    }
    ASSERT_NE(second, nullptr);
    // Enough for the newer field to be laid and for the fades, a third of a second each, to end.
    RunFor(1);

    const auto* older = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(first);
    const auto* newer = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(*second);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    int hidden = 0;
    for (const auto& tile : newer->Elements()) {
        // Each tile has to be wholly shown or wholly hidden by now; a value in between would mean
        // a fade still running.
        EXPECT_EQ(AlphaOf(*tile), tile->IsShown() ? 1 : 0) << "fresh tiles, started by the scene after their field";
        hidden += tile->IsShown() ? 0 : 1;
    }
    EXPECT_GT(hidden, 0) << "the shells land on one target";
    // Where two fields overlap the newer tile gives way, so the older field stays whole.
    for (const auto& tile : older->Elements()) {
        EXPECT_EQ(AlphaOf(*tile), 1);
    }
    EXPECT_EQ(FadingCount(), 0);
}

struct ProjectileDamageZones : Duel {
    void SetUp() override {
        Drop("Spitfire", "Weapon1: Hermits_RocketBurst");
        target = AddDummy({0, 0, 28});
    }

    Ref<ServerEntity> target;
};

TEST_F(ProjectileDamageZones, ARocketLeavesTheFireOfItsProjectileAndTheRoomKnowsItsGroup) {
    // The client's weapon and the room's share an identity, by which the room's one is found.
    const ServerEntity& gun = *Ecs().server().FindEntity(FirstWeapon().entityIdentity().value);
    ASSERT_TRUE(gun.hasDamageZoneGroupsMap());
    EXPECT_EQ(gun.damageZoneGroupsMap().zones.at(0).first, "rocketburst");

    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > 0; }, 30));
    HoldTrigger(false);
    const ClientEntity& fire = *Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription).begin();
    EXPECT_EQ(fire.damageZoneGenerator().asset, "BurningFuel");
    // Time for the patch to be laid round its centre before its tiles are counted.
    RunFor(1.5F);
    const auto* patch = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(fire);
    ASSERT_NE(patch, nullptr);
    ASSERT_EQ(patch->Elements().size(), 7U) << "a patch of radius 2";
    EXPECT_EQ(patch->Elements()[0]->Result(), 1) << "the centre has six neighbours";
    for (const auto& tile : patch->Elements()) {
        EXPECT_TRUE(tile->Object().FindDescendant("Flames")->Find<ParticleSystem>()->EmissionEnabled());
    }
    const std::uint32_t before = target->health().value;
    RunFor(1);
    // The remainder alone would also accept no loss at all, since 0 divides evenly, so the next
    // check asks for some.
    EXPECT_EQ((before - target->health().value) % 150, 0U);
    EXPECT_GT(before, target->health().value);
}

} // namespace
} // namespace Qel::Lumo::Client
