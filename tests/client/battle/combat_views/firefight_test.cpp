#include <gtest/gtest.h>

#include "client/battle/movement_views/camera_effects.h"
#include "client/support/firing_range.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "platform/audio/sound_engine.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/simulation/twins.h"
#include "shared/simulation/view_components.h"
#include "shared/weapons/aiming/aim_utils.h"
#include "shared/weapons/balance_components.h"

namespace Qel::Lumo::Client {
namespace {

struct FirefightTest : testing::Test, FiringRange {
    FirefightTest() { AddWall({0, -0.5F, 0}, {600, 1, 600}); }

    ClientEntity& ArmAndFire(std::string_view weaponId) {
        ClientEntity& weapon = Arm(shooter, weaponId);
        AimAt(shooter, target);
        HoldTrigger(shooter);
        return weapon;
    }

    /// Gives a weapon another template, written in place over the kit's, with the numbers of its own table.
    void Refit(ClientEntity& weapon, const std::string& yaml) {
        SceneObject* mount = weapon.view().Controller->Transform().Parent();
        views.DestroyView(weapon, *weapon.view().Controller);
        weapon.RemoveView();
        weapon.RemoveWeaponBalance();
        weapon.RemoveWeaponVisualDefinitions();
        views.CreateView(contexts, weapon,
                         assets.Instantiate(content.Add("Gun", "use: Kit/Weapon/Base\n" + yaml), mount));
    }

    static std::uint32_t DamageOf(const char* weapon) {
        return Qel::Testing::ShippedConfig()->Weapons.at(Engine::BlueprintId(weapon))->Damage;
    }

    std::uint32_t Loss(const ClientEntity& robot) const { return Health - HealthOf(robot); }

