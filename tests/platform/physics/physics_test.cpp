/*
 * Tests a 3D physics world through casts and overlap queries, trigger events, shape overlaps and
 * the moves of a capsule character. Scenes are spawned from short text or built in code. Queries
 * and `Move` are checked right after the call, whereas trigger events are read after `Pass` has
 * run a frame, so a trigger test changes something, passes a frame and compares what the listeners
 * logged. Where a quick path is tested, the expected answer comes from a slower one: lone casts
 * for a batch, a run without worker threads, `EdgesTouch` for boxes, or a loop over every
 * collider. Random scenes have fixed seeds, and several tests count their hits so that they cannot
 * pass on scenes where nothing meets.
 */
#include <functional>

#include <gtest/gtest.h>

#include "base/random.h"
#include "base/workers.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

// Tolerance for distances and positions worked out by hand, in the scene's metres, so one
// centimetre. Comparisons of two paths through the same engine use exact equality instead.
constexpr float Near = 0.01F;

// Inheriting the test world makes `world`, `Spawn` and `Pass` usable by their bare names in the
// tests. GoogleTest builds a new fixture for each test, so nothing spawned in one is seen by
// another; cases looped over inside one test do share a world.
struct Physics : testing::Test, Testing::TestWorld {
    // Bases are constructed before members, so `world` exists when this reference is taken.
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
};

// Everything is cast from the origin along +z at a shape centred at z = 10, so the distance is the
// z of the surface met. For a ray that is 10 - 1 = 9 on the box, 10 - 1.414 = 8.586 on the edge of
// the turned one, and 10 - 3 * 1 = 7 on the scaled sphere. The wedge's slope passes through its
// centre, hence 10.
TEST_F(Physics, RaysAndSpheresMeetEveryShapeAtItsSurface) {
    // The second number is for the ray, the third for a sphere of radius 0.5, which stops 0.5
    // earlier wherever it meets the surface head-on. The wedge's slope leans at 45 degrees, so
    // there the sphere's side touches first, 0.5 * 1.414 = 0.707 before the ray's point: 10 -
    // 0.707 = 9.293.
    const std::tuple<const char*, float, float> shapes[] = {
        {"BoxCollider: {size: 2}", 9, 8.5F},
        {"rotation: [0, 45, 0], BoxCollider: {size: 2}", 8.586F, 8.086F},
        {"scale: 3, SphereCollider: {radius: 1}", 7, 6.5F},
        {"CapsuleCollider: {radius: 2, height: 8}", 8, 7.5F},
        {"MeshCollider: {shape: wedge, size: [4, 4, 4]}", 10, 9.293F},
    };
    for (const auto& [shape, ray, sphere] : shapes) {
        // Doubled braces come out of `Format` as single ones, and `{0}` takes the shape's text,
        // which may bring its own rotation or scale.
        SceneObject& object = Spawn(Format("{{position: [0, 0, 10], {0}}}", shape));
        EXPECT_NEAR(physics.Raycast({}, Vector3::Forward).value().distance, ray, Near) << shape;
        EXPECT_NEAR(physics.SphereCast({}, 0.5F, Vector3::Forward).value().distance, sphere, Near) << shape;
        // A range that ends 10 cm before the surface must find nothing, which shows that the
        // length is a limit and not just a hint.
        EXPECT_FALSE(physics.Raycast({}, Vector3::Forward, ray - 0.1F)) << shape;
        // The shapes all stand in the same place, so this one has to be gone before the next is
        // cast at.
        object.DestroyNow();
    }
}

TEST_F(Physics, QueriesRespectLayersTriggersAndTheLatestMove) {
    SceneObject& row = Spawn(R"(
children:
  - {name: Far, position: [0, 0, 30], BoxCollider: {}}
  - {name: Robot, position: [0, 0, 20], layer: 8, BoxCollider: {}}
  - {name: Zone, position: [0, 0, 10], BoxCollider: {isTrigger: true}}
)");
    // Joins the names of the hit bodies in the order in which `CastAll` gives them, so one string
    // checks which were hit and that the nearest comes first.
    const auto names = [&](LayerMask layers, Triggers triggers) {
        // One slot more than there are colliders, so that a collider reported twice would show in
        // the text.
        std::array<CastHit, 4> hits;
        std::string text;
        const int count =
            physics.CastAll({.direction = Vector3::Forward, .layers = layers, .triggers = triggers}, hits);
        // `CastAll` returns how many slots it filled; the rest of the array holds no hits and must
        // not be read.
        for (const CastHit& hit : std::span(hits).first(count)) {
            text += hit.body->Name();
        }
        return text;
    };
    EXPECT_EQ(names(LayerMask::All, Triggers::Hit), "ZoneRobotFar");
    // Robot is left out by its layer, 8, and Zone because it is a trigger, so Far is what remains.
    EXPECT_EQ(names(LayerMask::Of(0), Triggers::Ignore), "Far");
    // Its move is still pending on the old layer when it gets the new one.
    row.FindChild("Robot")->SetPosition({0, 0, 21});
    // The order of the two calls matters: moving first and changing the layer second leaves a
    // pending move that must follow the collider to its new layer. The query below comes without a
    // frame in between, so the query itself has to see both changes.
    row.FindChild("Robot")->SetLayer(0);
    EXPECT_EQ(names(LayerMask::Of(0), Triggers::Ignore), "RobotFar");
    EXPECT_EQ(names(LayerMask::Of(8), Triggers::Ignore), "");
    // Half a turn of the parent carries the children from +z to -z, so a cast along +z now meets
    // nothing. No child is touched directly, so this also checks that a parent's turn reaches its
    // children's colliders.
    row.SetEulerAngles({0, 180, 0});
    EXPECT_EQ(names(LayerMask::All, Triggers::Hit), "");
    // The sphere spans z from -30 to -20. Robot, now at -21, and Far, at -30, reach into it; Zone
    // at -10 does not.
    EXPECT_EQ(physics.OverlapSphere({0, 0, -25}, 5).size(), 2U);
}

// A hit's body is the nearest object with a `PhysicsBody` at or above the collider, or the
// collider's own object if there is none. It has to be looked up in the hierarchy as it is at the
// time of the query, since changing parents need not move the collider.
TEST_F(Physics, AHitNamesTheBodyThatItsColliderIsPartOfNow) {
    SceneObject& first = Spawn("{position: [0, 0, 10], PhysicsBody: {}}");
    SceneObject& second = Spawn("{position: [0, 0, 20], PhysicsBody: {}}");
    SceneObject& part = Spawn("{position: [0, 0, 10], BoxCollider: {}}");
    // The box at z = 10 is the one collider in the scene, so the ray hits it in every step and
    // just the body it names can change.
    const auto body = [&] { return physics.Raycast({}, Vector3::Forward).value().body.Get(); };
    EXPECT_EQ(body(), &part);
    part.SetParent(&first);
    EXPECT_EQ(body(), &first);
    // Its pose stays, so only the hierarchy tells.
    part.SetParent(&second);
    // The part still lies at z = 10 while its body stands at z = 20: where the body is has no say
    // in which one is named.
    EXPECT_EQ(body(), &second);
    second.SetParent(&first);
    // `second` now has a body above it too, but the search stops at the nearest one.
    EXPECT_EQ(body(), &second);
    part.SetParent(nullptr);
    EXPECT_EQ(body(), &part);
}

TEST_F(Physics, ABatchSharedWithTheWorkersFindsWhatEachOfItsCastsFindsAlone) {
    // Provided before the first batch, so that the casts have threads to be shared with.
    world.Provide(std::make_shared<Workers>(3));
    Random random(11);
    // Draws a point in a flat box, a quarter as high as it is wide, which keeps the scene dense
    // enough for casts to hit. The braces matter: they evaluate the three draws from left to
    // right, which parentheses would not promise, and the sequence of random numbers stays the
    // same.
    const auto point = [&](float size) {
        return Vector3{random.NextFloat(-size, size), random.NextFloat(-size, size) / 4, random.NextFloat(-size, size)};
    };
    std::vector<SceneObject*> things;
    for (int i = 0; i < 120; ++i) {
        const char* shapes[] = {"BoxCollider: {size: [3, 1, 2]}", "SphereCollider: {radius: 1}",
                                "MeshCollider: {shape: wedge, size: [2, 2, 4]}", "BoxCollider: {isTrigger: true}"};
        // The four shapes take turns while the layer is drawn from 0, 7 and 8. Every fourth thing
        // is a trigger, so that the queries' trigger setting makes a difference.
        things.push_back(&Spawn(Format("{{layer: {0}, {1}}}", std::array{0, 7, 8}[random.Next(3)], shapes[i % 4])));
        things.back()->SetPositionAndRotation(point(40), Quaternion::Euler(0, random.NextFloat(0, 360), 0));
    }
    int hitCount = 0;
    for (int round = 0; round < 3; ++round) {
        // The moves are still pending when the batch comes.
        for (SceneObject* thing : things) {
            // About a third of the things move by up to 2 m on each axis in each round, the first
            // included, and no frame passes before the batch. The batch therefore has to take in
            // the moves before its casts are shared out.
            if (random.Next(3) == 0) {
                thing->SetPosition(thing->Position() + point(2));
            }
        }
        std::vector<CastQuery> queries;
        for (int i = 0; i < 100; ++i) {
            // Half of them aim at a thing.
            const Vector3 origin = point(50);
            // Aiming at random alone would mostly miss. The difference of two positions is the
            // direction to the thing and is normalized below; `point(1)` gives an arbitrary
            // direction.
            const Vector3 aim = random.Next(2) == 0 ? things[random.Next(120)]->Position() - origin : point(1);
            // The eighth query of each round has no direction at all, a case that the batch must
            // answer as a lone cast does. The others mix endless and short casts, rays (radius 0)
            // and spheres. The mask joins one of layers 0, 7 and 8 with layer 0 or 8, so it holds
            // one layer or two: drawing 7 and then 1 gives 7 and 8.
            queries.push_back({origin, i == 7 ? Vector3::Zero : Normalized(aim),
                               std::array{Infinity, random.NextFloat(0, 60)}[random.Next(2)],
                               random.Next(2) == 0 ? 0 : random.NextFloat(0.1F, 1.5F),
                               LayerMask::Of(std::array{0, 7, 8}[random.Next(3)]) | LayerMask::Of(random.Next(2) * 8),
                               random.Next(2) == 0 ? Triggers::Hit : Triggers::Ignore});
        }
        std::vector<CastHit> hits(queries.size());
        // Results are matched to queries by index, so `hits` must have one slot for each query
        // before the call.
        physics.CastBatch(queries, hits);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const std::optional<CastHit> alone = physics.Cast(queries[i]);
            // A cast that finds nothing leaves its slot without a collider, while the lone cast
            // returns an empty optional; the two are brought to the same form here. A mismatch
            // ends the test at once, as the comparisons below would have nothing to go by.
            ASSERT_EQ(hits[i].collider.Get(), alone ? alone->collider.Get() : nullptr) << round << ", " << i;
            if (alone) {
                ++hitCount;
                EXPECT_EQ(hits[i].body.Get(), alone->body.Get());
                // Compared exactly and not within a tolerance: sharing the work may change who
                // does a cast, not a single bit of what it finds.
                EXPECT_TRUE(Identical(hits[i].point, alone->point) && Identical(hits[i].normal, alone->normal) &&
                            hits[i].distance == alone->distance)
                    << round << ", " << i;
            }
        }
    }
    // Of the 300 casts more than 50 must hit something, or the comparisons above would have proved
    // little.
    EXPECT_GT(hitCount, 50);
}

