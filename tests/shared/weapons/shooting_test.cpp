/*
 * Drives the weapon systems one frame at a time and records each shot instead of spawning a
 * projectile. The fixture is itself the shooting factory: Run moves the time on, executes the
 * input, trigger delay and shooting speed systems, then calls Shoot for each weapon with a clip,
 * which reports back through CreateProjectiles. Tests steer this by changing the gun's balance or
 * the robot's input between runs. The last two tests use the server side alone: they queue spawn
 * requests, execute the events once and look at the weapons that the robot then has.
 */
#include <gtest/gtest.h>

#include "ecs_world/meta_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "shared/damage/hit_components.h"
#include "shared/input/input_components.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/support/combat_world.h"
#include "shared/weapons/client_input_system.h"
#include "shared/weapons/projectiles/projectiles_factory.h"
#include "shared/weapons/server_weapon_creation.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_balance.h"
#include "shared/weapons/weapon_stray.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

struct ShootingTest : testing::Test, Testing::CombatWorld, IProjectileShootingFactory {
    void CreateProjectiles(const Shot& shot) override { shots.emplace_back(shot.consumedRounds, shot.shootFrame); }

    ClientEntity& AddGun(RukActorId owner) {
        // The server entity is made first, and the client weapon copies its identity, owner,
        // parent and kind, so both sides know the gun by the same id.
        const ServerEntity& twin = AddWeapon(AddRobot(owner));
        ClientEntity& weapon = client.CreateEntity();
        weapon.AddEntityIdentity(twin.entityIdentity());
        weapon.AddOwnerId(twin.ownerId());
        weapon.AddParent(twin.parent());
        weapon.AddWeapon(twin.weapon());
        weapon.AddWeaponClip({10});
        // One shot takes 0.1 s, and a reload gives 4 rounds each second up to 10; the numbers
        // expected in the tests follow from these.
        weapon.AddWeaponBalance(
            {.shootingSpeed = ConstantShootingSpeed(0.1F),
             .reloadRoundsPerIteration = 4,
             .reloadIterationTime = 1,
             .clipSize = 10,
             .roundsPerShot = 1,
             .projectileFactories = {std::make_shared<ProjectilesFactory>(std::make_shared<ProjectileSettings>())}});
        return weapon;
    }

    ShootingTest() {
        // The robot takes the id that the gun already names as its parent; without this its input
        // would not belong to the gun.
        robot.AddEntityIdentity({gun.parent().Value});
        robot.AddInput({.TriggerPressed = true});
        frame.Add<ClientInputSystem>(contexts, Player, time, received, 40);
        frame.Add<WeaponTriggerDelayedWeaponSystem>(contexts, time, Player);
        frame.Add<WeaponShootingSpeedSystem>(contexts, time);
    }

    /// Returns how many shots were fired.
    int Run(float seconds, int frames = 1) {
        const std::size_t before = shots.size();
        for (int i = 0; i < frames; ++i) {
            Advance(seconds);
            frame.Execute();
            // The group holds the guns of other players too, so their shots land in the same list.
            for (ClientEntity& weapon : client.GetGroup(ClientMatcher::WeaponClip)) {
                ShootingCommons::Shoot(contexts, weapon, *this);
            }
        }
        return static_cast<int>(shots.size() - before);
    }

    // Initialised before the constructor's body, which reads its parent, and after the CombatWorld
    // base, whose client it needs.
    ClientEntity& gun = AddGun(Player);
    // A reference into the gun's component, so a test that assigns to it changes the gun itself.
    // It has to stay below the gun.
    WeaponBalanceComponent& balance = gun.weaponBalance();
    ClientEntity& robot = client.CreateEntity();
    ClientInterpolationManager received;
    Systems frame;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> shots; ///< rounds and shot frame
};

TEST_F(ShootingTest, ALongFrameFiresEveryShotThatFitsIntoIt) {
    // Shots fall at 0, 0.1, 0.2 and 0.3 s. The next is due at 0.4 s, which leaves a timeout of
    // 0.05 s, and a further 0.02 s is too short for it.
    EXPECT_EQ(Run(0.35F), 4);
    EXPECT_NEAR(gun.weaponTimeout().value, 0.05F, 1e-4);
    EXPECT_EQ(contexts.events().Count(), 1);
    EXPECT_EQ(Run(0.02F), 0);
}

TEST_F(ShootingTest, TheLastRoundsStartAReloadThatRefillsStepByStep) {
    // Ten rounds at four a shot go as 4, 4 and 2, so the third shot takes just what is left and
    // the empty clip starts to reload.
    balance.roundsPerShot = 4;
    EXPECT_EQ(Run(0.25F), 3);
    EXPECT_EQ(shots.back().first, 2U);
    for (const std::uint32_t rounds : {4U, 8U}) {
        EXPECT_EQ(Run(1), 0);
        EXPECT_EQ(gun.weaponClip().rounds, rounds);
    }
    // The third step adds only 2, since 8 + 4 would pass the clip size of 10, and the gain adds up
    // to 4 + 4 + 2 = 10. The trigger is still held, so the full clip fires in the same run.
    EXPECT_EQ(Run(1), 1);
    EXPECT_EQ(gun.reloadsData().roundsGained, 10U);
}

