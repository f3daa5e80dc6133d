/*
 * Stages battles in which one combat effect shows, checks it through the scene's objects and
 * materials, and saves a picture when a picture folder is set. Each fixture with a window builds
 * it from the options before its test body runs, so the size is settled before the battle is
 * entered. The tests then bring the robot into play, hold a key or wait for enemy fire, poll with
 * RunUntil until the effect is there, and only then measure and photograph. Where a robot is moved
 * by hand, its entity and its view are both set, so that neither lags behind the other.
 */
#include <cstdio>
#include <cstdlib>

#include "base/format.h"
#include "base/text.h"
#include "client/battle/combat_views/abilities/trajectory_guidelines.h"
#include "client/battle/combat_views/abilities/turret_ability_preview.h"
#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "client/support/duel.h"
#include "client/support/gui_stage.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/renderable.h"
#include "platform/graphics/ribbons.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/display.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/bots/visibility_components.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/loadout/ability_description.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/simulation/room.h"
#include "shared/targeting/visibility.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A hidden window for a test's battle, at LUMO_PICTURE_SIZE ("1280x720" unless told). It costs nothing until a
/// picture is taken, as a test's frames are not drawn; with LUMO_PICTURES set to a folder, pictures are saved there.
class PictureWindow {
public:
    // Writes into the fixture's options, so it has to be built before the game that reads them is
    // started.
    explicit PictureWindow(ApplicationOptions& options) {
        // The last argument keeps a driver that the environment already names, so a run can choose
        // another one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const char* size = std::getenv("LUMO_PICTURE_SIZE");
        // Only the numbers that match are written, so the member's defaults stand in for the rest:
        // "1920" gives 1920x720, and text without a leading number leaves 1280x720.
        std::sscanf(size != nullptr ? size : "1280x720", "%dx%d", &_size.width, &_size.height);
        options.window = WindowOptions{"Lumo", _size.width, _size.height, true};
    }

    void Photograph(Application& game, const std::string& name) const {
        if (const auto folder = PictureFolder()) {
            // The size is part of the file name, as in boss_sights_1280x720.png, so runs at
            // different sizes do not overwrite each other.
            game.GetDisplay()->Photograph().SavePng(*folder /
                                                    Format("{0}_{1}x{2}.png", name, _size.width, _size.height));
        }
    }

private:
    PictureSize _size{1280, 720};
};

/// What the combat views show, in a battle drawn in a hidden window: the tests read what is shown, and photograph it.
class CombatPictures : public RunningBattle {
protected:
    void Photograph(const std::string& name) { _window.Photograph(*game, name); }

    ServerContext& RoomState() { return HostedRoom().World().server(); }
    // The robot must have a view, and the view a descendant of this name.
    SceneObject& Part(std::string_view name) {
        return *Ref<SceneObject>(Robot()->view().Controller->Transform().FindDescendant(name));
    }

    /// Puts the player's robot this far before an enemy robot, facing it, or beside it to the right of where the
    /// camera looks; false when there is none.
    bool FaceAnEnemy(float metres, bool aside = false) {
        // Takes the first living enemy that has room to stand before it, and moves nothing when
        // there is none. It may be called again and again, as the waits below do to keep up with
        // an enemy that walks or dies.
        for (const ServerEntity& other : RoomState().GetGroup(ServerMatcher::Character)) {
            if (other.team().value == Actor()->team().value || other.hasDead()) {
                continue;
            }
            // Heights are dropped before normalising, so the distance is measured along the
            // ground. Up crossed with a forward of +z gives +x, which is the camera's right.
            const Vector3 ahead = aside ? Cross(Vector3::Up, Normalized(Eye().Forward().WithY(0)))
                                        : Normalized(other.direction().value.WithY(0));
            // The wished spot may lie in a wall or off the ground, so the nearest walkable point
            // is used, and an enemy without one is passed over.
            const auto stand = World().Get<Navigation>().NearestPoint(other.position().value + ahead * metres, 2);
            if (!stand) {
                continue;
            }
            ClientEntity& robot = *Ref<ClientEntity>(Robot());
            // Raised by one above the walkable point, and set on the entity as well as on the view
            // below.
            robot.ReplacePosition({*stand + Vector3::Up});
            SceneObject& view = robot.view().Controller->Transform();
            view.SetPosition(*stand + Vector3::Up);
            if (!aside) {
                // Ahead is the way the enemy looks, so its opposite looks back at the enemy.
                // Aside, the rotation is left alone, because the spot was chosen by where the
                // camera looks now.
                view.SetRotation(Quaternion::LookRotation(-ahead));
            }
            return true;
        }
        return false;
    }