// Enter and exit are told when the touch changes, not once for each frame or move. The gate
// reaches from x = -2 to 2, so of the five places -1 and 1 lie inside: one "in" at -1, nothing at
// 1, one "out" at 5 and nothing at 6.
TEST_F(Physics, ATriggerReportsEachVisitOnce) {
    struct Gate final : SceneComponent, ITriggerListener {
        std::string heard;
        void OnTriggerEnter(Collider&) override { heard += "in "; }
        void OnTriggerExit(Collider&) override { heard += "out "; }
    };
    const Gate& gate = Spawn("BoxCollider: {size: 4, isTrigger: true}").Add<Gate>();
    SceneObject& visitor = Spawn("{PhysicsBody: {}, SphereCollider: {}}");
    for (const float x : {-5.0F, -1.0F, 1.0F, 5.0F, 6.0F}) {
        visitor.SetPosition({x, 0, 0});
        // One frame for each place, since moves between two frames would count as one and the
        // visit could be missed.
        Pass(FrameSeconds);
    }
    EXPECT_EQ(gate.heard, "in out ");
}

// What `Hears` refuses is no touch for the trigger, even if the shapes overlap. The answer may
// change from frame to frame, and a touch then begins or ends without anything having moved.
TEST_F(Physics, ATriggerTestsOnlyWhatOneOfItsListenersHears) {
    struct Picky final : SceneComponent, ITriggerListener {
        std::string heard;
        std::string deafTo = "Wall";
        void OnTriggerEnter(Collider& other) override { heard += "in " + other.Object().Name() + " "; }
        void OnTriggerExit(Collider& other) override { heard += "out " + other.Object().Name() + " "; }
        // Asked about the other collider, it refuses by name, so that the test can change the
        // answer by assigning `deafTo`.
        bool Hears(const Collider& other) const override { return other.Object().Name() != deafTo; }
    };
    // The listeners on the trigger, or above it, as a zone's are above its tiles.
    for (const bool isAbove : {false, true}) {
        // In the second pass the zone has no collider of its own; the trigger is a child, and the
        // listener above it must be told just the same.
        SceneObject& zone = Spawn(isAbove ? "{}" : "BoxCollider: {size: 4, isTrigger: true}");
        if (isAbove) {
            Spawn("BoxCollider: {size: 4, isTrigger: true}").SetParent(&zone);
        }
        Picky& picky = zone.Add<Picky>();
        SceneObject& wall = Spawn("BoxCollider: {size: [10, 1, 1]}");
        wall.SetName("Wall");
        SceneObject& robot = Spawn("{PhysicsBody: {}, SphereCollider: {}}");
        robot.SetName("Robot");
        Pass(FrameSeconds);
        // The wall crosses the trigger as well, but its one listener refuses it.
        EXPECT_EQ(picky.heard, "in Robot ") << isAbove;
        picky.deafTo = "Robot";
        Pass(FrameSeconds);
        // Robot is now refused, so its touch ends though it stands still, and the wall's begins.
        // The end is told before the beginning.
        EXPECT_EQ(picky.heard, "in Robot out Robot in Wall ") << isAbove;
        // Another listener that hears everything has the wall tested again for both.
        zone.Add<Picky>().deafTo = "";
        picky.deafTo = "Wall";
        picky.heard.clear();
        Pass(FrameSeconds);
        // Touches belong to a trigger and a solid, not to each listener. The wall was touching
        // before and still counts, thanks to the new listener, so there is neither an "in" nor an
        // "out" for it, even for the one that refuses it. The robot's touch had ended and begins
        // again.
        EXPECT_EQ(picky.heard, "in Robot ") << isAbove;
        for (SceneObject* object : {&zone, &wall, &robot}) {
            object->DestroyNow();
        }
        // Lets a frame pass on the emptied world before the second arrangement is built in the
        // same place.
        Pass(FrameSeconds);
    }
}

/// As robots fight where the tiles of many zones lie over each other, each zone's tiles laid in turn with the others':
/// each listener is asked of each collider once a frame, and its answer holds for all of its tiles.
TEST_F(Physics, TheListenersOfManyZonesOverOneColliderAreEachAskedOnceAFrame) {
    struct Zone final : SceneComponent, ITriggerListener {
        bool hears = false;
        int entered = 0;
        // Mutable because `Hears` is const, yet has to count its calls.
        mutable int asked = 0;
        void OnTriggerEnter(Collider& /*other*/) override { ++entered; }
        bool Hears(const Collider& /*other*/) const override {
            ++asked;
            return hears;
        }
    };
    constexpr int Zones = 40;
    std::vector<SceneObject*> objects;
    std::vector<Zone*> zones;
    for (int i = 0; i < Zones; ++i) {
        objects.push_back(&Spawn("{}"));
        zones.push_back(&objects.back()->Add<Zone>());
        // Zones 0, 3, 6 and so on hear, the others refuse, so both answers have to be remembered
        // side by side.
        zones.back()->hears = i % 3 == 0;
    }
    // The tile is the outer loop: all zones get their first tile before any gets its second. Tiles
    // of one zone are thus never neighbours in age, and remembering just the last listener asked
    // would not be enough.
    for (int tile = 0; tile < 2; ++tile) {
        for (SceneObject* zone : objects) {
            Spawn("BoxCollider: {size: 4, isTrigger: true}").SetParent(zone);
        }
    }
    // Two, so that neither the robot's last answer nor the listener's is the one asked for.
    Spawn("{PhysicsBody: {}, SphereCollider: {}}");
    Spawn("{position: [0.5, 0, 0], PhysicsBody: {}, SphereCollider: {}}");
    Pass(FrameSeconds);
    std::vector<int> asked;
    for (const Zone* zone : zones) {
        // The counts after the first frame are the baseline, so what is checked is a frame in
        // which nothing is new.
        asked.push_back(zone->asked);
    }
    Pass(FrameSeconds);
    for (int i = 0; i < Zones; ++i) {
        // Two colliders, each asked about once, give 2. Asking for each tile would give 4.
        EXPECT_EQ(zones[i]->asked - asked[i], 2) << i;
        // Answers are shared between tiles, but events are not: 2 tiles times 2 robots make 4
        // enters for a zone that hears. They all came in the first frame, as the second adds none.
        EXPECT_EQ(zones[i]->entered, zones[i]->hears ? 4 : 0) << i;
    }
}

/// As a robot walks over the tiles of two zones laid in turn: a zone that takes only first stays is told, in each
/// frame, of what a zone that takes every stay is told, but for the repeats of a collider, in the same order. Some
/// tiles are turned, so that their bounds reach the robot where they do not, and the robot turns, so that some pairs
/// are tested and others kept.
TEST_F(Physics, AListenerOfFirstStaysHearsEachColliderAtTheFirstTileThatItTouches) {
    // Logs each stay as the zone's name and the collider's, in the order told. The log is shared
    // by the listeners of both zones, so it also shows how their stays interleave.
    struct Every : SceneComponent, ITriggerListener {
        std::vector<std::string>* heard = nullptr;
        std::string name;
        void OnTriggerStay(Collider& other) override { heard->push_back(name + " " + other.Object().Name()); }
    };
    // Differs from its base in nothing but the call in the constructor, so any difference between
    // the two logs comes from that setting.
    struct FirstStays final : Every {
        FirstStays() { TakeFirstStaysOnly(); }
    };
    std::vector<std::string> every;
    std::vector<std::string> first;
    std::vector<SceneObject*> zones; // Of each of the two zones, the twin that takes every stay and the other.
    // Leaves `zones` as A with every stay, A with first stays, B with every stay, B with first
    // stays. The tiles below rely on that order for their index. Twins carry the same name, or
    // their logs could not be compared.
    for (const std::string zone : {"A", "B"}) {
        zones.push_back(&Spawn("{}"));
        Every& all = zones.back()->Add<Every>();
        zones.push_back(&Spawn("{}"));
        FirstStays& once = zones.back()->Add<FirstStays>();
        all.heard = &every;
        once.heard = &first;
        all.name = once.name = zone;
    }
    for (int tile = 0; tile < 12; ++tile) {
        for (int zone = 0; zone < 2; ++zone) {
            // Tiles are 2 m wide but just 1.3 m apart, and zone B's lie 0.6 m beside zone A's, so
            // the robot stands on several at once and repeats are certain. Tiles 1, 5 and 9 are
            // turned by 45 degrees.
            const std::string place = fmt::format("{{position: [{}, 0, {}], rotation: [0, {}, 0], BoxCollider: "
                                                  "{{size: [2, 1, 2], isTrigger: true}}}}",
                                                  tile * 1.3F + zone * 0.6F, (tile % 3) * 0.7F, tile % 4 == 1 ? 45 : 0);
            // The twins lie one after the other among the triggers, so both zones' touches come in one order.
            for (int twin = 0; twin < 2; ++twin) {
                // `2 * zone + twin` picks the parent: zone B's second twin is at 2 * 1 + 1 = 3.
                // The parents stand at the origin, so the tile's place holds under them.
                Spawn(place).SetParent(zones[2 * zone + twin]);
            }
        }
    }
    SceneObject& robot = Spawn("{PhysicsBody: {}, SphereCollider: {radius: 0.6}}");
    robot.SetName("Capsule");
    SceneObject& hitBox = Spawn("{position: [0, 0.5, 0], BoxCollider: {size: [1.6, 0.8, 1.2]}}");
    hitBox.SetName("HitBox");
    // Keeping the local pose puts the box half a metre above the robot's origin wherever the robot
    // is. With two solids on one robot, the order between colliders is checked as well as the
    // order between tiles.
    hitBox.SetParent(&robot, Keep::LocalPose);
    std::size_t repeats = 0;
    for (int frame = 0; frame < 60; ++frame) {
        robot.SetPosition({frame * 0.3F - 1, 0.2F, 0.2F + (frame % 5) * 0.25F});
        // The integer division holds each angle for three frames: 0 degrees in frames 0 to 2, 20
        // in frames 3 to 5.
        robot.SetRotation(Quaternion::Euler({0, (frame / 3) * 20.0F, 0}));
        every.clear();
        first.clear();
        Pass(FrameSeconds);
        // Builds what the second log should be: the first one without its repeats, each entry kept
        // where it first came. "A Capsule, B Capsule, A Capsule" becomes "A Capsule, B Capsule".
        std::vector<std::string> once;
        for (const std::string& stay : every) {
            if (std::ranges::find(once, stay) == once.end()) {
                once.push_back(stay);
            }
        }
        repeats += every.size() - once.size();
        EXPECT_EQ(first, once) << frame;
    }
    // Without plenty of repeats both kinds of listener would hear the same, and the comparison
    // would say nothing about first stays.
    EXPECT_GT(repeats, 100U);
}

