/*
 * Fires weapons from one robot at another on a bare range and checks what follows in health,
 * camera shake, sound, animation and visual effects. Many tests arm a shipped weapon and then use
 * Refit to swap its view for a short YAML template, so that a single behaviour can be seen apart
 * from the rest. Content added under a plain name is referred to with the prefix Test/. Time moves
 * on through Pass and RunUntil, and the outcome is read from the client's entity groups, from
 * scene objects found by name or from the cameraInfluences counter.
 */
#include <gtest/gtest.h>

#include "client/battle/combat_views/effects/vfx_view_controller.h"
#include "client/battle/combat_views/sounds/sound_tracker.h"
#include "client/battle/movement_views/camera_effects.h"
#include "client/scene/weapon_mounts.h"
#include "client/support/firing_range.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_engine.h"
#include "platform/graphics/particle_system.h"
#include "shared/entities/twins.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/views/view_components.h"
#include "shared/weapons/balance_components.h"

namespace Qel::Lumo::Client {
namespace {

// The fixture puts the shooter at the origin and an enemy 40 units ahead of it on z. Both are
// spawned by member initialisers, which run after the FiringRange base is built and before the
// constructor's body, so the robots exist by the time the floor is added.
struct FirefightTest : testing::Test, FiringRange {
    // The floor is one unit thick and centred at -0.5, which puts its top at y = 0, the height at
    // which the robots are spawned.
    FirefightTest() { AddWall({0, -0.5F, 0}, {600, 1, 600}); }

    // Leaves the trigger held, so a test that wants a single shot has to release it after a frame.
    // The weapon is returned so that Refit can work on it before time moves on.
    ClientEntity& ArmAndFire(std::string_view weaponId) {
        ClientEntity& weapon = Arm(shooter, weaponId);
        AimAt(shooter, target);
        HoldTrigger(shooter);
        return weapon;
    }

    /// Gives a weapon another template, written in place over the kit's, with the numbers of its own table.
    void Refit(ClientEntity& weapon, const std::string& yaml) {
        // The mount is reached through the old view, so it has to be read before that view is
        // destroyed; the new one is hung in the same place.
        SceneObject* mount = weapon.view().Controller->Transform().Parent();
        views.DestroyView(weapon, *weapon.view().Controller);
        weapon.RemoveView();
        weapon.RemoveWeaponBalance();
        weapon.RemoveWeaponVisualDefinitions();
        // The counter gives each template its own name, Gun1, then Gun2, as one test refits the
        // same weapon twice with different content. The caller's text is appended to the line that
        // names the base, so it must consist of top-level keys.
        views.CreateView(
            contexts, weapon,
            assets.Instantiate(content.Add(Format("Gun{0}", ++refits), "use: Kit/Weapon/Base\n" + yaml), mount));
    }

    // Reads the damage from the shipped configuration, so expectations follow the balance tables
    // instead of repeating numbers. The ids are given in lower case here, unlike the names passed
    // to Arm.
    static std::uint32_t DamageOf(const char* weapon) {
        return Qel::Testing::ShippedConfig()->Weapons.at(Engine::BlueprintId(weapon))->Damage;
    }

    // Takes Health as what the robot started with: 19,400 left means a loss of 600. The
    // subtraction is unsigned, so a robot with more than Health would give a huge number instead
    // of a negative one.
    std::uint32_t Loss(const ClientEntity& robot) const { return Health - HealthOf(robot); }

