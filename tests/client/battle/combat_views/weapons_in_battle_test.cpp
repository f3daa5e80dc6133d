/*
 * Fires the shipped weapons at dummies in a hosted battle and compares what the targets lose with
 * the weapons' tables. Tests change tables with Edit first, then enter with Drop, place dummies
 * and walls, and hold the trigger while time runs. Health is read from the room's entities; shots,
 * effects, trails and turning are read from the client's, and sounds from the tally in heard.
 * Waiting after the trigger is let go matters, since shells and effects outlive it.
 */
#include "base/text.h"
#include "client/support/duel.h"
#include "platform/graphics/material.h"
#include "platform/graphics/ribbons.h"
#include "shared/abilities/process_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

struct ShippedWeapon {
    std::string id;
    std::string shotSound;

    // The printed id becomes part of the test's name, so ids must be unique and made of letters,
    // digits and underscores.
    friend void PrintTo(const ShippedWeapon& weapon, std::ostream* out) { *out << weapon.id; }
};

struct EveryWeapon : Duel, testing::WithParamInterface<ShippedWeapon> {};

// Fires first into a wall, where nothing may get through, and then at the bare target until it
// dies. Damage is checked as whole hits in every frame, and the shots fired set bounds on the
// total.
TEST_P(EveryWeapon, HurtsByItsTableIsStoppedByAWallReloadsAndKills) {
    // Poison would add hits of its own; without coefficients no stack ever bursts.
    Edit("Abilities/HermitDot.yaml", [](const std::string& text) {
        return Text::Replace(text, "outgoingInstantDamageCoefficients: [1, 0.8, 0.65]",
                             "outgoingInstantDamageCoefficients: []");
    });
    Drop("Spitfire", "Weapon1: " + GetParam().id);
    const Ref<ServerEntity> target = AddDummy({0, 0, 28});
    // Only hits count here: the pools that some shells leave do not reach a robot that hovers.
    Ecs().client().FindEntity(target->entityIdentity().value)->isIgnoreFloorDamageZone(true);
    const ClientEntity& weapon = FirstWeapon();
    // The loss from one hit, as the weapon's table gives it.
    const std::uint32_t damage = DamageOf(GetParam().id);

    // Stands between the robot and the target at 28, and is large enough, 100 by 60, that shots do
    // not pass round it.
    SceneObject& wall = AddWall({0, 30, 16}, {100, 60, 1});
    HoldTrigger();
    RunFor(3);
    HoldTrigger(false);
    // Shells still in the air have time to land before the loss is read.
    RunFor(2);
    // Without this a weapon that never fired would pass as stopped by the wall.
    EXPECT_GT(weapon.shotsCount().value, 0U);
    EXPECT_EQ(Loss(*target), 0U);
    wall.Destroy();
    RunFor(1);

    // Shots spent on the wall are left out of the sums below.
    const std::uint32_t shotsBefore = weapon.shotsCount().value;
    bool hasReloaded = false;
    HoldTrigger();
    ASSERT_TRUE(RunUntil(
        [&] {
            // A reload lasts only part of the wait, so having seen one in any frame is remembered.
            hasReloaded |= weapon.isWeaponClipReloading();
            // Stops at the first loss that is no whole number of hits: with 100 a hit, 250 lost
            // leaves 50 over. Death is asked first, as the killing hit may not fit the pattern.
            return target->hasDead() || Loss(*target) % damage != 0;
        },
        120))
        << Loss(*target) << " lost to " << weapon.shotsCount().value << " shots";
    ASSERT_TRUE(target->hasDead()) << Loss(*target) << " is no number of hits";
    // A shot may send several projectiles and each can hit, so they are counted instead of shots.
    const std::uint32_t fired = (weapon.shotsCount().value - shotsBefore) * weapon.weaponBalance().projectilesInRound;
    // The two bounds together: for a loss of 1000 at 100 a hit, at least 10 and at most 19
    // projectiles must have been fired.
    EXPECT_GE(fired * damage, Loss(*target)) << "a hit has counted twice";
    EXPECT_LT(fired * damage, Loss(*target) * 2) << "most shots have missed";
    EXPECT_TRUE(hasReloaded);

    HoldTrigger(false);
    // Long enough for projectiles and effects to run out, so anything still counted has been left
    // behind.
    RunFor(8);
    EXPECT_EQ(Count(ClientMatcher::Projectile) + Count(ClientMatcher::Vfx) + Count(ClientMatcher::EffectId), 0);
    for (const std::string& sound :
         {GetParam().shotSound, {"Play_Hit_Metal"}, {"Play_Robot_Death"}, {"Play_UI_Kill"}}) {
        EXPECT_GT(heard[sound], 0) << sound;
    }
}