/// As a zone that hears only robots lies on the map's ground: what every listener refuses for good is neither tested
/// nor asked of, until the answer may have changed.
TEST_F(Physics, TilesOverAStaticFloorComeAndGoInAnyOrder) {
    // Up on enter and down on exit, so it reads 1 while the tile touches the floor. An enter told
    // twice gives 2, and one never told gives 0.
    struct Tile final : SceneComponent, ITriggerListener {
        int touching = 0;
        void OnTriggerEnter(Collider&) override { ++touching; }
        void OnTriggerExit(Collider&) override { --touching; }
    };
    SceneObject& floor = Spawn("{static: true, BoxCollider: {size: [80, 1, 80]}}");
    std::vector<SceneObject*> tiles;
    // Lays tiles in rows of 30, 1 m apart, the place following from how many there are: tile 0 at
    // x = -15, z = -10 and tile 31 at x = -14, z = -9. At y = 0.5 they lie half sunk into the
    // floor, whose top is at 0.5. After removals some come to lie where others still are, which is
    // harmless, as triggers do not touch each other.
    const auto lay = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject& tile = Spawn("BoxCollider: {size: [2, 1, 2], isTrigger: true}");
            tile.SetPosition({static_cast<float>(static_cast<int>(tiles.size()) % 30 - 15), 0.5F,
                              static_cast<float>(static_cast<int>(tiles.size()) / 30 - 10)});
            tile.Add<Tile>();
            tiles.push_back(&tile);
        }
        Pass(FrameSeconds);
    };
    const auto expectAllTouch = [&] {
        for (const SceneObject* tile : tiles) {
            EXPECT_EQ(tile->Get<Tile>().touching, 1) << tile->Position().x << ", " << tile->Position().z;
        }
    };
    lay(150);
    expectAllTouch();
    // Tiles leave the floor's many pairs from anywhere among them, and others come, more than the floor ever held.
    Random chance(7);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            // Any tile may be picked, not just the newest. The last one fills its slot in the
            // list, so no index is skipped; if the last one is picked, it is merely assigned to
            // itself and dropped.
            const auto pick = static_cast<std::size_t>(chance.Next(static_cast<int>(tiles.size())));
            tiles[pick]->Destroy();
            tiles[pick] = tiles.back();
            tiles.pop_back();
        }
        Pass(FrameSeconds);
        // Checked before the new tiles come, so that a touch lost by a tile that stayed is not
        // mixed up with one that a new tile failed to get.
        expectAllTouch();
        // Each round takes 100 tiles and brings 120, so the floor has 170, 190 and then 210 pairs.
        lay(120);
        expectAllTouch();
    }
    // The floor's pairs are all found again when it changes.
    floor.SetPosition({0, 0.01F, 0});
    Pass(FrameSeconds);
    // A centimetre does not part the floor from any tile, so each must still count one touch,
    // whether its pair was kept or found anew.
    expectAllTouch();
}

TEST_F(Physics, ATriggerLeavesOutWhatItsListenersRefuseForGood) {
    struct Mark final : SceneComponent {};
    struct Zone final : SceneComponent, ITriggerListener {
        std::string heard;
        // Counts just the questions about the ground; those about the robot would blur the
        // numbers.
        mutable int groundAsked = 0;
        bool refuses = true;
        void OnTriggerEnter(Collider& other) override { heard += "in " + other.Object().Name() + " "; }
        void OnTriggerExit(Collider& other) override { heard += "out " + other.Object().Name() + " "; }
        bool Hears(const Collider& other) const override {
            groundAsked += static_cast<int>(other.Object().Name() == "Ground");
            return IsMarked(other);
        }
        // Stronger than a "no" from `Hears`: it promises that the refusal holds until something
        // about the collider changes, so the pair need not be asked about again. With `refuses`
        // off, the listener still refuses what is unmarked, but has to be asked each time.
        bool RefusesWhileUnchanged(const Collider& other) const override { return refuses && !IsMarked(other); }
        static bool IsMarked(const Collider& other) {
            // The mark may sit on the object itself, as with the robot, or above it, as with the
            // ground under the map. That is why a change high up in the hierarchy can alter the
            // answer for a collider that did not change itself.
            return other.Object().FindInParents<Mark>(Inactive::Include) != nullptr;
        }
    };
    // The tile lies on the ground of a static map, a marked robot stands in it.
    SceneObject& map = Spawn("{static: true}");
    SceneObject& ground = Spawn("BoxCollider: {size: [20, 1, 20]}");
    ground.SetName("Ground");
    ground.SetParent(&map);
    SceneObject& zone = Spawn("{}");
    Zone& deaf = zone.Add<Zone>();
    // The tile spans y from 0.5 to 1.5 and the ground's top is at 0.5, so the two do touch. That
    // the ground is not heard of is due to the refusal alone.
    Spawn("{position: [3, 1, 3], BoxCollider: {isTrigger: true, size: [2, 1, 2]}}").SetParent(&zone);
    SceneObject& robot = Spawn("{position: [3, 1.5, 3], PhysicsBody: {}, SphereCollider: {}}");
    robot.SetName("Robot");
    robot.Add<Mark>();
    Pass(FrameSeconds * 3);
    EXPECT_EQ(deaf.heard, "in Robot ");
    // Zero after three frames: the lasting refusal kept the pair out before `Hears` was ever
    // called about the ground.
    EXPECT_EQ(deaf.groundAsked, 0);
    // A map marked later has its ground heard.
    Mark& mark = map.Add<Mark>();
    Pass(FrameSeconds);
    // Adding a component to the map must drop the remembered refusal for the ground below it,
    // though neither the ground nor the tile changed.
    EXPECT_EQ(deaf.heard, "in Robot in Ground ");
    mark.Destroy();
    Pass(FrameSeconds * 2);
    EXPECT_EQ(deaf.heard, "in Robot in Ground out Ground ");
    // A tile placed again, and one that the ground reaches now, refuse it for good again.
    zone.Children().front()->SetPosition({4, 1, 4});
    Spawn("{position: [-3, 1, -3], BoxCollider: {isTrigger: true, size: [2, 1, 2]}}").SetParent(&zone);
    Pass(FrameSeconds);
    // Taken after one frame, since a tile that was moved or is new may cost a question while it
    // settles. The two frames after it must add none.
    int asked = deaf.groundAsked;
    Pass(FrameSeconds * 2);
    EXPECT_EQ(deaf.groundAsked, asked);
    // Such a tile still hears a robot that comes into it, and a listener on the tile itself that hears the ground.
    robot.SetPosition({-3, 1.5F, -3});
    Pass(FrameSeconds);
    // Robot leaves the first tile and enters the second in the same frame. Both report to the same
    // zone, so it hears an "out" and then an "in".
    EXPECT_EQ(deaf.heard, "in Robot in Ground out Ground out Robot in Robot ");
    robot.SetPosition({4, 1.5F, 4});
    SceneObject& third = Spawn("{position: [3, 1, -3], BoxCollider: {isTrigger: true, size: [2, 1, 2]}}");
    third.SetParent(&zone);
    Pass(FrameSeconds * 2);
    Zone& own = third.Add<Zone>();
    own.refuses = false;
    Pass(FrameSeconds);
    // A listener on the tile itself does not refuse for good, so the tile has to ask about the
    // ground again. The answer is still no, as the ground is unmarked, and no listener is told of
    // a touch.
    EXPECT_EQ(own.groundAsked, 1);
    // Robot went back from the younger tile to the older one, and its "out" still comes before its
    // "in": ends are told before beginnings, whatever the age of the triggers.
    EXPECT_EQ(deaf.heard, "in Robot in Ground out Ground out Robot in Robot out Robot in Robot ");
    third.DestroyNow();
    asked = deaf.groundAsked;
    Pass(FrameSeconds * 2);
    // With the third tile gone, its listener no longer keeps the question open, and the zone's own
    // refusal counts again.
    EXPECT_EQ(deaf.groundAsked, asked);
    // Another listener that refuses nothing for good has the ground asked of again, once a frame.
    Zone& hearing = zone.Add<Zone>();
    hearing.refuses = false;
    Pass(FrameSeconds * 2);
    // One listener that may change its mind is enough for the ground to be tested, and then every
    // listener is asked, also the one that refuses for good. Two frames make 2 questions, not 4,
    // though two tiles lie on the ground.
    EXPECT_EQ(deaf.groundAsked, asked + 2);
    EXPECT_EQ(hearing.groundAsked, 2);
    EXPECT_EQ(deaf.heard, "in Robot in Ground out Ground out Robot in Robot out Robot in Robot ");
    // A ground that is not static is asked of, where the tiles are.
    hearing.Destroy();
    Pass(FrameSeconds);
    map.SetStatic(false);
    // Moves each tile half a metre sideways, so that its pairs are looked for again now that the
    // ground is no longer static. They still lie on it.
    for (SceneObject* tile : zone.Children()) {
        tile->SetPosition(tile->Position() + Vector3{0.5F, 0, 0});
    }
    Pass(FrameSeconds * 2);
    // Five frames have passed since `hearing` came, 2 + 1 + 2, and the total is one question for
    // each. The lasting refusal spares no questions about ground that is not static.
    EXPECT_EQ(deaf.groundAsked, asked + 5);
}