    int refits = 0;
    static constexpr std::uint32_t Health = 20'000;
    ClientEntity& shooter = Spawn(Player, {0, 0, 0});
    ClientEntity& target = Spawn(Enemy, {0, 0, 40}, "spitfire");
};

TEST_F(FirefightTest, AProjectileFiresOthersInFlight) {
    const std::string rules = "type: ProjectileSettings\nhitRules: {rules: [{type: HitAndDestroy, mask: [HitBox]}]}\n";
    content.Add("Dart", rules + "name: Dart\nlifeCycle: {distance: 200}\nspeedSettings: {constant: 300}");
    content.Add("Drone", "components:\n  - BulletViewController: {projectileSpawnPoints: ['@']}");
    content.Add("Darts", "type: ShootingSettingsDescription\nbalancePrefix: dart\nclipCapacity: 9\nshootSpeed: "
                         "{constant: {timeBetweenShots: 0.05}}\nprojectiles: [Test/Dart]");
    // The carrier fires darts at the target while it flies. Their clip holds 9, but the shooting
    // limit destroys the carrier after 3, so the limit and not an empty clip ends the fire.
    content.Add("Carrier", rules + R"(name: Carrier
modelReference: Test/Drone
shootingSettings:
  - {trigger: {always: {}}, aim: {characterTarget: {}}, shootingSettings: Test/Darts, shootingLimit: {destroyAfter: 3}})");
    Refit(ArmAndFire("Empyreals_UnlimitedGun"),
          "with: {projectile: Test/Carrier}\ncomponents: [WeaponConstShootingSpeedSettings]");
    // The trigger is held for one frame to send out a single carrier; darts from a second one
    // would upset the exact count of three.
    Pass(FrameSeconds);
    HoldTrigger(shooter, false);
    Pass(2);
    // Each dart deals the damage of the weapon that fired the carrier, and the carrier adds no hit
    // of its own.
    EXPECT_EQ(Loss(target), 3 * DamageOf("empyreals_unlimitedgun"));
    EXPECT_EQ(Count(ClientMatcher::Projectile) + Count(ClientMatcher::ProjectileShooting), 0);
}

TEST_F(FirefightTest, AClipMayHoldMoreRoundsThanTheWeaponShows) {
    ClientEntity& weapon = ArmAndFire("Empyreals_AutoCannon");
    // The clip moves its object from z = 0 to z = 1 in 0.1 seconds. It serves for firing and for
    // reloading alike, and the template offers just one round to animate however many shots are
    // fired.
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
    // Twice the length of the clip, so the round must have reached the end at z = 1.
    Pass(0.2F);
    EXPECT_FLOAT_EQ(weapon.view().Controller->Transform().FindDescendant("Round")->LocalPosition().z, 1);
}

TEST_F(FirefightTest, ARotaryGunJuddersWhileItFiresAndTiltsToReload) {
    const ClientEntity& weapon = ArmAndFire("Hermits_ARMG");
    const SceneObject& gun = *weapon.view().Controller->Transform().FindDescendant("Gun");
    Pass(1);
    // The reloading check makes sure that the backward kick comes from firing and not from the
    // reload that follows.
    EXPECT_TRUE(RunUntil([&] { return gun.LocalPosition().z < -0.1F && !weapon.isWeaponClipReloading(); }));
    ASSERT_TRUE(RunUntil([&] { return weapon.isWeaponClipReloading(); }));
    // With the trigger still held, the gun would start to fire again after the reload and never
    // come to rest for the last check.
    HoldTrigger(shooter, false);
    Pass(0.5F);
    EXPECT_GT(Angle(gun.LocalRotation(), Quaternion::Identity), 20);
    Pass(2);
    // Neither term can be negative, so one small sum proves that rotation and position are both
    // back at rest.
    EXPECT_LT(Angle(gun.LocalRotation(), Quaternion::Identity) + Length(gun.LocalPosition()), 0.05);
}

TEST_F(FirefightTest, AFastGunMayHaveOneSoundAndOneClipThatLoopWhileItFires) {
    ClientEntity& weapon = ArmAndFire("Hermits_ARMG");
    // Pump keeps the gun between 1 and 2 for as long as it loops, and Rest brings it down from 1
    // to 0. A height of at least 1 therefore means that the gun is firing, at whatever point of
    // the loop it is read.
    content.Add("Pump", "{type: AnimationClip, tracks: [{target: Gun, property: position.y, keys: [[0, 1], [1, 2]]}]}");
    content.Add("Rest",
                "{type: AnimationClip, tracks: [{target: Gun, property: position.y, keys: [[0, 1], [0.1, 0]]}]}");
    Refit(weapon, R"(edit: {ShotSound: {SoundTrackerShootingSubViewController: {delayBorder: 0.2}}}
components:
  - WeaponConstShootingSpeedSettings
  - SimpleProjectileDescription
  - SoundMapControllerPart: {eventMaps: {StartShoot: Play_Jet_LP, FinishShoot: Stop_Jet_LP}}
  - WeaponAnimationV2: {loopShotAnimation: Test/Pump, endShotAnimation: Test/Rest})");
    const SceneObject& gun = *weapon.view().Controller->Transform().FindDescendant("Gun");
    // Going through the cycle twice shows that sound and clip can start again after they have been
    // stopped.
    for (const bool isFiring : {true, false, true, false}) {
        HoldTrigger(shooter, isFiring);
        Pass(1);
        EXPECT_EQ(world.Get<SoundEngine>().IsPlaying("Play_Jet_LP"), isFiring);
        EXPECT_EQ(gun.LocalPosition().y >= 1, isFiring);
    }
}

TEST_F(FirefightTest, ASecondClipMayJoinTheShotsAndAnotherTakeOverAtFullSpeed) {
    // Each clip holds the gun at a fixed height, Low at 1 and High at 3, so the height alone tells
    // which clip plays: 3 is High by itself, and anything clearly between the two is a mix.
    content.Add(
        "Low",
        "{type: AnimationClip, name: Low, tracks: [{target: Gun, property: position.y, keys: [[0, 1], [1, 1]]}]}");
    content.Add(
        "High",
        "{type: AnimationClip, name: High, tracks: [{target: Gun, property: position.y, keys: [[0, 3], [1, 3]]}]}");
    ClientEntity& weapon = ArmAndFire("Vezavid_Chaingun");
    // The trigger stays held from ArmAndFire through both refits, so each template is measured
    // after two seconds of fire.
    const auto heightWith = [&](const std::string& animation) {
        Refit(weapon, "components: [WeaponShootingSpeedSettings, SimpleProjectileDescription, " + animation + "]");
        Pass(2);
        return weapon.view().Controller->Transform().FindDescendant("Gun")->LocalPosition().y;
    };
    // At full speed the second loop replaces the first. If they were mixed, the height would fall
    // short of 3.
    EXPECT_NEAR(heightWith("WeaponAnimationV2: {loopShotAnimation: Test/Low, maxLoopShotAnimation: Test/High}"), 3,
                0.01);
    const float blended =
        heightWith("ClipPlayer: {clips: [Test/Low, Test/High]}, WeaponAnimation: {animationComponent: '@', "
                   "shotAnimation: Low, secondaryShotAnimation: High}");
    EXPECT_TRUE(blended > 1.1F && blended < 2.9F) << blended;
}

TEST_F(FirefightTest, OneHitMayRunSeveralActions) {
    // The list names the same maker twice, so one hit has to count as 2. That holds as long as
    // just one shell lands within the second that passes.
    Refit(ArmAndFire("Hermits_AcidMortar"), R"(components:
  - WeaponConstShootingSpeedSettings
  - SimpleProjectileDescription
  - ProjectileMultiplyHitActions: {hitActions: ["@Shake", "@Shake"]}
children:
  - name: Shake
    CreateImpulseCameraInfluenceDescription: {radius: 30, min: Camera/NoShake, max: Camera/BlastShake}
    HitProjectileCameraInfluenceMaker: {influences: ["@Shake"]})");
    Pass(1);
    EXPECT_EQ(cameraInfluences, 2);
}

TEST_F(FirefightTest, ASlotTurnsWithTheProgressOfItsMount) {
    const SceneObject& mount = assets.Instantiate(content.Add("Mount", R"(rotation: [45, 0, 0]
WeaponRotationProgress: {curve: [[0, 0], [0.25, 1]]}
children:
  - {name: Slot, rotation: [0, 10, 0], WeaponSlotRotationByProgress: {weaponRotationProgress: "@", end: [0, 40, 0]}})"));
    // The mount belongs to no robot here, so its correctors are set up and stepped by hand for one
    // frame.
    for (BaseCorrector* corrector : mount.FindAllInChildren<BaseCorrector>()) {
        corrector->Init(&contexts, nullptr);
        corrector->CustomUpdate(FrameSeconds);
    }
    // The tilt of 45 degrees is 0.125 of a full turn, halfway to the 0.25 at which the curve
    // reaches 1, so the progress is 0.5. Half of the end angle of 40 is 20, and added to the
    // slot's own 10 it makes 30.
    EXPECT_NEAR(mount.FindDescendant("Slot")->LocalEulerAngles().y, 30, 0.01);
}

TEST_F(FirefightTest, AWeaponWithMountSettingsSitsAsTheySayAndLeavesTheAimingToItsMount) {
    ClientEntity& weapon = Arm(shooter, "Vezavid_HeavyChaingun", 2);
    Refit(weapon, R"(components:
  - WeaponMountSettings:
      weaponMountInfos:
        - {weaponMountPointDirection: Left, mountPoint: "@", scale: 3}
        - {weaponMountPointDirection: Top, mountPoint: "@Foot", scale: 2}
children: [{name: Foot, position: [0, -0.25, 0]}])");
    SceneObject& gun = weapon.view().Controller->Transform();
    gun.Get<WeaponMountSettings>().ApplySettings();
    // This enemy stands off to the side, so a gun that did its own aiming would have to turn away
    // from identity.
    AimAt(shooter, Spawn(Enemy, {10, 0, 40}));
    Pass(0.5F);
    // The Top entry applies: its foot lies at -0.25, doubled by the scale to -0.5, and the gun is
    // raised by 0.5 to bring the foot onto the mount. The Left entry, whose point is the gun
    // itself, would give no such offset.
    EXPECT_EQ(gun.LocalPosition(), Vector3(0, 0.5F, 0));
    EXPECT_EQ(gun.LocalRotation(), Quaternion::Identity);
}

TEST_F(FirefightTest, TrackersSoundStatesThatNoShippedRobotHas) {
    content.Add("Ghost", R"(use: Characters/spitfire
components:
  - SubViewControllerPart: {subViewBehaviours: ["@Cloak", "@Wheels", "@Horn"]}
  - SoundMapControllerPart:
      eventMaps: {StartInvisible: Play_Ability_On, FinishInvisible: Play_Ability_Off, StartHealing: Play_Beacon_LP,
        StopHealing: Stop_Beacon_LP, StartTransportModeAbility: Play_Lift_LP, FinishTransportModeAbility: Stop_Lift_LP}
      customEventMaps: {open: Play_Reload}
children:
  - {name: Cloak, SoundTrackerInvisibleAbilitySubViewController: {}}
  - {name: Wheels, SoundTrackerTransportModeAbilitySubViewController: {}}
  - {name: Horn, SoundTrackerExternalControlSubViewController: {startEvent: StartHealing, stopEvent: StopHealing}}
  - name: Hatch
    Animator:
      graph:
        parameters: {Open: trigger}
        layers:
          - states:
              - {name: Shut, transitions: [{to: Open, when: [Open]}]}
              - {name: Open, actions: [{type: SoundTrackerAnimatorStateBehaviour, enterEventName: open}]})");
    views.DestroyView(target, *target.view().Controller);
    target.RemoveView();
    SceneObject& ghost = assets.Instantiate("Test/Ghost");
    views.CreateView(contexts, target, ghost);
    // Listening starts after the new view is in place, so the list holds just what the steps below
    // cause. It is declared before the subscription and therefore outlives it.
    std::vector<std::string> heard;
    const auto listening = world.Get<SoundEngine>().Posted.Subscribe(
        [&](const std::string& event, SceneObject&) { heard.push_back(event); });

    auto& horn = ghost.FindDescendant("Horn")->Get<SoundTrackerExternalControlSubViewController>();
    horn.PlaySound();
    // The repeated true must stay silent, because a tracker sounds when a state changes and not
    // while it lasts. Invisibility is set on the twin, while the move behaviour is written
    // straight to the client's entity.
    for (const bool isOn : {true, true, false}) {
        FindTwin(target, contexts)->isInvisible(isOn);
        target.ReplacePhysicsMoveBehaviour(
            {isOn ? PhysicsMoveBehaviourKind::TransportMode : PhysicsMoveBehaviourKind::Unknown});
        Pass(0.1F);
    }
    horn.StopSound();
    // The trigger takes the animator from Shut to Open. Entering that state raises the custom
    // event open, which the sound map turns into Play_Reload.
    ghost.FindDescendant("Hatch")->Get<Animator>().SetTrigger("Open");
    Pass(0.1F);
    EXPECT_EQ(heard, (std::vector<std::string>{"Play_Beacon_LP", "Play_Ability_On", "Play_Lift_LP", "Play_Ability_Off",
                                               "Stop_Lift_LP", "Stop_Beacon_LP", "Play_Reload"}));
}

TEST_F(FirefightTest, AMortarShellClearsLowCover) {
    const ClientEntity& far = Spawn(Enemy, {60, 0, 70});
    // The straight line from the shooter to the far robot crosses (30, 35) on the ground, right
    // where this wall stands, 8 units high. A shell can do damage beyond it only by passing over.
    AddWall({30, 4, 35}, {40, 8, 1});
    ArmAndFire("Hermits_AcidMortar");
    // Replaces the aim that ArmAndFire set on the nearer target, before any time has passed.
    AimAt(shooter, far);
    Pass(3);
    EXPECT_GT(Loss(far), 0U);
}

TEST_F(FirefightTest, AMissileFollowsATargetThatMoves) {
    ArmAndFire("Vezavid_HomingStation");
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::Projectile) > 0; }));
    // Releasing the trigger as soon as a missile is in the air keeps the loss down to a single
    // hit.
    HoldTrigger(shooter, false);
    target.ReplacePosition({{20, 0, 60}});
    // The scene object is moved together with the position component, so that the two agree on
    // where the target is.
    target.view().Controller->Transform().SetPosition(target.position().value);
    Pass(3);
    EXPECT_EQ(Loss(target), DamageOf("vezavid_homingstation"));
}

