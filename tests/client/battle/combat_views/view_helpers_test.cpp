/*
 * Checks small view parts one by one: HUD markers, the shooting joystick, the turret preview,
 * weapon effects, angle reading and mounted groups. The ViewHelpers tests need a running battle
 * and mostly build their view from YAML through Show. The effect tests then drive a part by hand,
 * calling Handle and collecting the requests it leaves in the client's context, so their time
 * passes only as they say. The plain tests at the end need no battle, and at most a bare scene
 * world.
 */
#include <bit>
#include <random>

#include "client/battle/combat_views/abilities/turret_ability_preview.h"
#include "client/battle/combat_views/effects/trail_sub_views.h"
#include "client/battle/combat_views/weapons/shot_effects.h"
#include "client/battle/game/battle_hud_service.h"
#include "client/battle/hud/controls/shooting_joystick.h"
#include "client/battle/hud/window/visibility_markers.h"
#include "client/scene/weapon_mounts.h"
#include "client/support/running_battle.h"
#include "platform/assets/assets.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderable.h"
#include "platform/math/euler_angles.h"
#include "platform/physics/colliders.h"
#include "platform/support/test_world.h"
#include "shared/abilities/process_components.h"
#include "shared/views/view_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

struct ViewHelpers : RunningBattle {
    /// Under the battle's HUD window.
    SceneObject& Show(const std::string& yaml) {
        // The old text is ignored, so the YAML given becomes the whole asset. It has to be in
        // place before Instantiate asks for it.
        Edit("Test/View.yaml", [&](auto) { return yaml; });
        Enter();
        SceneObject& view = World().Get<Assets>().Instantiate("Test/View", &Hud().Object());
        // One frame passes before the view is handed back, so tests meet it after its first
        // update.
        RunFor(FrameSeconds);
        return view;
    }

    // There is a HUD to find only once the battle has been entered.
    EngineBattleHudService& Hud() { return *World().FindAll<EngineBattleHudService>().at(0); }