    void Hold(KeyCode key, bool isDown = true) { Devices().FeedKey(key, isDown); }

private:
    // The options belong to the base class, which is built first, so they exist by the time the
    // window fills them in.
    PictureWindow _window{options};
};

/// Whether a shield's material shows a spot of a hit on or near the shield.
bool ShowsAHit(const Renderable& shield) {
    const Material& material = *shield.SharedMaterial();
    const auto positions = material.GetVectorArray(MaterialProperty::ControlParticlePosition);
    const auto sizes = material.GetFloatArray(MaterialProperty::ControlParticleSize);
    const Bounds bounds = shield.WorldBounds();
    // The two arrays run in parallel, a place and a size for the same spot, so the shorter one
    // sets the limit.
    for (std::size_t i = 0; i < std::min(positions.size(), sizes.size()); ++i) {
        // A spot counts when its size is over 2 and it lies within the box's half diagonal plus 1
        // of the centre. Extents of (3, 4, 0) have length 5, so it may be up to 6 away.
        if (sizes[i] > 2 &&
            Distance({positions[i].x, positions[i].y, positions[i].z}, bounds.center) < Length(bounds.extents) + 1) {
            return true;
        }
    }
    return false;
}

TEST_F(CombatPictures, TheBossShowsItsSightsOnTheRobotOnItsDeck) {
    // Done before Enter, so that the battle loads the changed layout. The boss then wakes after 3
    // seconds instead of 60, well within the wait of 20 below.
    Edit("Maps/Foundry/Layout.yaml", [](const std::string& text) {
        return Text::Replace(text, "BossActivationDescription: {timeFromStart: 60}",
                             "BossActivationDescription: {timeFromStart: 3}");
    });
    Enter({.map = "VezavidFoundry", .mode = "br", .hasBots = false});
    StartBattle();
    RemoveBots();
    ClientEntity& robot = Spawn();
    robot.ReplacePosition({{14, 4.6F, 0}});
    robot.view().Controller->Transform().SetPositionAndRotation({14, 4.6F, 0}, Quaternion::Euler(0, -90, 0));
    const SceneObject& sights = Part("BossSights");
    // Hidden at first, so that the wait below proves a change and not a part that was showing from
    // the start.
    EXPECT_FALSE(sights.IsActiveInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return sights.IsActiveInHierarchy(); }, 20)) << "the boss wakes and aims at it";
    RunFor(0.8F);
    Photograph("boss_sights");
}

TEST_F(CombatPictures, AShieldGlowsWhereEnemyFireStrikesIt) {
    Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = "hermit_assault"});
    StartBattle();
    Spawn(2);
    // The robot has to stand under fire through two waits of up to 30 seconds, so the room's
    // entity is made immortal.
    RoomState().FindEntity(Robot()->entityIdentity().value)->isImmortal(true);
    // A short tap: the key goes down, frames run so that the press is noticed, and it comes up
    // again.
    Hold(KeyCode::Space);
    RunFor(0.05F);
    Hold(KeyCode::Space, false);
    RunFor(0.3F);
    ASSERT_TRUE(RunUntil([&] { return FaceAnEnemy(22); }));
    const Renderable& bubble = Part("Bubble").Get<Renderable>();
    // The robot is put back before an enemy at each check, since the enemy moves on or dies. The
    // order matters: the shield is looked at only when there was an enemy to face.
    ASSERT_TRUE(RunUntil([&] { return FaceAnEnemy(22) && ShowsAHit(bubble); }, 30));
    // Looked at from aside, so that the robot inside does not hide where the shots strike.
    for (int turn = 0; turn < 10; ++turn) {
        Devices().FeedMouseMotion({40, 0});
        RunFor(FrameSeconds);
    }
    // Waited for again, because the spots seen before the turn may have faded while the camera
    // came round.
    ASSERT_TRUE(RunUntil([&] { return FaceAnEnemy(22) && ShowsAHit(bubble); }, 30));
    Photograph("shield_hits");
}

/// The player's own wall shield, which its own shots strike.
class WallPictures : public Duel {
protected:
    void Photograph(const std::string& name) { _window.Photograph(*game, name); }

private:
    PictureWindow _window{options};
};