/// The shape tests of a busy frame are shared with the world's workers: the listeners hear what they hear without the
/// workers' threads, in the same order, also of boxes whose answers were kept.
TEST(Triggers, ABusyFramesTestsAreSharedWithTheWorkers) {
    struct Told final : SceneComponent, ITriggerListener {
        std::string* log = nullptr;
        void OnTriggerEnter(Collider& other) override {
            *log += Object().Name() + " in " + other.Object().Name() + ", ";
        }
        void OnTriggerExit(Collider& other) override {
            *log += Object().Name() + " out " + other.Object().Name() + ", ";
        }
    };
    // Plays the same scene from start to end in a world of its own and returns everything the
    // listeners logged, in order. Apart from the number of threads nothing may differ between two
    // calls, or the logs could not be compared.
    const auto run = [](int threads) {
        Testing::TestWorld test;
        test.world.Provide(std::make_shared<Workers>(threads));
        test.Write("Tile", "BoxCollider: {size: [1, 0.5, 1], isTrigger: true}");
        test.Write("Crate", "{PhysicsBody: {}, BoxCollider: {size: 0.6}}");
        std::string log;
        std::vector<SceneObject*> crates;
        // 300 tiles in rows of 20, 1.2 m apart, each with a crate in its middle, so every tile has
        // a touch in the first frame. The tiles are 1 m wide, so a crate that drifts can leave its
        // own and reach a neighbour's. The numbered names tell the pairs apart in the log.
        for (int i = 0; i < 300; ++i) {
            SceneObject& tile = test.assets.Instantiate("Tile");
            tile.SetName("T" + std::to_string(i));
            tile.SetPosition({static_cast<float>(i % 20) * 1.2F, 0, static_cast<float>(i / 20) * 1.2F});
            tile.Add<Told>().log = &log;
            crates.push_back(&test.assets.Instantiate("Crate"));
            crates.back()->SetName("C" + std::to_string(i));
            crates.back()->SetPosition(tile.Position());
        }
        // Created inside the run, so each one draws the same sequence and moves the crates alike.
        Random random(11);
        for (int frame = 0; frame < 12; ++frame) {
            for (SceneObject* crate : crates) {
                // Some stand still, and their tiles keep what they found.
                if (random.NextFloat() < 0.6F) {
                    crate->SetPosition(crate->Position() + Vector3{random.NextFloat(-0.4F, 0.4F),
                                                                   random.NextFloat(-0.3F, 0.3F),
                                                                   random.NextFloat(-0.4F, 0.4F)});
                    crate->SetEulerAngles({0, random.NextFloat(0, 90), random.NextFloat(0, 30)});
                }
            }
            test.Pass(Testing::TestWorld::FrameSeconds);
        }
        return log;
    };
    const std::string alone = run(0);
    // Each event ends in one comma and no name holds any, so the commas count the events. More
    // than 600 means that much happened beyond the 300 touches at the start.
    EXPECT_GT(std::ranges::count(alone, ','), 600);
    // Compares the whole text, so an event told out of turn fails as surely as one that is
    // missing.
    EXPECT_EQ(run(3), alone);
}

/// Each frame's touches are found for all triggers at once, against every layer: what each case tells its listeners
/// must be what it would tell were each trigger tested alone, whatever changed since the frame before.
TEST(Triggers, HearOfTouchesThatBeginAndEnd) {
    // Declared ahead because `Step` takes a scene, while the listeners and steps are defined
    // around it.
    struct Scene;
    using Step = std::function<void(Scene&)>;
    struct Told final : SceneComponent, ITriggerListener {
        std::string* log = nullptr;
        // Lets a case change the scene in the midst of the telling, such as destroying another
        // trigger or adding a listener. It runs after the event is logged, and is left empty in
        // most cases; calling an empty one would throw, hence the check.
        std::function<void()> onEnter;
        void OnTriggerEnter(Collider& other) override {
            *log += Object().Name() + " in " + other.Object().Name() + ", ";
            if (onEnter) {
                onEnter();
            }
        }
        void OnTriggerExit(Collider& other) override {
            *log += Object().Name() + " out " + other.Object().Name() + ", ";
        }
    };
    struct Scene {
        // Members are initialized in the order they are declared: the robot and the wall are
        // spawned in `test`, so it must stay above them. The robot stays above the wall, too, as
        // the older solid is told of first and the expected texts rely on it.
        Testing::TestWorld test;
        std::string log;
        SceneObject& robot = Named(test.Spawn("{position: [20, 0, 0], PhysicsBody: {}, SphereCollider: {}}"), "Robot");
        SceneObject& wall = Named(test.Spawn("{position: [0, 0, 3], BoxCollider: {size: [20, 1, 1]}}"), "Wall");

        static SceneObject& Named(SceneObject& object, const std::string& name) {
            object.SetName(name);
            return object;
        }
        /// A trigger box of 4 m with a listener of its own.
        SceneObject& Trigger(const std::string& name, Vector3 position) {
            // Reaches 2 m to each side of its position. A trigger at the origin thus misses the
            // wall, which begins at z = 2.5, and the robot, which waits at x = 20.
            SceneObject& trigger = Named(test.Spawn("BoxCollider: {size: 4, isTrigger: true}"), name);
            trigger.SetPosition(position);
            trigger.Add<Told>().log = &log;
            return trigger;
        }
        // The name must belong to an object that is still in the world, as the result is
        // dereferenced at once.
        SceneObject& Find(const std::string& name) { return *test.world.FindObject(name); }
        /// Enough boxes far below for the map's layer to get a grid.
        void Crowd() {
            // Sixty boxes, 3 m apart at y = -100, far from where the cases play. They change how
            // the layer is searched, but no event may come from them.
            for (int i = 0; i < 60; ++i) {
                test.Spawn("BoxCollider: {}").SetPosition({static_cast<float>(i % 10) * 3, -100, (i / 10) * 3.0F});
            }
        }
    };
    const auto moveRobot = [](Vector3 to) { return Step([to](Scene& scene) { scene.robot.SetPosition(to); }); };
    const auto move = [](std::string name, Vector3 to) {
        // Captures by value, since the step runs long after the function that made it has
        // returned.
        return Step([=](Scene& scene) { scene.Find(name).SetPosition(to); });
    };
    const auto both = [](Vector3 zoneTo, Vector3 robotTo) {
        // Both moves fall between the same two frames, so the trigger sees where the two ended up
        // and not the moment between.
        return Step([=](Scene& scene) {
            scene.Find("Zone").SetPosition(zoneTo);
            scene.robot.SetPosition(robotTo);
        });
    };
    // A box turned so that its edge lies 28 cm off the zone's corner, well within the bounds of both.
    const Step crate = [](Scene& scene) {
        // Seen from the box's centre the zone's corner at (2, 2) is 0.55 * 1.414 = 0.78 m away,
        // and the box, 1 m wide and turned to face it, reaches 0.5 m. The gap of 0.28 m shows up
        // just in the exact test, not in the bounds.
        SceneObject& box = Scene::Named(scene.test.Spawn("{position: [2.55, 0, 2.55], BoxCollider: {}}"), "Crate");
        box.SetEulerAngles({0, 45, 0});
    };
    const auto grow = [](float size) {
        // Size 1.6 reaches 0.8 m, past the 0.78 m to the zone's corner, so the shapes touch
        // without either having moved. Size 1 parts them again.
        return Step([=](Scene& scene) { scene.Find("Crate").Get<BoxCollider>().SetSize(Vector3::One * size); });
    };
    const auto resize = [](float size) {
        // At 4.8 the zone's corner lies at (2.4, 2.4), 0.15 * 1.414 = 0.21 m from the crate's
        // centre and thus inside it. At 4 it is back outside.
        return Step([=](Scene& scene) { scene.Find("Zone").Get<BoxCollider>().SetSize(Vector3::One * size); });
    };
    const auto layer = [](int layer) { return Step([=](Scene& scene) { scene.robot.SetLayer(layer); }); };
    const auto solid = [](std::string name, bool isSolid) {
        return Step([=](Scene& scene) { scene.Find(name).Get<BoxCollider>().SetTrigger(!isSolid); });
    };
    const Step robotTurnsTrigger = [](Scene& scene) { scene.robot.Get<SphereCollider>().SetTrigger(true); };
    const Step robotTurnsSolid = [](Scene& scene) { scene.robot.Get<SphereCollider>().SetTrigger(false); };
    const Step zone = [](Scene& scene) { scene.Trigger("Zone", Vector3::Zero); };
    // A frame without a change: what was found before must carry over, with no event told again.
    const Step nothing = [](Scene&) {};
    // `told` is the whole log after the last frame, not what a single step adds. A step that
    // should tell nothing therefore leaves no trace in the text, and any surplus event breaks it.
    const struct {
        const char* name;
        std::vector<Step> frames; ///< One step before each frame.
        std::string told;
    } cases[] = {
        {"a solid walks in and out",
         {zone, moveRobot({-6, 0, 0}), moveRobot({0, 0, 0}), moveRobot({6, 0, 0})},
         "Zone in Robot, Zone out Robot, "},
        {"the trigger moves onto a solid and off it",
         {zone, move("Zone", {20, 0, 0}), nothing, move("Zone", {8, 0, 2}), move("Zone", {0, 0, -9})},
         "Zone in Robot, Zone out Robot, Zone in Wall, Zone out Wall, "},
        {"a trigger and a solid that move in the same frame",
         {zone, both({20, 0, 0}, {21, 0, 0}), both({0, 0, 0}, {1, 0, 0}), both({0, 0, -9}, {0, 0, 0}),
          move("Zone", {0, 0, 0})},
         "Zone in Robot, Zone out Robot, Zone in Robot, "},
        {"a solid that creeps in by less than its tree's margin, after a frame in which nothing moved",
         {zone, moveRobot({2.6F, 0, 0}), nothing, moveRobot({2.45F, 0, 0}), moveRobot({2.6F, 0, 0})},
         "Zone in Robot, Zone out Robot, "},
        {"a solid that grows or shrinks where it stands, and a trigger that does, are tested anew",
         {zone, crate, nothing, grow(1.6F), nothing, grow(1), resize(4.8F), nothing, resize(4)},
         "Zone in Crate, Zone out Crate, Zone in Crate, Zone out Crate, "},
        {"a solid that changes layers inside stays, also as its layer's only solid",
         {zone, moveRobot({0, 0, 0}), layer(8), layer(2), layer(0)},
         "Zone in Robot, "},
        {"a solid that turns trigger leaves and comes back",
         {zone, moveRobot({0, 0, 0}), robotTurnsTrigger, nothing, robotTurnsSolid},
         "Zone in Robot, Zone out Robot, Zone in Robot, "},
        {"a trigger that turns solid tells of its touches ending",
         {zone, moveRobot({0, 0, 0}), solid("Zone", true), solid("Zone", false)},
         "Zone in Robot, Zone out Robot, Zone in Robot, "},
        {"a solid destroyed inside never leaves",
         {zone, moveRobot({0, 0, 0}), [](Scene& scene) { scene.robot.DestroyNow(); }, nothing},
         "Zone in Robot, "},
        {"touches are told oldest trigger first, then oldest solid",
         {[](Scene& scene) {
             // B is created first and so is the older, whatever the names suggest. Both triggers
             // reach the robot at the origin and the wall from z = 2.5 on.
             scene.Trigger("B", {0, 0, 2});
             scene.Trigger("A", {0, 0, 1});
             scene.robot.SetPosition({0, 0, 0});
         }},
         "B in Robot, B in Wall, A in Robot, A in Wall, "},
        {"a trigger destroyed by another's listener hears the rest of the frame, and no more",
         {[](Scene& scene) {
              // `Destroy` takes effect later, not within the call, so B still hears of the robot
              // in this frame. Afterwards it is gone and does not hear the robot leave, unlike A.
              scene.Trigger("A", Vector3::Zero).Get<Told>().onEnter = [&scene] { scene.Find("B").Destroy(); };
              scene.Trigger("B", Vector3::Zero);
          },
          moveRobot({0, 0, 0}), nothing, moveRobot({9, 0, 0})},
         "A in Robot, B in Robot, A out Robot, "},
        {"a listener that another adds while the touches are told hears those told after it",
         {[](Scene& scene) {
             // The flag lives in the lambda, which is why it is mutable. Without it, the enter for
             // the wall would add yet another listener. The one added during the robot's event
             // misses that event and hears the wall's, so "A in Wall" comes twice.
             scene.Trigger("A", {0, 0, 1}).Get<Told>().onEnter = [&scene, added = false]() mutable {
                 if (!std::exchange(added, true)) {
                     scene.Find("A").Add<Told>().log = &scene.log;
                 }
             };
             scene.robot.SetPosition({0, 0, 0});
         }},
         "A in Robot, A in Wall, A in Wall, "},
        {"a trigger destroyed between frames leaves nothing behind",
         {zone, moveRobot({0, 0, 0}), [](Scene& scene) { scene.Find("Zone").DestroyNow(); }, zone,
          moveRobot({9, 0, 0})},
         "Zone in Robot, Zone in Robot, Zone out Robot, "},
        {"the listeners above a trigger hear of its touches, nearest first, also where tiles of two zones alternate",
         {[](Scene& scene) {
             // The map and the zones have boxes of their own, 50 m below and above, so that those
             // touch nothing here. The events come from the three tiles at the origin, each
             // passing its touch to its zone first and then to the map.
             SceneObject& map = scene.Trigger("Map", {0, -50, 0});
             for (const char* zone : {"Near", "Far"}) {
                 scene.Trigger(zone, {0, 50, 0}).SetParent(&map);
             }
             for (const char* zone : {"Near", "Far", "Near"}) {
                 SceneObject& tile = Scene::Named(scene.test.Spawn("BoxCollider: {size: 4, isTrigger: true}"), "Tile");
                 tile.SetParent(&scene.Find(zone));
                 tile.SetPosition(Vector3::Zero);
             }
             scene.robot.SetPosition({0, 0, 0});
         }},
         "Near in Robot, Map in Robot, Far in Robot, Map in Robot, Near in Robot, Map in Robot, "},
        {"triggers of a layer of their own keep their pairs of the map's while others come and go",
         {[](Scene& scene) {
              // Z and the post touch from the first frame on. Removing A and adding B on the same
              // layer must neither repeat nor lose that touch, so Z logs nothing until the post
              // itself moves away.
              Scene::Named(scene.test.Spawn("{position: [8, 0, -3], BoxCollider: {}}"), "Post");
              scene.Trigger("A", {-8, 0, 3}).SetLayer(9);
              scene.Trigger("Z", {8, 0, -3}).SetLayer(9);
          },
          nothing, [](Scene& scene) { scene.Find("A").DestroyNow(); }, nothing,
          [](Scene& scene) { scene.Trigger("B", {0, 0, -9}).SetLayer(9); }, move("B", {0, 0, 3}),
          move("Post", {8, 0, 9})},
         "A in Wall, Z in Post, B in Wall, Z out Post, "},
        {"listeners that come, go or change places above a trigger are told as they are at the time",
         {[](Scene& scene) {
              // The tile's own listener already holds the robot's touch when the map gets one, so
              // the map hears no "in" and its first event is the "out". Later the tile's listener
              // goes, and the map alone hears the robot come.
              SceneObject& map = Scene::Named(scene.test.Spawn("position: [0, 0, 0]"), "Map");
              scene.Trigger("Tile", Vector3::Zero).SetParent(&map);
              scene.robot.SetPosition(Vector3::Zero);
          },
          [](Scene& scene) { scene.Find("Map").Add<Told>().log = &scene.log; }, moveRobot({9, 0, 0}),
          [](Scene& scene) { scene.Find("Tile").Get<Told>().Destroy(); }, moveRobot(Vector3::Zero),
          [](Scene& scene) {
              // The tile changes parents while the robot is inside: the old one is told of no end
              // and the new one of no beginning, but the new one hears the next "out".
              SceneObject& other = Scene::Named(scene.test.Spawn("position: [0, 0, 0]"), "Other");
              other.Add<Told>().log = &scene.log;
              scene.Find("Tile").SetParent(&other);
          },
          moveRobot({9, 0, 0})},
         "Tile in Robot, Tile out Robot, Map out Robot, Map in Robot, Other out Robot, "},
        {"the tiles of zones, which share what lies above them, each hear a listener that comes or goes up there",
         {[](Scene& scene) {
              // At first nobody listens, so no touch is counted, although the robot stands in all
              // three tiles. That is why the map's listener, when it comes, hears an "in" for each
              // tile. Once Far is taken out from under the map, its tile reports to Far alone, as
              // the last step shows.
              SceneObject& map = Scene::Named(scene.test.Spawn("position: [0, 0, 0]"), "Map");
              for (const char* zone : {"Near", "Far"}) {
                  Scene::Named(scene.test.Spawn("position: [0, 0, 0]"), zone).SetParent(&map);
              }
              for (const char* zone : {"Near", "Far", "Near"}) {
                  SceneObject& tile = Scene::Named(scene.test.Spawn("BoxCollider: {size: 4, isTrigger: true}"), "Tile");
                  tile.SetParent(&scene.Find(zone));
              }
              scene.robot.SetPosition(Vector3::Zero);
          },
          nothing, [](Scene& scene) { scene.Find("Map").Add<Told>().log = &scene.log; }, nothing,
          [](Scene& scene) { scene.Find("Far").SetParent(nullptr); }, nothing,
          [](Scene& scene) { scene.Find("Map").Get<Told>().Destroy(); }, moveRobot({9, 0, 0}),
          [](Scene& scene) { scene.Find("Far").Add<Told>().log = &scene.log; }, moveRobot(Vector3::Zero)},
         "Map in Robot, Map in Robot, Map in Robot, Far in Robot, "},
        {"triggers that leave a solid out of their order, and one that comes back, leave the others' touches alone",
         {[](Scene& scene) {
              // Four triggers hold the same solid. C leaves when its collider is switched off and
              // returns when it is switched on, while A is destroyed without an "out". In the last
              // two frames the order is still B, C, D: C's return did not make it the youngest.
              for (const char* name : {"A", "B", "C", "D"}) {
                  scene.Trigger(name, Vector3::Zero);
              }
              scene.robot.SetPosition(Vector3::Zero);
          },
          [](Scene& scene) { scene.Find("C").Get<BoxCollider>().SetEnabled(false); },
          [](Scene& scene) { scene.Find("A").DestroyNow(); },
          [](Scene& scene) { scene.Find("C").Get<BoxCollider>().SetEnabled(true); }, moveRobot({9, 0, 0}),
          moveRobot(Vector3::Zero)},
         "A in Robot, B in Robot, C in Robot, D in Robot, C out Robot, C in Robot, B out Robot, C out Robot, "
         "D out Robot, B in Robot, C in Robot, D in Robot, "},
        {"a trigger placed at no number touches nothing",
         {zone, [](Scene& scene) { scene.Find("Zone").SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0}); },
          moveRobot({0, 0, 0}), move("Zone", Vector3::Zero)},
         "Zone in Robot, "},
    };
    // Runs every case twice. The crowd must make no difference to what is told, just to how the
    // touches are found.
    for (const bool crowded : {false, true}) {
        for (const auto& [name, frames, told] : cases) {
            // A new world for each run, so neither objects nor kept pairs carry over from the case
            // before.
            Scene scene;
            if (crowded) {
                scene.Crowd();
            }
            for (const Step& step : frames) {
                step(scene);
                // One frame after each step, the first included, so the number of steps is the
                // number of frames.
                scene.test.Pass(Testing::TestWorld::FrameSeconds);
            }
            EXPECT_EQ(scene.log, told) << name << (crowded ? ", in a crowded map" : "");
        }
    }
}

