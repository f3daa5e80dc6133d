/*
 * Loads maps and small hand-built yards and checks what the battle gets from them: spawn points,
 * beacons, the playable area and death zones. Meta entities don't come from loading alone, so the
 * tests that read them load or build first, then call Describe, and then look into the meta
 * context. The test over map names runs once per entry of TriedMaps, and a separate test holds
 * that list against the game's scene settings. The remaining tests use one scene or yard and step
 * the world by a frame where a view or a removal has to catch up.
 */
#include "base/files.h"
#include "base/yaml.h"
#include "client/battle/combat_views/map_definitions.h"
#include "client/battle/movement_views/character_view_controller.h"
#include "client/support/robot_yard.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/particle_system.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"

namespace Qel::Lumo::Client {
namespace {

class Maps : public Testing::RobotYard {
protected:
    // One id provider serves the whole pass, so all descriptions draw from the same source of ids.
    // Objects built after this call get no meta entities from it.
    void Describe() {
        MetaIdProvider ids;
        for (auto* provider : world.FindAll<IMetaRootDescriptionProvider>()) {
            provider->CreateMetaObjects(contexts.meta(), ids);
        }
    }
};

class EveryMap : public Maps, public testing::WithParamInterface<std::string> {};

// The entries also become the test names, so they are limited to letters, digits and underscores.
const std::vector<std::string> TriedMaps{"VezavidTerminal", "VezavidTerminal_TDM", "Suburb", "Suburb_TDM",
                                         "VezavidFoundry"};

INSTANTIATE_TEST_SUITE_P(Shipped, EveryMap, testing::ValuesIn(TriedMaps), [](const auto& map) { return map.param; });

TEST(ShippedMaps, AreAllTried) {
    const std::filesystem::path file = Files::ContentFolder() / "Settings/SceneListSettings.yaml";
    const Document::List settings = Yaml::ParseAll(Files::ReadText(file), file.string());
    std::vector<std::string> offered;
    for (const Document& map : settings.at(0).At("battleSceneList").AsList()) {
        offered.push_back(map.AsText());
    }
    EXPECT_THAT(TriedMaps, testing::UnorderedElementsAreArray(offered)) << "a new map goes into TriedMaps too";
}

TEST_P(EveryMap, EverySpawnPointHasRoomAndAWayToEveryBeacon) {
    assets.LoadScene(GetParam());
    Describe();
    auto& beacons = contexts.meta().GetGroup(MetaMatcher::Beacon);
    auto& spawnPoints = contexts.meta().GetGroup(MetaMatcher::SpawnPoint);
    ASSERT_EQ(beacons.Count(), 5);
    ASSERT_GE(spawnPoints.Count(), 22);
    // Ids mirror around 3: beacon 1 pairs with 5, 2 with 4, and 3 with itself. A twin at (10, 2,
    // 30) puts its partner at (-10, 2, -30), so beacon 3 has to stand on the map's vertical centre
    // line.
    for (std::uint32_t id = 1; id <= 5; ++id) {
        const Vector3 twin = contexts.meta().GetEntityWithBeacon(6 - id)->position().value;
        EXPECT_LT(
            Distance(contexts.meta().GetEntityWithBeacon(id)->position().value, Vector3{-twin.x, twin.y, -twin.z}),
            0.01F)
            << "the map favours a team";
    }

    auto& physics = world.Get<PhysicsWorld>();
    for (const MetaEntity& spawnPoint : spawnPoints) {
        const Vector3 at = spawnPoint.position().value;
        SCOPED_TRACE(at);
        // The ray starts 1 above the point and is 1.1 long, so the floor may lie at most 0.1 below
        // the point.
        EXPECT_TRUE(physics.Raycast(at + Vector3::Up, Vector3::Down, 1.1F, LayerMask::Of(0)));
        // The sphere spans heights 0.1 to 4.9 above the point; the gap at the bottom keeps a flat
        // floor from counting as an obstacle.
        EXPECT_TRUE(physics.OverlapSphere(at + Vector3::Up * 2.5F, 2.4F, LayerMask::All, Triggers::Ignore).empty());
        for (const MetaEntity& beacon : beacons) {
            EXPECT_EQ(world.Get<Navigation>().FindPath(at, beacon.position().value).status, PathStatus::Complete)
                << "to " << beacon.position().value;
        }
    }
}

// Robots ask for the area as they drop; the areas keep the answer themselves, and it is the one a search would give.
TEST_F(Maps, TheAreaThatKeepsRobotsInIsTheRunningOneOfTheMap) {
    EXPECT_EQ(PlayableArea::Find(world), nullptr);
    assets.LoadScene("Suburb");
    PlayableArea* area = PlayableArea::Find(world);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, world.FindFirst<PlayableArea>());