const ShippedWeapon ShippedWeapons[] = {
    {"Vezavid_Chaingun", "Play_Gun_Shot"},       {"Vezavid_HeavyChaingun", "Play_Heavy_Gun_Shot"},
    {"Vezavid_FlakCannon", "Play_Shotgun_Shot"}, {"Vezavid_HomingStation", "Play_Missile_Shot"},
    {"Hermits_ARMG", "Play_Needle_Shot"},        {"Hermits_AcidMortar", "Play_Acid_Shot"},
    {"Hermits_RocketBurst", "Play_Rocket_Shot"}, {"Empyreals_AutoCannon", "Play_Cannon_Shot"},
    {"Empyreals_Railgun", "Play_Rail_Shot"},     {"Empyreals_UnlimitedGun", "Play_Energy_Shot"},
};
INSTANTIATE_TEST_SUITE_P(Shipped, EveryWeapon, testing::ValuesIn(ShippedWeapons), testing::PrintToStringParamName());

// The parameter says whether the pulse ignores obstacles.
struct Blast : Duel, testing::WithParamInterface<bool> {};

TEST_P(Blast, HurtsEnemiesInItsSightAndOthersOnlyIfItIgnoresObstacles) {
    const bool ignoresObstacles = GetParam();
    if (ignoresObstacles) {
        Edit("Weapons/ability_brawlerpulse.yaml", [](const std::string& weapon) {
            // Puts the flag in as the first entry of the settings; the rest of the weapon stays as
            // shipped.
            return Text::Replace(weapon, "AoeDamageSettings: {", "AoeDamageSettings: {ignoreObstacles: true, ");
        });
    }
    Drop("Brawler", "Weapon1: Empyreals_AutoCannon");
    // One dummy for each outcome: in the open at 8, behind the wall at 9 on the other side, out of
    // reach at 25, and an ally at 8, near enough to be hurt if sides did not count.
    const ServerEntity& open = AddDummy({8, 0, 0});
    const ServerEntity& covered = AddDummy({-9, 0, 0});
    const ServerEntity& far = AddDummy({0, 0, 25});
    const ServerEntity& ally = AddDummy({0, 0, 8}, true);
    AddWall({-4.5F, 5, 0}, {1, 10, 20});

    Press(KeyCode::Space);
    RunFor(6);
    // Equal to a single hit, so the pulse must not hurt the same target twice within the six
    // seconds.
    EXPECT_EQ(Loss(open), DamageOf("Ability_BrawlerPulse"));
    EXPECT_EQ(Loss(covered), ignoresObstacles ? DamageOf("Ability_BrawlerPulse") : 0U);
    EXPECT_EQ(Loss(far) + Loss(ally), 0U);
}

INSTANTIATE_TEST_SUITE_P(Pulse, Blast, testing::Bool());

TEST_F(Duel, ARailgunChargesBeforeEachShot) {
    Drop("Spitfire", "Weapon1: Empyreals_Railgun");
    const ServerEntity& target = AddDummy({0, 0, 28});
    HoldTrigger();
    for (int shots = 0; shots < 2; ++shots) {
        // Each round begins when the charge shows. At 0.3 s into it the loss is still that of the
        // earlier shots, and by 0.9 s it has grown by one hit: 0 then 1 in the first round, 1 then
        // 2 in the second.
        ASSERT_TRUE(RunUntil([&] { return FindEffect("RailCharge") != nullptr; }, 4));
        RunFor(0.3F);
        EXPECT_EQ(heard["Play_Rail_Charge"], shots + 1);
        EXPECT_EQ(Loss(target), shots * DamageOf("Empyreals_Railgun"));
        RunFor(0.6F);
        EXPECT_EQ(Loss(target), (shots + 1) * DamageOf("Empyreals_Railgun"));
    }
}