TEST_F(WallPictures, AWallShieldGlowsWhereShotsStrikeIt) {
    // The old text is ignored and the whole table replaced. With 50000 hit points and 30 seconds
    // of life the wall outlasts the shots, and can_shoot_through_ally is false, so the player's
    // own shots strike it.
    Edit("Tables/Abilities/wallspawner_wall.yaml", [](auto) {
        return std::string(R"(id: wallspawner_wall
tags: [WallShield]
rows: [{level: 1, cd_seconds: 30, charge_count: 1, delay: 0, hit_points: 50000, spawn_delay: 0, asset_name: WallShield,
        life_time: 30, forward_distance: 20, min_forward_distance: 5, is_ally_obstacle: true,
        can_shoot_through_ally: false}]
---
{id: wallspawner_wall_perks, rows: [{branch: 1, level: 1}]})");
    });
    Drop("WallSpawner", "Weapon1: Empyreals_AutoCannon, Weapon2: Empyreals_AutoCannon");
    ClientEntity& ability = *CharacterAbilityIndexCompanion::GetAbility(*Robot(), Ecs().client(), 1);
    // A guide that is already up is taken away before the spawn position is set by hand, so that
    // the two do not compete.
    if (Robot()->hasAbilityGuideline()) {
        Robot()->RemoveAbilityGuideline();
    }
    // The wall goes 14 along z from where the robot stands, between the table's 5 and 20, and
    // looks back along z, which puts it in the line of fire.
    ability.ReplaceDropItemSpawnPosition({Stand + Vector3{0, 0, 14}, Vector3::Back});
    Devices().FeedKey(KeyCode::Space, true);
    // A frame has to run between down and up, or the press and its release would reach the game
    // together.
    RunFor(FrameSeconds);
    Devices().FeedKey(KeyCode::Space, false);
    ClientEntity* wall = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (ClientEntity& item : Ecs().client().GetGroup(ClientMatcher::View)) {
                // The test has no handle on the new wall, so it is known by how its view's name
                // begins. The pointer set here is used after the wait, which ends the test when
                // nothing was found.
                if (item.view().Controller->Transform().Name().starts_with("WallShield")) {
                    wall = &item;
                }
            }
            return wall != nullptr;
        },
        2));
    RunFor(0.5F);
    const Renderable& face = wall->view().Controller->Transform().FindDescendant("Wall")->Get<Renderable>();
    HoldTrigger();
    EXPECT_TRUE(RunUntil([&] { return ShowsAHit(face); }, 3)) << "the wall glows where it is struck";
    Photograph("wall_shield_hits");
    HoldTrigger(false);
}

TEST_F(CombatPictures, TheTurretsGuideBlendsItsHologramIntoTheTurret) {
    Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = "vezavid_assault"});
    StartBattle();
    RemoveBots();
    Spawn(4);
    RunFor(1);
    Hold(KeyCode::Space);
    // The key stays down until the pictures are taken, since the preview belongs to the held
    // ability and the references below point into it.
    ASSERT_TRUE(RunUntil([&] { return World().FindFirst<TurretAbilityPreview>() != nullptr; }, 2));
    const SceneObject& model = World().FindFirst<TurretAbilityPreview>()->Object();
    // Reads the material afresh at each call, so the wait below follows the blend as it runs.
    const auto cutoff = [&](std::string_view side) {
        return model.FindDescendant(side)->Get<Renderable>().SharedMaterial()->GetFloat(MaterialProperty::Cutoff);
    };
    // Caught as the turret comes through its hologram.
    ASSERT_TRUE(RunUntil(
        [&] { return model.IsActiveInHierarchy() && cutoff("Hologram") > 0.65F && cutoff("Hologram") < 0.8F; }, 3));
    // The two cutoffs mirror each other: with the hologram at 0.7 the turret has to be at 0.3.
    EXPECT_NEAR(cutoff("Hologram") + cutoff("Turret"), 1, 1e-4) << "the one appears as the other dissolves";
    // The robot stands between its camera and where it aims, so the picture is taken from a little higher.
    SceneObject& eye = Eye();
    // No frame runs between moving the eye and taking the picture, so the game's own camera has no
    // turn to move it back.
    eye.SetPosition(eye.Position() + Vector3::Up * 5);
    eye.LookAt(model.Position() + Vector3::Up * 3.5F);
    Photograph("turret_guide");
    // And near, where the turret shows through its dissolving hologram.
    const Vector3 back = Normalized((eye.Position() - model.Position()).WithY(0));
    // Keeps the side from which the eye looked, but comes to 7 along the ground and 3 up.
    eye.SetPosition(model.Position() + back * 7 + Vector3::Up * 3);
    eye.LookAt(model.Position() + Vector3::Up * 1.2F);
    Photograph("turret_guide_near");
    Hold(KeyCode::Space, false);
    RunFor(0.5F);
}