    // Parts register a process under their name when embedded, so this count tells whether they
    // are attached, and attached just once.
    int ProcessesNamed(std::string_view name) {
        int count = 0;
        for (const ClientEntity& entity : Ecs().client().GetGroup(ClientMatcher::Process)) {
            count += entity.process().name == Symbol::ValueOf(name) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ViewHelpers, AMarkerFollowsItsPointButIsParkedForOneBehindTheCamera) {
    Enter();
    IVisibilityMarkerUI& marker = Hud().CreateVisibilityMarker();
    // Held as a Ref because the object is destroyed during the test: the last check asks the Ref
    // whether it still exists, which a plain reference could not tell.
    const Ref<SceneObject> object = dynamic_cast<SceneComponent&>(marker).Object();
    marker.SetUnion(Union::Enemy);
    // The third number is the depth: 5 lies in front of the camera, while -5 below lies behind it
    // at the same screen point.
    marker.Move({300, 200, 5});
    RunFor(FrameSeconds);
    EXPECT_LT(Distance(object->Get<RectTransform>().ScreenRect().Center(), {300, 200}), 0.1);
    EXPECT_GT(object->Get<Graphic>().GetColor().r, 2 * object->Get<Graphic>().GetColor().b);

    marker.Move({300, 200, -5});
    RunFor(FrameSeconds);
    // Parked means outside the HUD's rectangle, so the marker's centre is tested against it.
    EXPECT_FALSE(
        Hud().Object().Get<RectTransform>().ContainsScreenPoint(object->Get<RectTransform>().ScreenRect().Center()));
    Hud().RemoveVisibilityMarker(marker);
    RunFor(FrameSeconds);
    EXPECT_FALSE(object);
}

TEST_F(ViewHelpers, AShootingJoystickShootsOnlyWhileAFingerThatCameDownInItsAreaIsOnIt) {
    SceneObject& view = Show(R"(Rect: [200, 200]
ShootingJoystick: {stick: "@", knob: "@Knob", shootArea: "@Area"}
children: [{name: Knob, Rect: [20, 20]}, {name: Area, Rect: [60, 60]}])");
    auto& joystick = view.Get<ShootingJoystick>();
    // A point on the right edge of the area. With 0 added it still counts as inside; one unit
    // further it is outside the 60-wide area, though well within the 200-wide view, so the view's
    // own rectangle must not be what decides.
    const Vector2 corner = view.FindDescendant("Area")->Get<RectTransform>().WorldCorners()[2].XY();
    for (const float beyond : {0.0F, 1.0F}) {
        joystick.OnPointerDown({.position = corner + Vector2{beyond, 0}});
        EXPECT_EQ(joystick.IsShoot(), beyond == 0);
        // Released at the corner in both rounds, so the joystick is idle again before the next
        // touch.
        joystick.OnPointerUp({.position = corner});
        EXPECT_FALSE(joystick.IsShoot());
    }
}

TEST_F(ViewHelpers, ATurretPreviewDissolvesItsHologramAsTheTurretAppearsAndGivesTheirMaterialsBack) {
    // The clip moves HoloToTurretPos from 0 to 0.25 within 0.1 s, and the test waits 0.3 s, so the
    // value has settled. The hologram's cutoff is then 0.25 itself, and the turret's is the rest,
    // 1 - 0.25 = 0.75.
    SceneObject& view = Show(R"(TurretAbilityPreview: {HoloRenderer: "@Holo", TurretRenderer: "@Turret"}
ClipPlayer: {autoPlay: Blend, clips: [{name: Blend, tracks: [{property: HoloToTurretPos, keys: [[0, 0], [0.1, 0.25]]}]}]}
children:
  - {name: Holo, Mesh: {material: Effects/Hologram}, children: [{name: Cap, Mesh: {material: Effects/Hologram}}]}
  - {name: Turret, components: [Mesh: {material: Vezavid/Armour}, Mesh: {material: Vezavid/Accent}]}
  - {name: Beside, Mesh: {material: Vezavid/Armour}})");
    RunFor(0.3F);
    const auto pieces = [&](std::string_view name) { return view.FindDescendant(name)->FindAll<Renderable>(); };
    const auto cutoff = [](const Renderable* piece) { return piece->SharedMaterial()->GetFloat("_Cutoff"); };
    for (const char* holo : {"Holo", "Cap"}) {
        EXPECT_FLOAT_EQ(cutoff(pieces(holo).at(0)), 0.25F) << holo;
    }
    // Compared by address: the two pieces began with the same material and must share a single
    // copy, not get one each.
    EXPECT_EQ(pieces("Holo").at(0)->SharedMaterial(), pieces("Cap").at(0)->SharedMaterial()) << "one copy a material";
    for (const Renderable* turret : pieces("Turret")) {
        EXPECT_FLOAT_EQ(cutoff(turret), 0.75F);
    }
    // This piece uses the same armour material as the turret. A cutoff still at 0 shows that the
    // dissolve was written to a copy and not to the shared material.
    EXPECT_FLOAT_EQ(cutoff(pieces("Beside").at(0)), 0) << "what shares a material but is no side is left alone";

    // Destroys the component alone; the pieces stay, so their materials can be looked at a frame
    // later.
    view.Get<TurretAbilityPreview>().Destroy();
    RunFor(FrameSeconds);
    Graphics& graphics = World().Get<Graphics>();
    EXPECT_EQ(pieces("Cap").at(0)->SharedMaterial(), graphics.FindMaterial("Effects/Hologram"));
    EXPECT_EQ(pieces("Turret").at(1)->SharedMaterial(), graphics.FindMaterial("Vezavid/Accent"));
    EXPECT_FLOAT_EQ(cutoff(pieces("Turret").at(0)), 0);
}

// Each step sets the weapon's state for a frame; the effect is asked for once a start, and again only after an end.
TEST_F(ViewHelpers, AStartOfFireEffectPlaysOnceAStartAndAgainOnlyAfterItsEnd) {
    // One way a weapon can begin to fire, where start(weapon, true) sets the state that means
    // firing and start(weapon, false) ends it.
    struct Case {
        const char* name;
        WeaponBalanceComponent balance;
        std::function<void(ClientEntity&, bool)> start;
    };
    const std::vector<Case> cases{
        {"before the shot",
         {.delayBeforeShot = 0.5F},
         [](ClientEntity& weapon, bool on) { on ? weapon.ReplaceShotDelay({0.5F}) : weapon.RemoveShotDelay(); }},
        {"single shot", {}, [](ClientEntity& weapon, bool on) { weapon.isShoot(on); }},
        // A burst's component stays through the frames in which it owes no shot, as a remote weapon's does.
        {"burst",
         {.burst = WeaponBurstModeDescription{3, 0.1F}},
         [](ClientEntity& weapon, bool on) { weapon.ReplaceWeaponBurstSize({on ? 2U : 0U, 1}); }},
    };
    SceneObject& view = Show(R"(WeaponPlayFXOnStartShooting: {chargingVariantView: Effects/Weapons/RailCharge,
  fxParent: "@", timer: 0.2})");
    // The same part serves all cases, so each must detach it before the next embeds it in a weapon
    // of its own.
    auto& part = view.Get<WeaponPlayFXOnStartShooting>();
    ClientContext& client = Ecs().client();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ClientEntity& weapon = client.CreateEntity();
        weapon.AddWeaponClip({10});
        weapon.AddWeaponBalance(each.balance);
        part.EmbedToEntity(Ecs(), weapon);
        EXPECT_EQ(ProcessesNamed("Process.WeaponPlayFXOnStartShooting"), 1);
        int requests = 0;
        // Requests are destroyed as they are counted, so each is counted once. The battle does not
        // run meanwhile: the part's clock moves only by the seconds passed here.
        const auto frame = [&](float seconds) {
            part.Handle(Ecs(), weapon, seconds);
            for (ClientEntity& request : client.GetGroup(ClientMatcher::VfxRequest)) {
                requests += request.vfxRequest().effectName == "Effects/Weapons/RailCharge" ? 1 : 0;
                request.Destroy();
            }
        };
        // An idle frame comes first, so that what follows is a change from not firing to firing.
        frame(FrameSeconds);
        each.start(weapon, true);
        frame(FrameSeconds);
        // Half a second outlasts the 0.2 s timer, so the next start is free to play; it also shows
        // that a held start asks for nothing more.
        frame(0.5F);
        EXPECT_EQ(requests, 1) << "one effect for as long as the start holds";
        each.start(weapon, false);
        frame(FrameSeconds);
        each.start(weapon, true);
        frame(FrameSeconds);
        EXPECT_EQ(requests, 2) << "a new start after an end plays again";
        // Ends and starts again at once. Only two frames have passed since the second effect, less
        // than the timer, so the count stays at 2.
        each.start(weapon, false);
        frame(FrameSeconds);
        each.start(weapon, true);
        frame(FrameSeconds);
        EXPECT_EQ(requests, 2) << "but not within the timer";
        // Detaching must take the process away, or the next case would count two.
        part.DetachFromEntity(weapon);
        EXPECT_EQ(ProcessesNamed("Process.WeaponPlayFXOnStartShooting"), 0);
        weapon.Destroy();
    }
}