/// Missiles of both kinds of description, fired far from the world's origin, by which they must not steer.
TEST_F(FirefightTest, AMissileWithoutATargetFliesOnFromWhereItWasFired) {
    content.Add("Seeker", R"(type: ProjectileSettings
name: Seeker
modelReference: Projectiles/Rocket
launchSettings: {homing: {originalTrajectoryTime: 0.1}}
speedSettings: {constant: 40}
hitRules: {rules: [{type: HitAndDestroy, mask: [Default, HitBox, Shield]}]})");
    // The first round flies the shipped missile at x = 120, the second the Seeker at x = -120. A
    // missile that steered for the origin would drift towards x = 0 and miss the tolerance of 2
    // around the aim.
    for (const bool isSettingsFile : {false, true}) {
        ClientEntity& aside = Spawn(Player, {isSettingsFile ? -120.0F : 120.0F, 0, 0});
        ClientEntity& weapon = Arm(aside, "Vezavid_HomingStation");
        if (isSettingsFile) {
            Refit(weapon, "with: {projectile: Test/Seeker}\ncomponents: [WeaponConstShootingSpeedSettings]");
        }
        const Vector3 aim = aside.position().value + Vector3{0, 3, 80};
        AimUtils::SetAimPoint(aside, client, aim);
        HoldTrigger(aside);
        Maybe<Vector3> reached;
        ASSERT_TRUE(RunUntil([&] {
            for (const ClientEntity& missile : client.GetGroup(ClientMatcher::Projectile)) {
                // The distance check also keeps out missiles left over from the other round, whose
                // lane is 240 units away.
                if (missile.position().value.z > 70 && Distance(missile.position().value, aim) < 30) {
                    reached = missile.position().value;
                }
            }
            return reached.HasValue();
        })) << isSettingsFile;
        HoldTrigger(aside, false);
        EXPECT_NEAR(reached->x, aim.x, 2) << isSettingsFile;
    }
}