TEST_F(CombatPictures, TheSpitfiresGuideShowsTheShellsArcAndTheWholeFieldOfFireWhereItEnds) {
    Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = "vezavid_assault"});
    StartBattle();
    RemoveBots();
    Spawn(1);
    RunFor(1);
    Ref<ClientEntity> mortar;
    for (ClientEntity& child : Ecs().client().GetEntitiesWithParent(Robot()->entityIdentity().value)) {
        // A robot's children include its ordinary weapons too; the one that an ability activates
        // is kept, and a child that does not match leaves the earlier find in place.
        mortar = child.hasActivateByAbility() ? Ref<ClientEntity>(child) : mortar;
    }
    ASSERT_TRUE(mortar) << "the Spitfire's ability fires a weapon";
    SceneObject& weapon = mortar->view().Controller->Transform();
    const SpitfireAbilityGuideline& guide = weapon.Get<SpitfireAbilityGuideline>();
    const Ref<SceneObject> arc = *weapon.FindDescendant("Arc");
    const Ref<SceneObject> ring = *weapon.FindDescendant("Ring");
    // Copied before the key is pressed, as the fixed point from which the arc and its direction
    // are measured.
    const Vector3 muzzle = weapon.FindDescendant("Muzzle")->Position();
    // The player looks a little down, so that the shell would come down on the street ahead.
    Devices().FeedMouseMotion({250, -30});
    RunFor(0.3F);

    Hold(KeyCode::Space);
    // Being active is not enough: two points make a straight line, so more are waited for before
    // the curve is measured.
    ASSERT_TRUE(RunUntil([&] { return guide.IsActive() && arc->Get<Line>().Points().size() > 2; }, 2));
    RunFor(0.2F);
    // A reference to the line's own points, so it shows what the guide last drew and not a copy
    // from this moment.
    const std::vector<Vector3>& points = arc->Get<Line>().Points();
    EXPECT_TRUE(arc->IsActiveInHierarchy() && ring->IsActiveInHierarchy());
    EXPECT_NEAR(Distance(points.front(), muzzle), 3, 0.5F) << "the arc leaves the muzzle, drawn from 3 m out";
    const float top = std::ranges::max(points, {}, &Vector3::y).y;
    // The highest point has to be 2 above the higher of the two ends, which a straight line cannot
    // be.
    EXPECT_GT(top, std::max(points.front().y, points.back().y) + 2) << "a lob, not a line";
    EXPECT_LT(Distance(points.back(), ring->Position()), 1e-3F) << "the ring lies where the arc ends";
    const Vector3 aim = Robot()->aimPoint().value;
    // Both directions are flattened to unit length, so their product is the cosine of the angle
    // between them; above 0.99 means within about 8 degrees.
    EXPECT_GT(Dot(Normalized((points.back() - muzzle).WithY(0)), Normalized((aim - muzzle).WithY(0))), 0.99F)
        << "towards where the player aims";
    // Burning fuel of five half tiles: the field reaches five times its tiles' reach from the centre.
    const float reach =
        World().Get<Assets>().Template("DamageZones/BurningFuel").Get<HexDamageZoneGenerator>().NeighborRadius();
    EXPECT_NEAR(ring->Get<Decal>().Size().x, 5 * reach, 1e-4F);
    Photograph("spitfire_guide");
    // And from beside the robot, where the lob shows whole.
    SceneObject& eye = Eye();
    const Vector3 behind = eye.Position();
    // Level and at right angles to the shot, so that from 14 out the arc is seen from its side.
    const Vector3 across = Normalized(Cross(Vector3::Up, (points.back() - muzzle).WithY(0)));
    eye.SetPosition(muzzle + across * 14 + Vector3::Up * 3);
    eye.LookAt(points[points.size() / 3]);
    Photograph("spitfire_guide_side");
    // The eye goes back to where the game had it before frames run again.
    eye.SetPosition(behind);

    // Copied while the guide still shows, since the ring is hidden on release and the landing is
    // compared with this place later.
    const Vector3 target = ring->Position();
    Hold(KeyCode::Space, false);
    const ClientEntity* fire = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const ClientEntity& zone : Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription)) {
                // Other zones may be about, so only one made of this fire counts.
                fire = zone.damageZoneGenerator().asset == "BurningFuel" ? &zone : fire;
            }
            return fire != nullptr;
        },
        6))
        << "the shell leaves its fire";
    EXPECT_FALSE(arc->IsActiveInHierarchy() || ring->IsActiveInHierarchy()) << "the guide is gone on release";
    // Heights are left out, because the ring and the fire need not lie equally high on the ground.
    EXPECT_LT(Distance(fire->position().value.WithY(0), target.WithY(0)), 2.5F) << "where the guide showed";

    // The mortar folds back while it reloads, and a press then shows nothing.
    RunFor(1.5F);
    const auto* field = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(*fire);
    ASSERT_NE(field, nullptr);
    float farthest = 0;
    for (const auto& tile : field->Elements()) {
        farthest = std::max(farthest, Distance(tile->Position().WithY(0), fire->position().value.WithY(0)));
    }
    // A centre, 6 tiles round it and 12 round those make 19.
    EXPECT_EQ(field->Elements().size(), 19U);
    // The outermost centres lie four reaches out, two steps of two each, and a tile's own reach
    // makes the fifth.
    EXPECT_NEAR(farthest + reach, 5 * reach, 0.1F) << "the outer tiles reach the ring";
    EXPECT_GT(Angle(Part("MortarMount").LocalRotation(), Quaternion::Euler({-45, 0, 0})), 60);
    Hold(KeyCode::Space);
    RunFor(0.3F);
    EXPECT_FALSE(guide.IsActive());
    Hold(KeyCode::Space, false);
    RunFor(0.2F);
    Photograph("spitfire_mortar_fire");
}