TEST_F(Duel, ADesignatorReachesItsTargetOrAWallForAsLongAsTheStationFires) {
    Drop("Scout", "Weapon1: Vezavid_HomingStation");
    AddDummy({0, 0, 28});
    // Looks the effect up at each call and measures how far ahead of the robot's stand its spot
    // lies. It may be called only while the beam is shown.
    const auto reach = [&] {
        return Ref<SceneObject>(FindEffect("Designator"))->FindDescendant("Spot")->Position().z - Stand.z;
    };
    HoldTrigger();
    RunFor(2);
    EXPECT_NEAR(reach(), 26, 2);
    // Both of its passes go by the beam's name in a profile.
    const auto isBeam = [](const auto& process) {
        return process.name.Value() == "Process.VfxLaserBeamControllerPart";
    };
    EXPECT_TRUE(std::ranges::any_of(Ecs().client().GetGroup(ClientMatcher::Process),
                                    [&](const ClientEntity& entity) { return isBeam(entity.process()); }));
    EXPECT_TRUE(std::ranges::any_of(Ecs().client().GetGroup(ClientMatcher::ProcessAfter),
                                    [&](const ClientEntity& entity) { return isBeam(entity.processAfter()); }));
    // The wall comes up while the beam is on. It is 1 thick around 16, so its near face is at 15.5
    // and the spot must fall back to just before it.
    AddWall({0, 10, 16}, {40, 20, 1});
    RunFor(0.1F);
    EXPECT_NEAR(reach(), 15.3, 0.2);
    HoldTrigger(false);
    RunFor(0.3F);
    // The beam must go soon after the trigger is let go, not linger at its last reach.
    EXPECT_EQ(FindEffect("Designator"), nullptr);
}

TEST_F(Duel, EveryRocketIsHeardToFlyAlsoInAViewUsedAgain) {
    Drop("Spitfire", "Weapon1: Hermits_RocketBurst");
    AddDummy({0, 0, 28});
    const ClientEntity& weapon = FirstWeapon();
    HoldTrigger();
    // Empties a clip and waits out the reload, so the rockets of the next clip can take over views
    // from the first.
    ASSERT_TRUE(RunUntil([&] { return weapon.isWeaponClipReloading(); }, 30));
    ASSERT_TRUE(RunUntil([&] { return !weapon.isWeaponClipReloading(); }, 30));
    RunFor(1);
    HoldTrigger(false);
    // The last rockets must have landed, or their stopping sound would be missing from the count.
    RunFor(3);
    const int rockets = static_cast<int>(weapon.shotsCount().value * weapon.weaponBalance().projectilesInRound);
    ASSERT_GT(rockets, 8) << "too few for their views to be used again";
    // One start and one stop for each rocket: a view used again that stayed silent would leave the
    // count short.
    EXPECT_EQ(heard["Play_Rocket_LP"], rockets);
    EXPECT_EQ(heard["Stop_Rocket_LP"], rockets);
}

TEST_F(Duel, ARocketsTrailWaversMoreAsItFliesAndStartsAfreshFromThePool) {
    Drop("Spitfire", "Weapon1: Hermits_RocketBurst");
    AddDummy({0, 0, 28});
    // Null until the rocket has been given its view, so callers can wait for one.
    const auto shown = [&](const ClientEntity& rocket) -> SceneObject* {
        return rocket.hasView() ? &rocket.view().Controller->Transform() : nullptr;
    };
    const auto look = [](const SceneObject& rocket, std::string_view property) {
        return rocket.Get<Trail>().OwnMaterial()->GetFloat(PropertyId(property));
    };
    HoldTrigger();
    // Keeps hold of one view, so the test can recognize it when another rocket flies with it.
    Ref<SceneObject> first;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const ClientEntity& rocket : Ecs().client().GetGroup(ClientMatcher::Projectile)) {
                first = shown(rocket);
            }
            return static_cast<bool>(first);
        },
        5));
    const float pace = look(*first, "_ShapeDistortXSpeed");
    // Checked as a range, as the pace is not one fixed number.
    EXPECT_TRUE(pace >= 0.03F && pace <= 0.09F) << pace;
    EXPECT_NEAR(look(*first, "_ShapeDistortAmount"), 0.12, 0.01);
    RunFor(0.3F);
    // After 0.3 s a quarter of the growth of 0.18 has been added: 0.12 + 0.045 = 0.165.
    EXPECT_NEAR(look(*first, "_ShapeDistortAmount"), 0.12 + 0.18 * 0.25, 0.01);

    // The same view flies again.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const ClientEntity& rocket : Ecs().client().GetGroup(ClientMatcher::Projectile)) {
                // This view had already reached about 0.165, so a value back under 0.125 means a
                // new flight and not the old one.
                if (shown(rocket) == &*first && look(*first, "_ShapeDistortAmount") < 0.125F) {
                    return true;
                }
            }
            return false;
        },
        30));
    // A trail that has just begun has hardly any points; more would belong to the flight before.
    EXPECT_LE(first->Get<Trail>().PointCount(), 2U) << "it has kept its last trail";
}