/// What two flat-sided shapes' overlap means: an edge of one comes within a tenth of a millimetre of the other.
bool EdgesTouch(const Shapes::Shape& edged, const Shapes::Shape& other) {
    // Small but not zero, so that shapes which lie exactly against each other count as touching in
    // spite of rounding.
    constexpr float TouchGap = 1e-4F;
    const auto touches = [&](Vector3 from, Vector3 to) {
        // A capsule without a radius is a line segment, so this measures from the edge to the
        // other shape.
        return Shapes::Nearest(other, {from, to}).distance <= TouchGap;
    };
    // Looks just at the edges of the first shape, so callers have to ask both ways round: an edge
    // of one may pierce a face of the other while none of the other's edges comes near it.
    // Triangulating also brings in the diagonals of flat faces, which are part of the surface and
    // do no harm.
    return std::ranges::any_of(Shapes::Triangulate(edged), [&](const Shapes::Triangle& triangle) {
        return touches(triangle.a, triangle.b) || touches(triangle.b, triangle.c) || touches(triangle.c, triangle.a);
    });
}

/// The quick answers for boxes that lie apart or inside each other must agree with `EdgesTouch` everywhere, also where
/// they just touch.
TEST(Shapes, BoxesOverlapWhereAnEdgeOfOneTouchesTheOther) {
    Random random(9);
    int overlapping = 0;
    for (int i = 0; i < 6000; ++i) {
        // Half sizes, not sizes: further down two of them are added to find how far apart the
        // centres of stacked boxes are.
        const Vector3 extents{random.NextFloat(0.1F, 3), random.NextFloat(0.1F, 3), random.NextFloat(0.1F, 3)};
        const Shapes::Box a{{random.NextFloat(-50, 50), random.NextFloat(-5, 5), random.NextFloat(-50, 50)},
                            Quaternion::Euler(random.NextFloat(0, 360), random.NextFloat(0, 360), 0),
                            extents};
        // Some rest on the first one's top face, turned only about its upright, as tiles lie on a floor.
        Shapes::Box b{a.center + Vector3{random.NextFloat(-4, 4), random.NextFloat(-4, 4), random.NextFloat(-4, 4)},
                      Quaternion::Euler(random.NextFloat(0, 360), random.NextFloat(0, 360), random.NextFloat(0, 360)),
                      {random.NextFloat(0.05F, 4), random.NextFloat(0.05F, 4), random.NextFloat(0.05F, 4)}};
        // The index splits the boxes into three kinds of 2000 each: remainder 0 rests on the first
        // box, remainder 1 is nearly in line with it, and remainder 2 keeps the free pose drawn
        // above.
        if (i % 3 == 1) {
            // Some all but in line with it, where the axes square to an edge of each are all but undefined.
            const float tilt = std::array{0.0F, 0.03F, 0.06F, 0.3F}[random.Next(4)];
            // Starts from the first box's rotation and tilts by 0.3 degrees at most, or not at
            // all, while the turn about the upright is free.
            b.rotation = a.rotation * Quaternion::Euler(random.NextFloat(-tilt, tilt), random.NextFloat(0, 360),
                                                        random.NextFloat(-tilt, tilt));
        }
        if (i % 3 == 0) {
            // Touching, or up to a centimetre above, as a robot's box hovers over the tiles it stands among.
            const float gap = std::array{2e-4F, 2e-3F, 1.2e-2F}[random.Next(3)];
            b.rotation = a.rotation * Quaternion::Euler(0, random.NextFloat(0, 360), 0);
            // The offset is laid out in the first box's own axes and then rotated with it, so the
            // second lies on its top face however the first is tilted. With half heights of 1 and
            // 0.5 the centres are 1.5 m apart, give or take the gap: 0.2 mm more leaves them
            // apart, 0.05 mm more still counts as touching.
            b.center = a.center + a.rotation * Vector3{random.NextFloat(-2, 2),
                                                       extents.y + b.extents.y + random.NextFloat(-gap, gap),
                                                       random.NextFloat(-2, 2)};
        }
        const bool expected = EdgesTouch(a, b) || EdgesTouch(b, a);
        // Asked in both orders, since the answer must not depend on which box comes first.
        EXPECT_EQ(Shapes::Overlap(a, b), expected) << i;
        EXPECT_EQ(Shapes::Overlap(b, a), expected) << i;
        overlapping += expected ? 1 : 0;
    }
    // Both answers have to be common among the 6000 pairs, or a test that always gave the same one
    // could come close to passing.
    EXPECT_GT(overlapping, 1000);
    EXPECT_LT(overlapping, 5000);
}