TEST_F(CombatPictures, ARobotThatTheTeamSeesHasARingOfItsSideUntilItIsSeenNoMore) {
    Enter({.map = "Suburb_TDM", .mode = "tdm"});
    StartBattle();
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return FaceAnEnemy(30); }));
    ClientEntity* marked = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The result is not needed: when no enemy can be faced at this check, a marker may
            // still be found.
            FaceAnEnemy(30);
            for (ClientEntity& entity : Ecs().client().GetGroup(ClientMatcher::VisibilityViewMarker)) {
                // The marker belongs to a client entity, but its owner's team is asked of the
                // room. Markers whose owner is unknown or on the player's side are passed over.
                const ServerEntity* owner = Ecs().server().FindActor(entity.ownerId().Value);
                if (owner != nullptr && owner->team().value != Actor()->team().value) {
                    marked = &entity;
                }
            }
            return marked != nullptr;
        },
        10))
        << "an enemy in sight is marked";
    RunFor(0.2F);
    // Held by Ref, because the robot is killed below and its entity may go with it; the Ref then
    // tests false.
    const Ref<ClientEntity> enemy = *marked;
    SceneObject& ring = dynamic_cast<SceneComponent&>(*enemy->visibilityViewMarker().marker).Object();
    const Camera& camera = Ecs().client().camera().Camera->Camera();
    // The middle of the robot is projected to the screen, and its depth dropped, to be compared
    // with the ring's rectangle; 2 units of the screen are allowed between them.
    const Vector3 centre = camera.WorldToScreen(enemy->visibilityMember().view->Center());
    EXPECT_LT(Distance(ring.Get<RectTransform>().ScreenRect().Center(), centre.XY()), 2)
        << "round its middle " << ring.Get<RectTransform>().ScreenRect().Center() << " " << centre;
    EXPECT_GT(ring.Get<Graphic>().GetColor().r, 2 * ring.Get<Graphic>().GetColor().b) << "in the enemy's red";
    EXPECT_FALSE(Robot()->hasVisibilityViewMarker()) << "the player's own robot has none";
    Photograph("visibility_marker");

    const Ref<SceneObject> shown = ring;
    Kill(*enemy);
    // Either end will do, the entity gone or just its marker. The first is asked first, so that a
    // vanished entity is not read.
    EXPECT_TRUE(RunUntil([&] { return !enemy || !enemy->hasVisibilityViewMarker(); }, 3)) << "a dead robot has none";
    // One more frame, in which the ring's object can be destroyed after its marker has gone.
    RunFor(FrameSeconds);
    EXPECT_FALSE(shown) << "and its ring goes";
}

/// A drop item's guide as the player sees it, from the player's own camera.
class GuidePictures : public Duel {
protected:
    void Photograph(const std::string& name) { _window.Photograph(*game, name); }