TEST_F(Duel, ATurretSwingsItsWeaponToTheAim) {
    Drop("Scout", "Weapon3: Vezavid_HeavyChaingun");
    // The mouse motion is spread over 40 frames, 320 in all, and the second after it lets the
    // turret catch up.
    for (int frame = 0; frame < 40; ++frame) {
        Devices().FeedMouseMotion({0, 8});
        RunFor(FrameSeconds);
    }
    RunFor(1);
    const SceneObject& cradle = *Robot()->view().Controller->Transform().FindDescendant("Cradle");
    // First that the cradle has left its rest at all, then that it points to the aim within 2
    // degrees; the second alone could hold for an aim straight ahead.
    EXPECT_GT(Angle(cradle.LocalRotation(), Quaternion::Identity), 10);
    EXPECT_LT(Angle(cradle.Forward(), FirstWeapon().aimPoint().value - cradle.Position()), 2);
    EXPECT_GT(cradle.FindDescendant("TopMount")->LocalPosition().z, 0.05);
}

TEST_F(Duel, AWeaponOnAFixedMountTurnsToTheAim) {
    Drop("Spitfire", "Weapon1: Vezavid_Chaingun");
    // Off the straight line by 3 in 24, about 7 degrees to the side, and higher too, so a weapon
    // that did not turn would miss the aim.
    AddDummy({3, 2, 24});
    RunFor(2);
    const ClientEntity& weapon = FirstWeapon();
    ASSERT_TRUE(weapon.hasAimPoint());
    const SceneObject& gun = weapon.view().Controller->Transform();
    EXPECT_GT(Angle(gun.LocalRotation(), Quaternion::Identity), 5);
    EXPECT_LT(Angle(gun.Forward(), weapon.aimPoint().value - gun.Position()), 1);
    // A tiny negative roll can read as nearly 360, so the angle is first brought to within 180
    // either way.
    EXPECT_NEAR(MathExt::ClampAngle180(gun.LocalEulerAngles().z), 0, 1e-3) << "a weapon does not roll";
}

TEST_F(Duel, DamageOverTimeOutlastsTheHitAndIsShownToTheClientUntilItEnds) {
    Edit("Weapons/empyreals_autocannon.yaml", [](const std::string& weapon) {
        // Adds the effect as a last entry to the weapon's table: 7 damage each second for 3.5
        // seconds, which makes three ticks.
        return weapon + "  - DotEffectOnDamageTemplate: {damagePerTick: 7, damageTickDuration: 1, dotDuration: 3.5}\n";
    });
    Drop("Spitfire", "Weapon1: Empyreals_AutoCannon");
    const ServerEntity& target = AddDummy({0, 0, 28});
    HoldTrigger();
    // A hold this short gives a single shot, so the final loss can be one hit and its ticks.
    RunFor(0.1F);
    HoldTrigger(false);
    RunFor(1);

    const ClientEntity* state = Ecs().client().GetGroup(ClientMatcher::EffectState).GetSingleEntity();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->effectState().victimId, target.entityIdentity().value);
    EXPECT_EQ(state->effectState().damageKind, DamageKind::Poison);
    // Copied now, as the component goes on counting down; a second later it must be about 1 less.
    const float timeLeft = state->effectState().timeToDestroy;
    RunFor(1);
    EXPECT_NEAR(state->effectState().timeToDestroy, timeLeft - 1, 0.2);
    // More than five seconds after the shot, so the 3.5 s have run out. The total is then fixed at
    // one hit plus 3 * 7 = 21, and the client's state must be gone.
    RunFor(3);
    EXPECT_EQ(Loss(target), DamageOf("Empyreals_AutoCannon") + 3 * 7);
    EXPECT_EQ(Count(ClientMatcher::EffectState), 0);
}

} // namespace
} // namespace Qel::Lumo::Client