TEST_F(FirefightTest, HeavyShotsAndBlastsShakeTheCamera) {
    Arm(shooter, "Vezavid_FlakCannon", 1);
    ArmAndFire("Hermits_AcidMortar");
    Pass(FrameSeconds);
    HoldTrigger(shooter, false);
    // One frame of fire gives one influence. The trigger is then released, so what is added in the
    // next two seconds is put down to the shells landing.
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
    // The counter is never reset, so the enemy has to come first: it leaves 0, and the player's
    // robot then adds exactly 1. The unmapped event wave and the stomp sent after detaching must
    // add nothing in either round.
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
    // Destroying a view twice must not offer it for use twice. If it did, the second of the two
    // effects created below would get the same view as the first.
    views.DestroyView(first, view);
    EXPECT_FALSE(view.IsActive());
    const std::vector<ParticleSystem*> particles = view.Transform().FindAllInChildren<ParticleSystem>();
    ASSERT_EQ(particles.size(), 3);
    // Stopped by hand, so that emission seen after the view is used again can only come from a
    // restart.
    for (ParticleSystem* each : particles) {
        each->Stop();
    }
    EXPECT_EQ(&views.CreateVfx(contexts, client.CreateEntity(), "Effects/Impact", {}, {}, nullptr), &view);
    for (ParticleSystem* each : particles) {
        EXPECT_TRUE(each->IsEmitting()) << "an effect used again plays from the start";
    }
    EXPECT_NE(&views.CreateVfx(contexts, client.CreateEntity(), "Effects/Impact", {}, {}, nullptr), &view);

    // An asset that CreateVfx accepts is refused as an ordinary view.
    EXPECT_THROW(views.CreateView(contexts, client.CreateEntity(), "Effects/Impact"), Exception);
}