    /// The hologram of the item where it would stand, once the guide shows it.
    const SceneObject* ShownPreview() {
        // Null stands for any stage at which nothing can be seen: no guide, a view that is not a
        // scene component, no Preview below it, or one that is inactive.
        if (!Robot()->hasAbilityGuideline()) {
            return nullptr;
        }
        const auto* guide = dynamic_cast<const SceneComponent*>(Robot()->abilityGuideline().view.Get());
        const SceneObject* preview = guide != nullptr ? guide->Object().FindDescendant("Preview") : nullptr;
        return preview != nullptr && preview->IsActiveInHierarchy() ? preview : nullptr;
    }

    /// Whether the line from the camera to this point of the preview passes through the player's own robot.
    bool RobotHides(Vector3 point) {
        // Only the collider that the cast reports counts: when that is something other than the
        // robot, the answer is false.
        const std::optional<CastHit> hit = World().Get<PhysicsWorld>().Linecast(Eye().Position(), point);
        const SceneObject& robot = Robot()->view().Controller->Transform();
        // Colliders may sit on limbs deep in the robot, so the walk goes up from the struck object
        // until it meets the robot's root or runs out of parents.
        for (const SceneObject* at = hit ? &hit->collider->Object() : nullptr; at != nullptr; at = at->Parent()) {
            if (at == &robot) {
                return true;
            }
        }
        return false;
    }

    /// Holds the ability, looks down towards where the item would stand, as a player does to see it over the robot,
    /// and checks that the hologram is in the picture and clear of the robot.
    void SeeTheGuideOverTheRobot(const std::string& character, const std::string& weapons, const std::string& shot) {
        // A failed ASSERT leaves this function alone and not the test that calls it, so the tests
        // below do nothing after the call.
        Drop(character, weapons);
        RunFor(1);
        // Taken before the key and the mouse are touched, as the height from which the camera's
        // rise is measured.
        const float startHeight = Eye().Position().y;
        Devices().FeedKey(KeyCode::Space, true);
        ASSERT_TRUE(RunUntil([&] { return ShownPreview() != nullptr; }, 2)) << character << " shows its guide";
        for (int frame = 0; frame < 30; ++frame) {
            // Thirty frames of 20 make a downward motion of 600, spread out as a hand would move
            // the mouse.
            Devices().FeedMouseMotion({0, -20});
            RunFor(FrameSeconds);
        }
        RunFor(1);
        // Looked up afresh, because the guide may have hidden or replaced its preview while the
        // camera moved.
        const SceneObject* preview = ShownPreview();
        ASSERT_NE(preview, nullptr) << character << " keeps its guide while the camera rises";
        EXPECT_GT(Eye().Position().y, startHeight + 4) << "looking down lifts the camera";
        const Camera& camera = Ecs().client().camera().Camera->Camera();
        for (const float height : {0.5F, 1.5F}) {
            const Vector3 point = preview->Position() + Vector3::Up * height;
            const Vector3 seen = camera.WorldToViewport(point);
            // A viewport runs from 0 to 1 both ways, so this is its middle three fifths. The depth
            // is asked too, since a point behind the camera can also project into the picture.
            EXPECT_TRUE(seen.z > 0 && seen.x > 0.2F && seen.x < 0.8F && seen.y > 0.2F && seen.y < 0.8F)
                << character << "'s guide is in the middle of the picture, at " << seen;
            EXPECT_FALSE(RobotHides(point)) << character << "'s body stands between the camera and its guide";
        }
        Photograph(shot);
        Devices().FeedKey(KeyCode::Space, false);
        RunFor(0.5F);
    }

private:
    PictureWindow _window{options};
};

// This test and the two after it differ only in the robot, its weapons and the picture's name; the
// way of looking and the limits are shared.
TEST_F(GuidePictures, TheTurretGuySeesWhereItsTurretWouldStandOverItself) {
    SeeTheGuideOverTheRobot("TurretGuy", "Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon", "turret_guide");
}

TEST_F(GuidePictures, TheWallSpawnerSeesWhereItsWallWouldStandOverItself) {
    SeeTheGuideOverTheRobot("WallSpawner", "Weapon1: Empyreals_AutoCannon, Weapon2: Empyreals_AutoCannon",
                            "wall_guide");
}

TEST_F(GuidePictures, TheMedicSeesWhereItsStationWouldStandOverItself) {
    SeeTheGuideOverTheRobot("Medic", "Weapon1: Hermits_ARMG, Weapon2: Hermits_ARMG", "station_guide");
}

} // namespace
} // namespace Qel::Lumo::Client