    static constexpr std::uint32_t Health = 20'000;
    ClientEntity& shooter = Spawn(Player, {0, 0, 0});
    ClientEntity& target = Spawn(Enemy, {0, 0, 40}, "spitfire");
};

struct EveryWeapon : FirefightTest, testing::WithParamInterface<const char*> {};

TEST_P(EveryWeapon, HurtsByItsTableReloadsAndKills) {
    std::set<std::string> heard;
    const auto listening =
        world.Get<SoundEngine>().Posted.Subscribe([&](const std::string& event, SceneObject&) { heard.insert(event); });
    const ClientEntity& weapon = ArmAndFire(GetParam());

    ASSERT_TRUE(RunUntil([&] { return Loss(target) > 0; }))
        << HealthOf(target) << " left after " << weapon.shotsCount().value << " shots";
    EXPECT_EQ(Loss(target) % Qel::Testing::ShippedConfig()->Weapons.at(weapon.weapon().id)->Damage, 0U);
    bool hasReloaded = false;
    ASSERT_TRUE(RunUntil([&] {
        hasReloaded |= weapon.isWeaponClipReloading();
        return FindTwin(target, contexts)->hasDead();
    }));
    EXPECT_TRUE(hasReloaded);
    EXPECT_EQ(Loss(shooter), 0U);

    HoldTrigger(shooter, false);
    Pass(8);
    EXPECT_EQ(Count(ClientMatcher::Projectile) + Count(ClientMatcher::Vfx) + Count(ClientMatcher::EffectId), 0);
    EXPECT_TRUE(heard.contains("Play_Robot_Death") && heard.contains("Play_Hit_Metal"));
    EXPECT_TRUE(std::ranges::any_of(heard, [](const std::string& event) { return event.ends_with("_Shot"); }));
}

TEST_P(EveryWeapon, IsStoppedByAWall) {
    AddWall({0, 30, 25}, {100, 60, 1});
    const ClientEntity& weapon = ArmAndFire(GetParam());
    Pass(3);
    EXPECT_GT(weapon.shotsCount().value, 0U);
    EXPECT_EQ(Loss(target), 0U);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryWeapon,
                         testing::Values("Vezavid_Chaingun", "Vezavid_HeavyChaingun", "Vezavid_FlakCannon",
                                         "Vezavid_HomingStation", "Hermits_ARMG", "Hermits_AcidMortar",
                                         "Hermits_RocketBurst", "Empyreals_AutoCannon", "Empyreals_Railgun",
                                         "Empyreals_UnlimitedGun"),
                         [](const auto& test) { return test.param; });

TEST_F(FirefightTest, ABlastHurtsOnlyEnemiesInItsSight) {
    const ClientEntity& open = Spawn(Enemy, {8, 0, 0});
    const ClientEntity& covered = Spawn(Enemy, {-10, 0, 0});
    const ClientEntity& ally = Spawn(Ally, {0, 0, -8});
    AddWall({-5, 5, 0}, {1, 10, 20});
    ArmAndFire("Ability_BrawlerPulse");

    Pass(1.1F); // its delay, and one shot
    HoldTrigger(shooter, false);
    Pass(0.2F);
    EXPECT_EQ(Loss(open), DamageOf("ability_brawlerpulse"));
    EXPECT_EQ(Loss(covered) + Loss(ally) + Loss(shooter) + Loss(target), 0U);
}

TEST_F(FirefightTest, ABlastCanBeSetToIgnoreCover) {
    AddWall({0, 30, 36}, {100, 60, 1});
    Refit(ArmAndFire("Hermits_AcidMortar"), "components: [WeaponConstShootingSpeedSettings, "
                                            "SimpleProjectileDescription, AoeDamageSettings: {ignoreObstacles: true}]");
    Pass(1);
    EXPECT_EQ(Loss(target), DamageOf("hermits_acidmortar"));
}

TEST_F(FirefightTest, AProjectileFiresOthersInFlight) {
    const std::string rules = "type: ProjectileSettings\nhitRules: {rules: [{type: HitAndDestroy, mask: [HitBox]}]}\n";
    content.Add("Dart", rules + "name: Dart\nlifeCycle: {distance: 200}\nspeedSettings: {constant: 300}");
    content.Add("Drone", "components:\n  - BulletViewController: {projectileSpawnPoints: ['@']}");
    content.Add("Darts", "type: ShootingSettingsDescription\nbalancePrefix: dart\nclipCapacity: 9\nshootSpeed: "
                         "{constant: {timeBetweenShots: 0.05}}\nprojectiles: [Test/Dart]");
    content.Add("Carrier", rules + R"(name: Carrier
modelReference: Test/Drone
shootingSettings:
  - {trigger: {always: {}}, aim: {characterTarget: {}}, shootingSettings: Test/Darts, shootingLimit: {destroyAfter: 3}})");
    Refit(ArmAndFire("Empyreals_UnlimitedGun"),
          "with: {projectile: Test/Carrier}\ncomponents: [WeaponConstShootingSpeedSettings]");
    Pass(FrameSeconds);
    HoldTrigger(shooter, false);
    Pass(2);
    EXPECT_EQ(Loss(target), 3 * DamageOf("empyreals_unlimitedgun"));
    EXPECT_EQ(Count(ClientMatcher::Projectile) + Count(ClientMatcher::ProjectileShooting), 0);
}

TEST_F(FirefightTest, AClipMayHoldMoreRoundsThanTheWeaponShows) {
    ClientEntity& weapon = ArmAndFire("Empyreals_AutoCannon");
    content.Add(
        "Out",
        "type: AnimationClip\nname: Out\nlength: 0.1\ntracks: [{property: position.z, keys: [[0, 0], [0.1, 1]]}]");
    Refit(weapon, R"(components:
  - WeaponConstShootingSpeedSettings
  - SimpleProjectileDescription
  - WeaponReloadingAnimation: {reloadingObjects: ["@Round"], fireAnimation: Out, reloadingAnimation: Out}
children:
  - {name: Round, ClipPlayer: {clips: [Test/Out]}})");
    ASSERT_TRUE(RunUntil([&] { return weapon.isWeaponClipReloading(); }));
    Pass(0.2F);
    EXPECT_FLOAT_EQ(weapon.view().Controller->Transform().FindDescendant("Round")->LocalPosition().z, 1);
}

TEST_F(FirefightTest, AMortarShellClearsLowCover) {
    const ClientEntity& far = Spawn(Enemy, {60, 0, 70});
    AddWall({30, 4, 35}, {40, 8, 1});
    ArmAndFire("Hermits_AcidMortar");
    AimAt(shooter, far);
    Pass(3);
    EXPECT_GT(Loss(far), 0U);
}

TEST_F(FirefightTest, AMissileFollowsATargetThatMoves) {
    ArmAndFire("Vezavid_HomingStation");
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::Projectile) > 0; }));
    HoldTrigger(shooter, false);
    target.ReplacePosition({{20, 0, 60}});
    target.view().Controller->Transform().SetPosition(target.position().value);
    Pass(3);
    EXPECT_EQ(Loss(target), DamageOf("vezavid_homingstation"));
}