TEST_F(ShootingTest, ABurstCompletesWithoutTheTriggerUnderOneShotFrame) {
    balance.burst = WeaponBurstModeDescription{3, 0.05F};
    EXPECT_EQ(Run(0.01F), 1);
    // Only the first of three shots is out when the trigger is released and a reload is asked for.
    // The other two must still come, with the first one's shot frame, and the reload waits until
    // the burst is over.
    robot.ReplaceInput({.ReloadPressed = true});
    client.FindActor(Player)->isShootReset(true);
    EXPECT_EQ(Run(0.01F, 9), 2);
    EXPECT_EQ(shots.back().second, shots.front().second);
    EXPECT_FALSE(gun.isWeaponClipReloading());
    Run(0.01F);
    EXPECT_TRUE(gun.isWeaponClipReloading());
}

TEST_F(ShootingTest, SpinsUpWhileFiringAndDownAtRest) {
    balance.shootingSpeed = {[](float progress) { return progress; }, 2, 1, 4, 0.5F, 1.5F, false};
    // The curve returns its progress unchanged, so the delay keeps falling while the gun fires: it
    // is 1 after two frames of half a second and 0.5 after four more.
    Run(0.5F, 2);
    EXPECT_FLOAT_EQ(ShootingSpeedResolver::GetWeaponShootDelay(gun, balance.shootingSpeed), 1);
    Run(0.5F, 4);
    EXPECT_FLOAT_EQ(ShootingSpeedResolver::GetWeaponShootDelay(gun, balance.shootingSpeed), 0.5F);
    robot.ReplaceInput({});
    Run(0.5F);
    // Half a second without the trigger is enough to drop the spin-up state altogether.
    EXPECT_FALSE(gun.hasWeaponShootingTimePoints());
}

TEST_F(ShootingTest, TheTriggerObeysDelaysBlocksAndDeath) {
    ClientEntity& blocker = client.CreateEntity();
    blocker.AddBlockWeaponInputOf({IdOf(robot)});
    EXPECT_EQ(Run(0.1F), 0);
    blocker.Destroy();

    robot.ReplaceInput({.TriggerPressed = true});
    balance.delayBeforeShot = 0.5F;
    // Eight frames make 0.48 s, just short of the delay of 0.5 s; the ninth makes 0.54 s and
    // fires.
    EXPECT_EQ(Run(0.06F, 8), 0);
    EXPECT_EQ(Run(0.06F), 1);

    robot.AddDead({});
    EXPECT_EQ(Run(0.1F, 3), 0);
}

TEST_F(ShootingTest, AnotherPlayersWeaponIsReplayedUpToTheServersCount) {
    // With the player's own trigger released, each shot counted below comes from the other gun.
    robot.ReplaceInput({});
    ClientEntity& remote = AddGun(Enemy);
    remote.AddShootFrameHistory({{{1000, 6}, {1001, 7}}});
    server.FindActor(Enemy)->AddTime({100});
    ShotsCountComponent serverShots{5};
    // The manager is given a pointer, so the later assignments to serverShots are what it reads,
    // and the variable must outlive the runs.
    received.Add(IdOf(remote), ClientMatcher::ShotsCount.index, 0, nullptr, &serverShots);
    EXPECT_EQ(Run(0.05F, 3), 0) << "shots from before it was first seen are not made up for";

    serverShots.value = 7;
    // The count goes from 5 to 7, so two shots are replayed, and each takes its shot frame from
    // the history entry with its number: 6 gives 1000 and 7 gives 1001.
    EXPECT_EQ(Run(0.05F, 20), 2);
    EXPECT_EQ(shots, (decltype(shots){{1, 1000}, {1, 1001}}));

    serverShots.value = 30;
    server.FindActor(Enemy)->ReplaceTime({140});
    // After this jump in the owner's time, the count is taken over as 30 without firing the 23
    // shots in between.
    EXPECT_EQ(Run(0.05F, 3), 0);
    EXPECT_EQ(remote.shotsCount().value, 30U);
}