/// A box beside a surface is told from the triangles near it alone, and one inside a closed surface by its corners:
/// both must agree with `EdgesTouch`, also for boxes lying on the surface or just off it.
TEST_F(Physics, BoxesOverlapSurfacesWhereAnEdgeOfOneTouchesTheOther) {
    const char* surfaces[] = {
        "MeshCollider: {shape: cylinder, size: [4.4, 7, 4.4], center: [0, 3.5, 0]}",
        "rotation: [0, 20, 0], MeshCollider: {shape: wedge, size: [6, 3, 8], center: [0, 1.5, 0]}",
        // Open: two faces of a step, which enclose nothing.
        R"(MeshCollider: {size: [6, 3, 6], vertices: [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 1, 0], [-0.5, 1, 0],
          [-0.5, 1, 0.5], [0.5, 1, 0.5]], triangles: [0, 2, 1, 0, 3, 2, 3, 5, 2, 3, 4, 5]})",
    };
    Random random(11);
    for (const char* surface : surfaces) {
        SceneObject& object = Spawn(Format("{{position: [3, 0, -2], {0}}}", surface));
        // The shape belongs to the collider and is used by reference, so the object has to live
        // until the last comparison for its surface.
        const Shapes::Shape& mesh = object.Get<MeshCollider>().WorldShape();
        const Bounds bounds = Shapes::BoundsOf(mesh);
        int overlapping = 0;
        for (int i = 0; i < 1500; ++i) {
            // Centres are spread over the surface's bounds widened by 1.5 m on each side, so that
            // some tiles lie inside, some across and some clear of it.
            Shapes::Box tile{
                bounds.center + Scale(bounds.extents + Vector3::One * 1.5F,
                                      {random.NextFloat(-1, 1), random.NextFloat(-1, 1), random.NextFloat(-1, 1)}),
                Quaternion::Euler(0, random.NextFloat(0, 360), 0),
                {random.NextFloat(0.05F, 1.5F), random.NextFloat(0.05F, 0.5F), random.NextFloat(0.05F, 1.5F)}};
            if (i % 3 == 0) {
                // On the top, or just off it, as tiles are laid on a ledge.
                tile.center.y = bounds.Max().y + tile.extents.y + random.NextFloat(-2e-4F, 2e-4F);
            } else if (i % 3 == 1) {
                // Across the surface where it is nearest, as tiles are laid beside a relay.
                tile.center = Shapes::Nearest(mesh, {tile.center, tile.center}).point;
            }
            // The shrinking comes after the placing and runs on a cycle of its own, so it meets
            // each of the three kinds. Tile 11, for one, is small and lies at a random spot, where
            // no edge of it need come near the surface.
            if (i % 5 == 1) {
                tile.extents *= 0.05F; // small enough to lie wholly inside
            }
            const bool expected = EdgesTouch(tile, mesh) || EdgesTouch(mesh, tile);
            EXPECT_EQ(Shapes::Overlap(tile, mesh), expected) << surface << " " << i;
            EXPECT_EQ(Shapes::Overlap(mesh, tile), expected) << surface << " " << i;
            overlapping += expected ? 1 : 0;
        }
        // Between a fifth and four fifths of the 1500 tiles must overlap, checked for each surface
        // on its own, so that none gets by on the others' results.
        EXPECT_GT(overlapping, 300) << surface;
        EXPECT_LT(overlapping, 1200) << surface;
        object.DestroyNow();
    }
}

/// As a tile of a zone lies on the ground.
TEST_F(Physics, ATriggerRestingOnTheFloorTouchesIt) {
    struct Counter final : SceneComponent, ITriggerListener {
        int stays = 0;
        void OnTriggerStay(Collider&) override { ++stays; }
    };
    Spawn("BoxCollider: {size: [20, 1, 20]}");
    // The floor's top is at y = 0.5, and the tile's box begins at its object's origin: centre 1.5
    // less half of 3. So `height` is the gap itself: 0 rests exactly on the floor, 0.005 hovers 5
    // mm above it and touches nothing, and -0.5 is sunk in by half a metre.
    for (const auto& [height, touches] : {std::pair{0.0F, true}, {0.005F, false}, {-0.5F, true}}) {
        SceneObject& tile =
            Spawn("{rotation: [0, 30, 0], BoxCollider: {isTrigger: true, size: [2, 3, 2], center: [0, 1.5, 0]}}");
        tile.SetPosition({3, 0.5F + height, 3});
        const Counter& counter = tile.Add<Counter>();
        Pass(FrameSeconds);
        // One frame gives one stay, told already in the frame in which the touch begins.
        EXPECT_EQ(counter.stays, touches ? 1 : 0) << height;
        tile.DestroyNow();
    }
}

TEST_F(Physics, ACapsuleClimbsSlidesOrStops) {
    // The last column is a box given by its centre and half sizes, in which the walker must end
    // up. The step's top is at 0.25, so a walker on it stands at about 0.3; the ledge's is at 0.8,
    // too high to climb. The wall begins at z = 2 and stops the capsule at 1.45, but not its way
    // along x.
    const struct {
        const char* name;
        const char* obstacle;
        Vector3 velocity;
        Bounds end;
    } walks[] = {
        {"ramp",
         "position: [0, 5, 12], MeshCollider: {shape: wedge, size: [10, 10, 20]}",
         {0, 0, 5},
         {{0, 3.5F, 9}, {0.01F, 1, 1.5F}}},
        {"step",
         "position: [0, 0, 12], BoxCollider: {size: [10, 0.5, 20]}",
         {0, 0, 5},
         {{0, 0.3F, 10}, {0.01F, 0.05F, 0.2F}}},
        {"ledge",
         "position: [0, 0, 12], BoxCollider: {size: [10, 1.6, 20]}",
         {0, 0, 5},
         {{0, 0, 1.45F}, {0.01F, 0.1F, 0.1F}}},
        {"wall",
         "position: [0, 0, 3], BoxCollider: {size: [90, 9, 2]}",
         {3, 0, 3},
         {{6, 0, 1.45F}, {0.1F, 0.1F, 0.05F}}},
        {"cliff",
         "position: [0, 10, 7], MeshCollider: {shape: wedge, size: [10, 20, 10]}",
         {0, 0, 5},
         {{0, 0.2F, 1.8F}, {0.01F, 0.25F, 0.4F}}},
        {"foil",
         "position: [0, 0, 20], BoxCollider: {size: [90, 9, 0.01]}",
         {0, 0, 100},
         {{0, 0, 19.45F}, {0.01F, 0.1F, 0.05F}}},
    };
    for (const auto& walk : walks) {
        // Every walk has a floor of its own with its top at y = 0, the obstacle, and a walker
        // dropped from 10 cm.
        SceneObject& yard = Spawn(Format(R"(
children:
  - {{position: [0, -1, 0], BoxCollider: {{size: [200, 2, 200]}}}}
  - {{{0}}}
  - {{position: [0, 0.1, 0], CharacterController: {{center: [0, 1, 0]}}}}
)",
                                         walk.obstacle));
        auto& walker = *yard.FindInChildren<CharacterController>();
        // 120 frames are two seconds: at 5 m/s the walker on the low step covers 10 m and ends at
        // z = 10.
        for (int frame = 0; frame < 120; ++frame) {
            // `Move` takes a distance, so the speed is multiplied by the frame's length. The
            // steady 5 m/s downwards keeps the walker on the ground and on slopes. At 100 m/s one
            // move covers about 1.7 m, far more than the foil's centimetre, so the whole way has
            // to be swept and not just its end tested.
            walker.Move((walk.velocity + Vector3::Down * 5) * FrameSeconds);
        }
        EXPECT_TRUE(walk.end.Contains(walker.Object().Position()))
            << walk.name << " ends at " << walker.Object().Position();
        // Holds for every walk, also for those stopped by an obstacle: being blocked ahead must
        // not cost the walker its footing.
        EXPECT_TRUE(walker.IsGrounded()) << walk.name;
        yard.DestroyNow();
    }
}