// The beam shows again at every start of firing; a reload, or the wind-up before a shot, is not firing.
TEST_F(ViewHelpers, ABeamEffectPlaysAtEachStartOfFiring) {
    SceneObject& view = Show(R"(WeaponLaserBeamFXControllerPart: {laserVariantView: Effects/Weapons/Designator,
  fxParent: "@"})");
    auto& part = view.Get<WeaponLaserBeamFXControllerPart>();
    ClientContext& client = Ecs().client();
    ClientEntity& weapon = client.CreateEntity();
    weapon.AddWeaponClip({10});
    part.EmbedToEntity(Ecs(), weapon);
    EXPECT_EQ(ProcessesNamed("Process.WeaponLaserBeamFXControllerPart"), 1);
    int beams = 0;
    // Sets the trigger state, lets the part handle one frame, then counts and clears the beams
    // asked for.
    const auto frame = [&](bool shoot) {
        weapon.isShoot(shoot);
        part.Handle(Ecs(), weapon, FrameSeconds);
        for (ClientEntity& request : client.GetGroup(ClientMatcher::VfxRequest)) {
            beams += request.vfxRequest().effectName == "Effects/Weapons/Designator" ? 1 : 0;
            request.Destroy();
        }
    };
    // The first frame asks for a beam, the second holds it, the third stops and the fourth asks
    // again: two in all.
    frame(true);
    frame(true);
    frame(false);
    frame(true);
    EXPECT_EQ(beams, 2) << "start, stop, start";
    // The weapon still says it shoots during the reload, so the part has to look at the reload
    // too; firing resumes as a new start.
    weapon.isWeaponClipReloading(true);
    frame(true);
    weapon.isWeaponClipReloading(false);
    frame(true);
    EXPECT_EQ(beams, 3) << "a reload ends the firing";
    // Again isShoot stays true throughout, and only the delay component marks the pause.
    weapon.ReplaceShotDelay({0.5F});
    frame(true);
    weapon.RemoveShotDelay();
    frame(true);
    EXPECT_EQ(beams, 4) << "so does the wind-up before a shot";
    part.DetachFromEntity(weapon);
    weapon.Destroy();
}