TEST_F(ShootingTest, StrayGrowsInFramesThatFireAndFallsAfterARest) {
    balance.strayFactorHorizontal = 2;
    balance.strayFactorVertical = 3;
    gun.AddWeaponDynamicStray({{.Horizontal = WeaponDynamicStrayDimensionSettings{
                                    [](float progress) { return progress; }, 0.5F, 1, 2, 0.5F}}});
    WeaponDynamicStraySystem system(contexts, time);
    Advance(0.5F);
    for (const float expected : {0.5F, 1.25F, 2.0F, 2.0F}) {
        // Get is all that sets these frames apart from the resting ones below, so asking for the
        // stray is what counts as firing. Each such frame adds 0.75, from 0.5 to the cap of 2.
        EXPECT_FLOAT_EQ(WeaponStray::Get(gun, balance, {})->horizontal, expected);
        system.Execute();
    }
    for (int rest = 0; rest < 3; ++rest) {
        system.Execute();
    }
    const auto stray = WeaponStray::Get(gun, balance, {.VerticalDeviationApplied = true});
    // Three resting frames take back a single step, from 2 to 1.25. The vertical stray is 0
    // despite its factor of 3, because its deviation is passed as applied.
    EXPECT_FLOAT_EQ(stray->horizontal, 1.25F);
    EXPECT_EQ(stray->vertical, 0);
}

TEST_F(ShootingTest, TheServerArmsARobotWithEveryShippedWeapon) {
    const auto config = Qel::Testing::ShippedConfig();
    ServerWeaponCreateSystem system(contexts, *config, ids);
    EventsProcessingSystems events(contexts);
    events.Add(system);
    const RukEntityId robotId = IdOf(AddRobot(Ally));
    // An unknown weapon comes first, to show that it logs one error and does not stop the requests
    // after it.
    CreateEvent(contexts, WeaponSpawnRequestComponent{robotId, Engine::BlueprintId::ValueOf("unknown"), 0, 1, {}});
    for (const auto& [id, description] : config->Weapons) {
        MetaEntity& definitions = contexts.meta().CreateEntity();
        definitions.AddMetaId({{static_cast<std::uint32_t>(contexts.meta().Count())}});
        definitions.AddWeaponMetaDefinitions({id, 0, {}});
        CreateEvent(contexts, WeaponSpawnRequestComponent{robotId, id, 0, 3, {}});
    }
    events.Execute();

    EXPECT_EQ(log.TakeErrors("config not specified"), 1);
    ASSERT_EQ(server.GetEntitiesWithParent(robotId).Count(), std::ssize(config->Weapons));
    for (const ServerEntity& weapon : server.GetEntitiesWithParent(robotId)) {
        SCOPED_TRACE(ToText(weapon.weapon().id));
        EXPECT_GT(static_cast<int>(weapon.srvOverwriteDamage().value), config->Weapons.at(weapon.weapon().id)->Damage)
            << "level 3 beats level 1";
        EXPECT_GT(weapon.weaponClip().rounds, 0U);
        EXPECT_EQ(weapon.weaponBalance().customRange, weapon.weaponBalance().aimDistance);
        // The shadow is a second entity, found through the weapon's id. It is not among the
        // robot's children, or the count above would not match the config.
        const ServerEntity& shadow = *server.GetEntityWithWeaponShadow(IdOf(weapon));
        EXPECT_TRUE(shadow.hasMetaRef() && !shadow.hasWeapon());
        if (weapon.weapon().id == gun.weapon().id) {
            EXPECT_FLOAT_EQ(weapon.weaponBalance().shootingSpeed.SpeedScale(0.52F), 0.25F);
        }
    }
}

// A boss's gun has a copy of the weapon's description under the boss's own, for its slot; a robot's weapon of that
// kind takes the weapon's own description, whichever came first, and finds no other to doubt it.
TEST_F(ShootingTest, AWeaponTakesItsOwnDescriptionBeforeTheCopiesInOtherSlots) {
    const auto config = Qel::Testing::ShippedConfig();
    ServerWeaponCreateSystem system(contexts, *config, ids);
    EventsProcessingSystems events(contexts);
    events.Add(system);
    const RukEntityId robotId = IdOf(AddRobot(Ally));
    const Engine::BlueprintId id = gun.weapon().id;
    const auto describe = [&](bool isCopy) -> MetaEntity& {
        MetaEntity& definitions = contexts.meta().CreateEntity();
        definitions.AddMetaId({{static_cast<std::uint32_t>(contexts.meta().Count())}});
        definitions.AddWeaponMetaDefinitions({id, 0, {}});
        if (isCopy) {
            definitions.AddMetaParentId({{99}});
        }
        return definitions;
    };
    // The weapon's own description sits between two copies, so taking simply the first or the last
    // would fail.
    describe(true);
    const MetaEntity& own = describe(false);
    describe(true);
    CreateEvent(contexts, WeaponSpawnRequestComponent{robotId, id, 0, 1, {}});
    events.Execute();

    const auto weapons = server.GetEntitiesWithParent(robotId);
    ASSERT_EQ(weapons.Count(), 1);
    EXPECT_EQ(weapons.First()->metaRef().value, own.metaId().value);
    EXPECT_FALSE(log.Contains("More that one weapon definition"));
}

} // namespace
} // namespace Qel::Lumo::Shared