TEST_F(Physics, ACapsuleStaysUprightAboveItsObjectHoweverTheObjectLeans) {
    SceneObject& yard = Spawn(R"(
children:
  - {position: [0, -1, 0], BoxCollider: {size: [200, 2, 200]}}
  - {position: [0, 0, 2], BoxCollider: {size: [10, 9, 1]}}
  - {CharacterController: {center: [0, 2, 0], radius: 1, height: 4}}
)");
    auto& walker = *yard.FindInChildren<CharacterController>();
    // Settles the walker on the floor first, so that `standing` is a place to which a further move
    // down adds nothing.
    walker.Move(Vector3::Down * 0.1F);
    const Vector3 standing = walker.Object().Position();
    // Leaning into the wall and the floor moves the capsule through neither, so nothing pushes it out upwards.
    for (const Vector3 lean : {Vector3(40, 0, 0), Vector3(-40, 0, 0), Vector3(0, 30, 40)}) {
        walker.Object().SetEulerAngles(lean);
        // Read after the object has leaned and before the next move, so it shows the capsule the
        // lean itself leaves.
        const auto& capsule = std::get<Shapes::Capsule>(walker.WorldShape());
        // The capsule's middle stays 2 m straight above the object. Had it turned along, a lean of
        // 40 degrees would carry it 2 * sin 40 = 1.3 m aside, into the wall, whose face is just
        // 0.5 m from the capsule.
        EXPECT_LT(Distance((capsule.start + capsule.end) / 2, standing + Vector3::Up * 2), Near) << lean;
        // The ends are the centres of the round caps: a height of 4 less two radii of 1 leaves 2.
        EXPECT_LT(Distance(capsule.end - capsule.start, Vector3::Up * 2), Near) << lean;
        walker.Move(Vector3::Down * 0.1F);
        EXPECT_LT(Distance(walker.Object().Position(), standing), Near) << lean;
    }
}

/// A capsule overlapping something by more than its harmless few millimetres (its skin counting) is pushed out, also
/// where the boxes around the two overlap far more than they do; one overlapping by less stays.
TEST_F(Physics, ACapsuleIsPushedOutOfWhatItOverlapsDeeply) {
    // The capsule keeps 0.55 m from a face, its skin counting, so before a face at x = 1 it
    // belongs at 0.45. From 0.46 it is pushed back, from 0.453 it is not, as 3 mm are let pass. At
    // the turned box's face, 0.8 and 1 are 0.5556 m off and clear, while 0.8 and 0.98 are 0.5415 m
    // off: the missing 8.5 mm push it by 6 mm along x and along z.
    const struct {
        const char* obstacle;
        Vector3 start;
        Vector3 end;
    } cases[] = {
        {"position: [1.5, 1, 0], BoxCollider: {size: [1, 2, 4]}", {0.65F, 0, 0}, {0.45F, 0, 0}},
        {"position: [1.5, 1, 0], BoxCollider: {size: [1, 2, 4]}", {0.46F, 0, 0}, {0.45F, 0, 0}},
        {"position: [1.5, 1, 0], BoxCollider: {size: [1, 2, 4]}", {0.453F, 0, 0}, {0.453F, 0, 0}},
        {"position: [0, -1, 0], BoxCollider: {size: [9, 2, 9]}", {0, -0.2F, 0}, {0, 0.05F, 0}},
        // By a corner of a box turned 45 degrees, inside the box around it.
        {"position: [2, 1, 0], rotation: [0, 45, 0], BoxCollider: {size: [2, 2, 2]}", {0.8F, 0, 1}, {0.8F, 0, 1}},
        {"position: [2, 1, 0], rotation: [0, 45, 0], BoxCollider: {size: [2, 2, 2]}",
         {0.8F, 0, 0.98F},
         {0.7941F, 0, 0.9859F}},
    };
    for (const auto& test : cases) {
        SceneObject& yard = Spawn(Format(R"(
children:
  - {{{0}}}
  - {{CharacterController: {{center: [0, 1, 0]}}}}
)",
                                         test.obstacle));
        auto& walker = *yard.FindInChildren<CharacterController>();
        walker.Object().SetPosition(test.start);
        // With a move of no length, the push is the one thing that can change the position.
        walker.Move(Vector3::Zero);
        // The tolerance of 1 mm is finer than the 3 mm overlap that has to stay, so a needless
        // push would be noticed.
        EXPECT_LT(Distance(walker.Object().Position(), test.end), 1e-3F)
            << test.obstacle << " from " << test.start << " to " << walker.Object().Position();
        yard.DestroyNow();
    }
}

/// A capsule set down straight where it already stands goes nowhere, as its move there can tell; one on something too
/// steep slides, one that something overlaps is pushed out, and one on another's head stands nowhere.
TEST_F(Physics, ACapsuleSetDownWhereItStandsGoesNowhere) {
    constexpr const char* Floor = "{position: [0, -1, 0], BoxCollider: {size: [20, 2, 20]}}";
    // An empty `landed` means that the place is not checked, since the slide's end and the perch
    // on a round head are not worked out here. `stays` and `stands` are separate because of that
    // head: the walker rests there without counting as standing.
    const struct {
        const char* name;
        std::string ground;
        Vector3 start;
        std::optional<Vector3> landed; ///< After the first move down.
        bool stays;                    ///< On the next,
        bool stands;                   ///< and stands after it.
    } cases[] = {
        {"floor", Floor, {0, 0.3F, 0}, Vector3{0, 0.05F, 0}, true, true},
        {"by a wall",
         std::string(Floor) + ", {position: [1.5, 1, 0], BoxCollider: {size: [1, 2, 4]}}",
         {0.45F, 0.3F, 0},
         Vector3{0.45F, 0.05F, 0},
         true,
         true},
        {"sunk into the floor", Floor, {0, -0.1F, 0}, Vector3{0, 0.05F, 0}, true, true},
        {"too steep",
         "{position: [0, -1, 0], rotation: [60, 0, 0], BoxCollider: {size: [20, 2, 20]}}",
         {0, 1.5F, 0},
         std::nullopt,
         false,
         false},
        // No time passes here, so it has none to slip off in.
        {"on another's head",
         std::string(Floor) + ", {position: [0, 0.05, 0], CharacterController: {center: [0, 1, 0]}}",
         {0.2F, 2.3F, 0},
         std::nullopt,
         true,
         false},
    };
    for (const auto& test : cases) {
        SceneObject& yard = Spawn(Format(R"(
children: [{0}, {{name: Walker, CharacterController: {{center: [0, 1, 0]}}}}]
)",
                                         test.ground));
        SceneObject& walker = *yard.FindChild("Walker");
        auto& controller = *walker.Find<CharacterController>();
        walker.SetPosition(test.start);
        // Aims 0.6 m down, more than the 0.3 m to the floor, so the floor ends the move and leaves
        // the walker 5 cm above it, its skin's width.
        controller.Move(Vector3::Down * 0.6F);
        const Vector3 landed = walker.Position();
        if (test.landed) {
            EXPECT_LT(Distance(landed, *test.landed), 1e-3F) << test.name << " lands at " << landed;
        }
        // Asked between the two moves: it must already tell that the next one would go nowhere,
        // and say no for a walker that stays without standing.
        EXPECT_EQ(controller.StandsWhereMoved(), test.stays && test.stands) << test.name;
        controller.Move(Vector3::Down * 0.6F);
        // Compared exactly: staying means not drifting by even the smallest amount, since a tiny
        // error would add up over many frames.
        EXPECT_EQ(Identical(walker.Position(), landed), test.stays) << test.name << " goes to " << walker.Position();
        EXPECT_EQ(controller.IsGrounded(), test.stands) << test.name;
        yard.DestroyNow();
    }
    // What it stood on moves up into it after all: the next move down pushes it out, however firm it stood before.
    SceneObject& yard = Spawn(Format(R"(
children: [{0}, {{name: Walker, position: [0, 0.3, 0], CharacterController: {{center: [0, 1, 0]}}}}]
)",
                                     Floor));
    auto& controller = *yard.FindInChildren<CharacterController>();
    controller.Move(Vector3::Down * 0.6F);
    // If the walker did not stand firm first, the move below would prove nothing about a
    // remembered footing.
    ASSERT_TRUE(controller.StandsWhereMoved());
    // Raises the floor's top from 0 to 0.1, so the walker at 0.05 is sunk into it and has to come
    // out at 0.1 + 0.05 = 0.15.
    yard.Children().front()->SetPosition({0, -0.9F, 0});
    controller.Move(Vector3::Down * 0.6F);
    EXPECT_LT(Distance(controller.Object().Position(), {0, 0.15F, 0}), 1e-3F) << controller.Object().Position();
    yard.DestroyNow();
}

/// Whatever changes around a capsule that stood firm after it last moved has its say in the next move down, in any
/// layer, and so do colliders that its object takes under its own or lets go of where they are.
TEST_F(Physics, ACapsuleThatStoodFirmSeesWhatChangedAroundIt) {
    // The pad lies in the middle of the capsule and yet does not push it, because it belongs to
    // the walker's own object. Two of the cases below change just this: who owns a collider, not
    // where it is.
    constexpr const char* Yard = R"(
children:
  - {name: Floor, position: [0, -1, 0], BoxCollider: {size: [20, 2, 20]}}
  - name: Walker
    position: [0, 0.3, 0]
    CharacterController: {center: [0, 1, 0]}
    children: [{name: Pad, position: [0, 0.5, 0], BoxCollider: {size: [0.3, 0.3, 0.3]}}]
)";
    const struct {
        const char* name;
        // Makes its change without moving the walker, so the next `Move` has to notice it by
        // itself.
        std::function<void(SceneObject& yard)> change;
        bool stays;
    } cases[] = {
        {"nothing", [](SceneObject&) {}, true},
        {"a box comes into it on another layer",
         [&](SceneObject& yard) {
             // The layer and the place are set before the collider is added, so it appears inside
             // the capsule at once, on a layer that held nothing before.
             SceneObject& box = yard.AddChild("Box");
             box.SetLayer(3);
             box.SetPosition({0.45F, 0.5F, 0});
             box.Add<BoxCollider>();
         },
         false},
        {"its object takes the floor under its own",
         [](SceneObject& yard) { yard.FindChild("Floor")->SetParent(yard.FindChild("Walker"), Keep::WorldPose); },
         false},
        {"its object lets a box of its own go",
         [](SceneObject& yard) { yard.FindChild("Walker/Pad")->SetParent(&yard, Keep::WorldPose); }, false},
    };
    for (const auto& test : cases) {
        SceneObject& yard = Spawn(Yard);
        SceneObject& walker = *yard.FindChild("Walker");
        auto& controller = *walker.Find<CharacterController>();
        controller.Move(Vector3::Down * 0.6F);
        ASSERT_TRUE(controller.StandsWhereMoved()) << test.name;
        // The second move runs with the firm footing already known, so whatever lets a move be
        // skipped is in force when the change comes.
        controller.Move(Vector3::Down * 0.6F);
        const Vector3 stood = walker.Position();
        test.change(yard);
        controller.Move(Vector3::Down * 0.6F);
        // Keeping the world pose means that the floor and the pad stay where they were; still the
        // walker must move, down through a floor that is now its own or aside from a pad that no
        // longer is.
        EXPECT_EQ(Identical(walker.Position(), stood), test.stays) << test.name << " goes to " << walker.Position();
        yard.DestroyNow();
    }
}