    SceneObject& inner = Build("- {name: Inner, PlayableArea: {size: [10, 10]}}\n");
    EXPECT_EQ(PlayableArea::Find(world), area) << "a map's own area comes first";
    area->Object().SetActive(false);
    EXPECT_EQ(PlayableArea::Find(world), inner.FindDescendant("Inner")->Find<PlayableArea>());
    inner.Destroy();
    Run(FrameSeconds);
    EXPECT_EQ(PlayableArea::Find(world), nullptr) << "neither runs";
    area->Object().SetActive(true);
    EXPECT_EQ(PlayableArea::Find(world), area);
}

TEST_F(Maps, ABeaconShadesTowardsItsCaptorAsTheLocalPlayerSeesThem) {
    const SceneObject& yard = Build("- {use: Kit/Map/Beacon, with: {letter: C}, BeaconEngineView: {neutral: [0.5, 0.5, "
                                    "0.5], friend: [0, 0, 1], enemy: [1, 0, 0]}}\n");
    Describe();
    // Id 3 ties this server beacon to the view built with the letter C.
    ServerEntity& beacon = contexts.server().CreateEntity();
    beacon.AddBeacon({3});
    const auto shown = [&] {
        return yard.FindDescendant("Column")->Get<Renderable>().SharedMaterial()->GetColor(
            MaterialProperty::ShapeColor);
    };
    const auto colorAt = [&](float points, Maybe<Team> owner) {
        beacon.ReplaceBeaconState({points, owner, {}});
        Run(FrameSeconds);
        return shown();
    };
    const auto& wave = yard.FindDescendant("Wave")->Get<ParticleSystem>();
    const Color unpainted = shown();
    EXPECT_EQ(colorAt(10, {}), unpainted) << "the view starts out as if it had last seen 10 points";
    // Minus 15 is half of 30, so the colour lies halfway from neutral to enemy: red 0.5 to 1 gives
    // 0.75, green and blue 0.5 to 0 give 0.25.
    EXPECT_EQ(colorAt(-15, {}), (Color{0.75F, 0.25F, 0.25F}));
    EXPECT_EQ(colorAt(0, {}), (Color{0.5F, 0.5F, 0.5F}));
    EXPECT_FALSE(wave.IsAlive());
    EXPECT_EQ(colorAt(30, Team::A), Color::Blue);
    EXPECT_TRUE(wave.IsAlive());
}

TEST_F(Maps, BadBeaconNamesAndTwinDeathZonesAreRefused) {
    for (const std::string letter : {"a", "AA"}) {
        EXPECT_ANY_THROW(Build("- {use: Kit/Map/Beacon, with: {letter: " + letter + "}}\n"));
    }
    // The first two pits clash and cost one error and one entity; the third takes its id from its
    // path and survives, which leaves two.
    Build("- {name: Pit, DeathZoneEngineDefinition: {}}\n- {name: Pit, DeathZoneEngineDefinition: {}}\n- {name: Pit, "
          "DeathZoneEngineDefinition: {idFromPath: true}}\n");
    Describe();
    EXPECT_EQ(log.TakeErrors("Found duplicate deathzone gameobject name Pit."), 1);
    EXPECT_EQ(contexts.meta().GetGroup(MetaMatcher::DeathZone).Count(), 2);
}

} // namespace
} // namespace Qel::Lumo::Client