// Compares raw bits rather than floats, as == would let -0 pass for 0. The shorter functions must
// therefore give exactly what EulerAngles gives, the edge cases at the poles included.
TEST(ViewAngles, ReadTheSameBitsAsTheWholeEulerAngles) {
    // Chosen for the edges: both signs of the identity, pitches at and next to 90 degrees, a
    // negative zero, a yaw just short of a full turn and a half turn.
    std::vector<Quaternion> rotations{Quaternion::Identity,
                                      Quaternion{0, 0, 0, -1},
                                      Quaternion::Euler({90, 30, 0}),
                                      Quaternion::Euler({-90, 200, 10}),
                                      Quaternion::Euler({89.999F, 45, 3}),
                                      Quaternion::Euler({-0.0F, 359.99F, 0}),
                                      Quaternion::AngleAxis(180, Vector3::Up),
                                      Quaternion{0.5F, 0.5F, 0.5F, 0.5F} /* not of unit length below */};
    // About 2.04 long and added without normalizing, so the functions must also agree on rotations
    // that are not of unit length.
    rotations.push_back({0.7F, 0.1F, -0.2F, 1.9F});
    // Pitches whose cosine lies at the pole's, 1e-4, within a few steps of a float either way.
    for (float pitch = 89.9941F; pitch < 89.9945F; pitch = std::nextafter(pitch, 90.0F)) {
        // The cosine falls from about 1.03e-4 to 0.96e-4 over the loop, so both sides of the limit
        // are tried, once looking each way. A float step here is about 7.6e-6 degrees, which makes
        // some fifty pitches.
        rotations.push_back(Quaternion::Euler({pitch, 123, 7}));
        rotations.push_back(Quaternion::Euler({-pitch, -40, 0}));
    }
    // The fixed seed gives the same rotations at each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> part(-1, 1);
    for (int i = 0; i < 2000; ++i) {
        rotations.push_back(Normalized(Quaternion{part(random), part(random), part(random), part(random)}));
    }
    for (const Quaternion& rotation : rotations) {
        const Vector3 whole = rotation.EulerAngles();
        const PitchAndYaw some = PitchAndYawOf(rotation);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(some.pitch), std::bit_cast<std::uint32_t>(whole.x)) << rotation;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(some.yaw), std::bit_cast<std::uint32_t>(whole.y)) << rotation;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(YawDegreesOf(rotation)), std::bit_cast<std::uint32_t>(whole.y))
            << rotation;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PitchDegreesOf(rotation)), std::bit_cast<std::uint32_t>(whole.x))
            << rotation;
    }
}

// Takes off the nearest multiple of 90 degrees and leaves the rest: 100 loses 90 and keeps 10, 136
// is nearer to 180 and becomes -44, while 30 and -44 are within 45 of zero and stay.
TEST(GroupOrientationCompensation, TurnsAMountedGroupThatIsRolledOverByQuarterTurns) {
    // The least a mount needs here: an object that it points to without owning, and no tags.
    struct Node final : IHierarchyNode {
        SceneObject& Transform() const override { return *object; }
        std::vector<HierarchyNodeTag> NodeTags() const override { return {}; }
        SceneObject* object = nullptr;
    };
    SceneWorld world;
    Contexts contexts;
    Node node;
    node.object = &world.Create("Mount");
    // Degrees about the forward axis, before and after.
    for (const auto& [roll, left] : {std::pair(30.0F, 30.0F), {-44, -44}, {100, 10}, {-170, 10}, {136, -44}}) {
        SceneObject& group = world.Create("Group");
        group.SetLocalEulerAngles({0, 40, roll});
        group.Add<GroupOrientationCompensation>().OnMount(contexts, node);
        // Angles may be read as 316 instead of -44; DeltaAngle brings both to the same signed
        // value.
        EXPECT_NEAR(DeltaAngle(0, group.LocalEulerAngles().z), left, 0.01) << roll;
        // Only the roll may change; the yaw of 40 set above has to survive the turn.
        EXPECT_NEAR(group.LocalEulerAngles().y, 40, 0.01) << roll;
    }
}

TEST(SceneUtils, ADisplayPieceKeepsItsShapeAndMountSettingsOnly) {
    // Stands for whatever a display piece must lose. It sits on a child, so the sweep is proved to
    // go below the root.
    struct BattleLogic final : SceneComponent {};
    Testing::TestWorld scene;
    SceneObject& weapon = scene.world.Create("Weapon");
    weapon.Add<WeaponMountSettings>();
    weapon.Add<BoxCollider>();
    weapon.AddChild("Barrel").Add<BattleLogic>();

    SceneObjectExtensions::DestroySceneComponentsInChildren(weapon);
    // One pass of the scene lets the destruction take effect before anything is counted.
    scene.Pass(0.05F);
    // The mount settings and the collider, the two components added to the root.
    EXPECT_EQ(weapon.Components().size(), 2U);
    EXPECT_EQ(weapon.FindInChildren<BattleLogic>(), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