TEST_F(FirefightTest, AnEffectWhoseOwnerIsGoneShowsWhereItWasAsked) {
    SceneObject& owner = world.Create("Owner");
    owner.SetPosition({0, 5, 10});
    client.CreateEntity().AddVfxRequest({"Effects/Weapons/PlasmaHit", {1, 5, 10}, Vector3::Up, owner});
    // After this frame the request has been made but its effect isn't shown yet, so the owner
    // disappears between the two.
    Pass(FrameSeconds);
    owner.Destroy();
    world.Tick(0);
    Pass(2 * FrameSeconds);

    ASSERT_EQ(Count(ClientMatcher::Vfx), 1);
    for (const ClientEntity& effect : client.GetGroup(ClientMatcher::Vfx)) {
        // This is the point named in the request, one unit beside where the owner stood.
        EXPECT_EQ(effect.view().Controller->Transform().Position(), Vector3(1, 5, 10));
    }
}

TEST_F(FirefightTest, AnEffectFollowsAMovingOwnerAndEndsWithItButIgnoresAStaticOne) {
    for (const bool isStatic : {false, true}) {
        SCOPED_TRACE(isStatic ? "static" : "moving");
        SceneObject& owner = world.Create("Owner");
        owner.SetStatic(isStatic);
        owner.SetPosition({0, 5, 10});
        client.CreateEntity().AddVfxRequest({"Effects/Weapons/PlasmaHit", {1, 5, 10}, Vector3::Up, owner});
        Pass(2 * FrameSeconds);
        ASSERT_EQ(Count(ClientMatcher::Vfx), 1);
        const ClientEntity& effect = *client.GetGroup(ClientMatcher::Vfx).begin();
        const auto& view = dynamic_cast<const VfxViewController&>(*effect.view().Controller);
        // Following is recorded as a virtual parent, which an effect on a static owner doesn't
        // get.
        EXPECT_EQ(view.VirtualParent(), isStatic ? nullptr : &owner);

        owner.Destroy();
        world.Tick(0);
        Pass(FrameSeconds);
        // In the moving case the effect's entity has left the group by now, so the references
        // taken above must not be used from here on.
        EXPECT_EQ(Count(ClientMatcher::Vfx), isStatic ? 1 : 0) << "only an effect that follows ends with its owner";
        Pass(2);
    }
}