/// What the trees and grids let through must be exactly what a test of every collider finds, also after moves,
/// removals and colliders turning into triggers or back.
TEST_F(Physics, QueriesFindWhatATestOfEveryColliderFinds) {
    struct Recorder final : SceneComponent, ITriggerListener {
        std::vector<const Collider*> stays;
        void OnTriggerStay(Collider& other) override { stays.push_back(&other); }
    };
    Random random(5);
    const auto point = [&](float size) {
        return Vector3{random.NextFloat(-size, size), random.NextFloat(-size, size) / 4, random.NextFloat(-size, size)};
    };
    const auto size = [&] {
        return Vector3{random.NextFloat(0.2F, 8), random.NextFloat(0.2F, 8), random.NextFloat(0.2F, 8)};
    };
    const auto place = [&](SceneObject& object) {
        object.SetPositionAndRotation(point(40),
                                      Quaternion::Euler(random.NextFloat(0, 360), random.NextFloat(0, 360), 0));
        object.SetLayer(std::array{0, 7, 8}[random.Next(3)]);
    };
    // Layer 2 holds triggers only, until one of them turns solid.
    constexpr int TriggerLayer = 2;
    // The index in this list is the collider's age, which settles the order of hits at equal
    // distance, of overlaps and of stays. So colliders may only be added at the end, and removals
    // must keep the order of the rest.
    std::vector<Collider*> colliders; // Oldest first.
    // Adds one random collider with a recorder of its own, also to solids, since any of them may
    // turn into a trigger later. Two fifths are meshes, as two of the five cases lead there, and
    // the other three kinds get a fifth each.
    const auto add = [&] {
        SceneObject& object = world.Create("Thing");
        place(object);
        Collider* collider = nullptr;
        switch (random.Next(5)) {
        case 0:
            collider = &object.Add<SphereCollider>();
            static_cast<SphereCollider*>(collider)->SetRadius(size().x / 2);
            break;
        case 1:
            collider = &object.Add<CapsuleCollider>();
            static_cast<CapsuleCollider*>(collider)->SetRadius(size().x / 2);
            static_cast<CapsuleCollider*>(collider)->SetHeight(size().y * 2);
            break;
        case 2:
        case 3:
            collider = &object.Add<MeshCollider>();
            static_cast<MeshCollider*>(collider)->SetForm(
                random.Next(2) == 0 ? MeshCollider::Form::Wedge : MeshCollider::Form::Cylinder, size());
            break;
        default:
            collider = &object.Add<BoxCollider>();
            static_cast<BoxCollider*>(collider)->SetSize(size());
        }
        collider->SetTrigger(random.Next(6) == 0);
        // About one in eight goes to layer 2 as a trigger, whatever was drawn before. `place`
        // never draws layer 2, so things can leave it later but not come to it.
        if (random.Next(8) == 0) {
            object.SetLayer(TriggerLayer);
            collider->SetTrigger(true);
        }
        object.Add<Recorder>();
        colliders.push_back(collider);
    };
    // Scenery far off stretches layer 0 to many times the space where the rest lies, and its grid's cells with it.
    SceneObject& scenery = world.Create("Scenery");
    scenery.SetPosition({600, 0, -900});
    auto& hill = scenery.Add<BoxCollider>();
    hill.SetSize({200, 100, 200});
    scenery.Add<Recorder>();
    colliders.push_back(&hill);
    for (int i = 0; i < 160; ++i) {
        add();
    }
    for (int round = 0; round < 4; ++round) {
        // A burst of arrivals on one layer, as a zone's tiles come: later ones among more than twice as many.
        for (int i = 0; round > 0 && i < 70; ++i) {
            add();
            // Overrides the layer that was drawn, also for a thing sent to layer 2, so the whole
            // burst lands on one layer.
            colliders.back()->Object().SetLayer(7);
        }
        for (int i = 0; i < 300; ++i) {
            const std::string where = Format("round {0}, query {1}", round, i);
            // Half of them start close to a collider, where the grids answer the short ones.
            const Vector3 origin =
                random.Next(2) == 0
                    ? point(50)
                    : colliders[random.Next(static_cast<int>(colliders.size()))]->Object().Position() + point(3);
            // Each query looks at two layers, one of 0 and 2 and one of 7 and 8. Endless, long and
            // short casts are mixed because short ones may be answered in another way than long
            // ones.
            const CastQuery query{origin,
                                  Normalized(point(1)),
                                  std::array{Infinity, random.NextFloat(0, 90), random.NextFloat(0, 6)}[random.Next(3)],
                                  random.Next(2) == 0 ? 0 : random.NextFloat(0.1F, 2),
                                  LayerMask::Of(std::array{0, TriggerLayer}[random.Next(2)]) |
                                      LayerMask::Of(random.Next(2) == 0 ? 7 : 8),
                                  random.Next(2) == 0 ? Triggers::Hit : Triggers::Ignore};
            const Ray ray(query.origin, query.direction);
            // A capsule whose ends coincide is a sphere, so the shape functions need no extra case
            // for it.
            const Shapes::Capsule sphere{query.origin, query.origin, query.radius};
            // The members' order is the sort order: by distance, and at equal distance the older
            // first. Colliders that the sphere starts in all have distance 0, so they come first,
            // by age.
            struct Expected {
                float distance;
                std::size_t age;
                bool inside;

                auto operator<=>(const Expected&) const = default;
            };
            std::vector<Expected> cast;
            std::vector<Collider*> overlapping;
            for (std::size_t age = 0; age < colliders.size(); ++age) {
                const Collider& collider = *colliders[age];
                if (!query.layers.Contains(collider.Object().Layer()) ||
                    (query.triggers == Triggers::Ignore && collider.IsTrigger())) {
                    continue;
                }
                const Shapes::Shape& shape = collider.WorldShape();
                // Replaces an endless cast by one of 100 km, which is far beyond everything in the
                // scene, so the shape tests get a finite length.
                const float length = std::min(query.distance, 1e5F);
                // Two different questions: `Overlap` also counts shapes that just touch and is
                // what `OverlapSphere` is held to. The cast below takes a start as inside only if
                // the shapes really sink into each other, so a collider can be on one list and not
                // yet inside for the other.
                if (query.radius > 0 && Shapes::Overlap(shape, sphere)) {
                    overlapping.push_back(colliders[age]);
                }
                if (query.radius > 0 && Shapes::Nearest(shape, sphere).distance < 0) {
                    cast.push_back({0, age, true});
                } else if (const auto contact = query.radius > 0 ? Shapes::Sweep(shape, sphere, ray.direction, length)
                                                                 : Shapes::Raycast(shape, ray, length)) {
                    cast.push_back({contact->distance, age, false});
                }
            }
            std::ranges::sort(cast);

            std::array<CastHit, 200> hits;
            const int count = physics.CastAll(query, hits);
            // Must match before the entries are compared, as the loop below indexes both lists
            // with it.
            ASSERT_EQ(count, std::ssize(cast)) << where;
            for (int hit = 0; hit < count; ++hit) {
                EXPECT_EQ(hits[hit].collider.Get(), colliders[cast[hit].age]) << where;
                EXPECT_EQ(hits[hit].distance, cast[hit].distance) << where;
            }
            // The same without handles, in less room than there are hits.
            std::array<CastContact, 3> contacts;
            // With less room than hits, the nearest must be the ones kept: these three are
            // compared with the first three of the full list.
            ASSERT_EQ(physics.CastAll(query, contacts), std::min(count, 3)) << where;
            for (int hit = 0; hit < std::min(count, 3); ++hit) {
                const CastHit made = contacts[hit].Hit();
                EXPECT_EQ(made.collider.Get(), hits[hit].collider.Get()) << where;
                EXPECT_EQ(made.body.Get(), hits[hit].body.Get()) << where;
                EXPECT_EQ(made.point, hits[hit].point) << where;
                EXPECT_EQ(made.normal, hits[hit].normal) << where;
                EXPECT_EQ(made.distance, hits[hit].distance) << where;
            }
            // A lone cast passes over colliders that it starts in, whereas `CastAll` lists them at
            // distance 0. As the list is sorted, the first entry that is not inside is the nearest
            // one.
            const auto nearest = std::ranges::find(cast, false, &Expected::inside);
            const std::optional<CastHit> hit = physics.Cast(query);
            ASSERT_EQ(hit.has_value(), nearest != cast.end()) << where;
            if (hit) {
                EXPECT_EQ(hit->collider.Get(), colliders[nearest->age]) << where;
                EXPECT_EQ(hit->distance, nearest->distance) << where;
            }
            if (query.radius > 0) {
                // `overlapping` was filled in order of age, so this checks the order of the result
                // as well as its content. A ray has no radius and nothing to overlap with.
                EXPECT_EQ(physics.OverlapSphere(query.origin, query.radius, query.layers, query.triggers), overlapping)
                    << where;
            }
        }
        // Each trigger hears of the solids that its shape touches, oldest first.
        for (Collider* collider : colliders) {
            // Cleared right before the frame, so each recorder holds the stays of this one frame.
            collider->Object().Get<Recorder>().stays.clear();
        }
        Pass(FrameSeconds);
        for (const Collider* trigger : colliders) {
            std::vector<const Collider*> touching;
            for (const Collider* other : colliders) {
                // No layer is looked at here: a trigger touches solids of any layer. For a
                // collider that is not a trigger the list stays empty, so its recorder must have
                // heard nothing.
                if (trigger->IsTrigger() && !other->IsTrigger() &&
                    Shapes::Overlap(trigger->WorldShape(), other->WorldShape())) {
                    touching.push_back(other);
                }
            }
            EXPECT_EQ(trigger->Object().Get<Recorder>().stays, touching) << "round " << round;
        }
        // Some move far, some a little (past the tree's margin but mostly within their cells), some go.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            SceneObject& object = colliders[i]->Object();
            if (const int move = random.Next(3); move == 0) {
                place(object);
            } else if (move == 1) {
                // Most of these moves are small, so the collider has to be found anew where its
                // place in a grid may not have changed.
                object.SetPosition(object.Position() + Normalized(point(1)) * random.NextFloat(0.3F, 1.5F));
            }
        }
        for (int i = 0; i < 10; ++i) {
            const auto gone = colliders.begin() + random.Next(static_cast<int>(colliders.size()));
            (*gone)->Object().DestroyNow();
            // Erased rather than swapped with the last, because the list has to stay sorted by
            // age.
            colliders.erase(gone);
        }
        for (Collider* collider : colliders) {
            // Everything still on layer 2 flips in every round, so that layer holds nothing but
            // solids in the second round, nothing but triggers in the third and solids again in
            // the fourth. Elsewhere one in ten flips.
            if (collider->Object().Layer() == TriggerLayer || random.Next(10) == 0) {
                collider->SetTrigger(!collider->IsTrigger());
            }
        }
    }
}

} // namespace
} // namespace Qel::Platform