TEST_F(FirefightTest, AMissileWithoutATargetFliesToTheAimPoint) {
    ArmAndFire("Vezavid_HomingStation");
    AimUtils::ClearAimTarget(shooter, client);
    Pass(2);
    EXPECT_GT(Loss(target), 0U);
}

TEST_F(FirefightTest, HeavyShotsAndBlastsShakeTheCamera) {
    Arm(shooter, "Empyreals_Railgun", 1);
    ArmAndFire("Hermits_AcidMortar");
    Pass(FrameSeconds);
    HoldTrigger(shooter, false);
    EXPECT_EQ(cameraInfluences, 1);
    Pass(2);
    EXPECT_GT(cameraInfluences, 1);
}

TEST_F(FirefightTest, AnAnimationEventShakesTheCameraOnlyOnThePlayersOwnRobot) {
    auto& maker = assets
                      .Instantiate(content.Add("Stomper", R"(components:
  - TweenCameraShakeInfluenceDescription: {shakeConfig: {data: {strength: 1}}}
  - CharacterAnimationEventCameraInfluenceMaker: {eventNameInfluencesMap: [{key: stomp, influences: ["@"]}]})"))
                      .Get<CharacterAnimationEventCameraInfluenceMaker>();
    for (ClientEntity* robot : {&target, &shooter}) {
        maker.EmbedToEntity(contexts, *robot);
        maker.Receive("stomp");
        maker.Receive("wave");
        maker.DetachFromEntity(*robot);
        maker.Receive("stomp");
        EXPECT_EQ(cameraInfluences, robot == &shooter ? 1 : 0);
    }
}

TEST_F(FirefightTest, ViewsAreNamedAndUsedAgain) {
    EXPECT_EQ(shooter.view().Controller->Transform().Name(), Format("Scout(actor_id=1,entity_id={0})", IdOf(shooter)));

    ClientEntity& first = client.CreateEntity();
    IViewController& view = views.CreateVfx(contexts, first, "Effects/Impact", {}, {}, nullptr);
    views.DestroyView(first, view);
    views.DestroyView(first, view);
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(&views.CreateVfx(contexts, client.CreateEntity(), "Effects/Impact", {}, {}, nullptr), &view);
    EXPECT_NE(&views.CreateVfx(contexts, client.CreateEntity(), "Effects/Impact", {}, {}, nullptr), &view);

    EXPECT_THROW(views.CreateView(contexts, client.CreateEntity(), "Effects/Impact"), Exception);
}

TEST_F(FirefightTest, AnEffectWhoseOwnerIsGoneShowsWhereItWasAsked) {
    SceneObject& owner = world.Create("Owner");
    owner.SetPosition({0, 5, 10});
    client.CreateEntity().AddVfxRequest({"Effects/Weapons/PlasmaHit", {1, 5, 10}, Vector3::Up, owner});
    Pass(FrameSeconds);
    owner.Destroy();
    world.Tick(0);
    Pass(2 * FrameSeconds);

    ASSERT_EQ(Count(ClientMatcher::Vfx), 1);
    for (const ClientEntity& effect : client.GetGroup(ClientMatcher::Vfx)) {
        EXPECT_EQ(effect.view().Controller->Transform().Position(), Vector3(1, 5, 10));
    }
}

}
}