TEST_F(FirefightTest, NoMoreEffectsOfAKindShowAtOnceThanItAllowsWhateverOthersShow) {
    // Both kinds share the place, the radius and a timer of 5 seconds, which outlasts the few
    // frames of this test. Only the cap sets them apart, so a missing effect can't have simply run
    // out.
    content.Add("Capped", "VfxViewController: {timer: 5, checkRadius: 2, maxEffectsCount: 2}");
    content.Add("Free", "VfxViewController: {timer: 5, checkRadius: 2}");
    const auto request = [&](const char* name, int count) {
        for (int i = 0; i < count; ++i) {
            client.CreateEntity().AddVfxRequest({name, {1, 5, 10}, Vector3::Up, {}});
        }
    };
    const auto shown = [&](const char* name) {
        return std::ranges::count_if(client.GetGroup(ClientMatcher::Vfx),
                                     [&](const ClientEntity& effect) { return effect.vfx().asset == name; });
    };
    request("Test/Capped", 3);
    request("Test/Free", 2);
    // Asked for in one frame, shown in the next.
    Pass(2 * FrameSeconds);
    EXPECT_EQ(shown("Test/Capped"), 2);
    EXPECT_EQ(shown("Test/Free"), 2);

    // The order is turned round, so the uncapped kind is now asked for first. It grows from 2 to 3
    // next to a full Capped, while the further Capped request is dropped.
    request("Test/Free", 1);
    request("Test/Capped", 1);
    Pass(2 * FrameSeconds);
    EXPECT_EQ(shown("Test/Capped"), 2);
    EXPECT_EQ(shown("Test/Free"), 3);
}

} // namespace
} // namespace Qel::Lumo::Client
