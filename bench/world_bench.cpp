#include <cmath>

#include <benchmark/benchmark.h>

#include "base/files.h"
#include "base/random.h"
#include "base/workers.h"
#include "client/app/game_content.h"
#include "platform/assets/assets.h"
#include "platform/graphics/particle_system.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace Qel::Platform {
namespace {

/// A floor of 200 m by 200 m, strewn with 400 turned boxes.
void BuildField(SceneWorld& world) {
    Random random(1);
    auto& floor = world.Create("Floor").Add<BoxCollider>();
    floor.SetSize({200, 2, 200});
    floor.SetCenter(Vector3::Down);
    for (int i = 0; i < 400; ++i) {
        SceneObject& box = world.Create("Box");
        box.SetPositionAndRotation({random.NextFloat(-100, 100), 0, random.NextFloat(-100, 100)},
                                   Quaternion::Euler(0, random.NextFloat(0, 90), 0));
        box.Add<BoxCollider>().SetSize({random.NextFloat(1, 6), random.NextFloat(2, 12), random.NextFloat(1, 6)});
    }
}

Vector3 RandomHeading(Random& random) {
    return Quaternion::Euler(0, random.NextFloat(0, 360), 0) * Vector3::Forward;
}

void WorldCastOf100Metres(benchmark::State& state, float radius) {
    SceneWorld world;
    BuildField(world);
    auto& physics = world.Get<PhysicsWorld>();
    Random random(2);
    for (auto _ : state) {
        const Vector3 origin{random.NextFloat(-80, 80), 3, random.NextFloat(-80, 80)};
        benchmark::DoNotOptimize(physics.Cast({origin, RandomHeading(random), 100, radius}));
    }
}
BENCHMARK_CAPTURE(WorldCastOf100Metres, Ray, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WorldCastOf100Metres, Sphere, 0.5F)->Unit(benchmark::kMicrosecond);

/// A frame's batch of sight lines and shots: 64 rays of 5 to 60 m, with a world's workers (the argument) or without.
void WorldCastBatchOf64(benchmark::State& state) {
    SceneWorld world;
    world.Provide(std::make_shared<Workers>(static_cast<int>(state.range(0))));
    BuildField(world);
    auto& physics = world.Get<PhysicsWorld>();
    Random random(2);
    std::vector<CastQuery> queries(64 * 16);
    for (CastQuery& query : queries) {
        query = {{random.NextFloat(-80, 80), random.NextFloat(1, 4), random.NextFloat(-80, 80)},
                 RandomHeading(random),
                 random.NextFloat(5, 60)};
    }
    std::vector<CastHit> hits(64);
    for (std::size_t batch = 0; auto _ : state) {
        physics.CastBatch(std::span(queries).subspan(64 * (batch++ % 16), 64), hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(WorldCastBatchOf64)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

/// A robot-sized capsule that blunders among the boxes.
void WorldControllerMove(benchmark::State& state) {
    SceneWorld world;
    BuildField(world);
    auto& walker = world.Create("Walker").Add<CharacterController>();
    walker.SetRadius(1.6F);
    walker.SetHeight(4.5F);
    walker.SetCenter({0, 2.3F, 0});
    Random random(2);
    Vector3 heading;
    for (int step = 0; auto _ : state) {
        if (step++ % 200 == 0) {
            heading = Length(walker.Object().Position()) < 60 ? RandomHeading(random)
                                                              : -Normalized(walker.Object().Position());
        }
        walker.Move(heading * 0.15F + Vector3::Down * 0.1F);
    }
}
BENCHMARK(WorldControllerMove)->Unit(benchmark::kMicrosecond);

constexpr int RobotLayer = 8;
constexpr int HitBoxLayer = 7;

/// Ten zones of twenty tiles on the floor among the boxes, each tile a trigger whose zone hears only robots.
void BuildZones(SceneWorld& world) {
    struct Zone final : SceneComponent, ITriggerListener {
        int stays = 0;
        void OnTriggerStay(Collider&) override { ++stays; }
        bool Hears(const Collider& other) const override {
            return other.Object().Layer() == RobotLayer || other.Object().Layer() == HitBoxLayer;
        }
    };
    Random random(3);
    for (int zone = 0; zone < 10; ++zone) {
        SceneObject& root = world.Create("Zone");
        root.SetPosition({random.NextFloat(-20, 20), 0, random.NextFloat(-20, 20)});
        root.Add<Zone>();
        for (int tile = 0; tile < 20; ++tile) {
            SceneObject& object = world.Create("Tile");
            object.SetParent(&root);
            object.SetLocalPosition({2.2F * static_cast<float>(tile % 5), 0, 2.2F * static_cast<float>(tile / 5)});
            auto& box = object.Add<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({2.2F, 3, 2.2F});
            box.SetCenter({0, 1.5F, 0});
        }
    }
}

/// A robot's capsule, and with `hitBoxes` the two boxes that shots hit, on a body that turns a little as it walks.
SceneObject& BuildRobot(SceneWorld& world, bool hitBoxes) {
    SceneObject& robot = world.Create("Robot");
    robot.SetLayer(RobotLayer);
    robot.Add<PhysicsBody>();
    auto& capsule = robot.Add<CapsuleCollider>();
    capsule.SetRadius(1.2F);
    capsule.SetHeight(4);
    capsule.SetCenter({0, 2, 0});
    if (hitBoxes) {
        for (const auto& [size, height] : {std::pair{Vector3{4.2F, 2.2F, 5.2F}, 1.4F}, {{3.6F, 1.8F, 2.6F}, 3.2F}}) {
            SceneObject& part = world.Create("HitBox");
            part.SetParent(&robot);
            part.SetLayer(HitBoxLayer);
            part.SetLocalPosition({0, height, 0});
            part.Add<BoxCollider>().SetSize(size);
        }
    }
    return robot;
}

/// Ten robots walking through the zones: the touches of a frame.
void WorldTriggersOf200Tiles(benchmark::State& state) {
    SceneWorld world;
    BuildField(world);
    BuildZones(world);
    std::vector<SceneObject*> robots;
    for (int i = 0; i < 10; ++i) {
        robots.push_back(&BuildRobot(world, false));
    }
    auto& physics = world.Get<PhysicsWorld>();
    float time = 0;
    for (auto _ : state) {
        time += 1.0F / 60;
        for (std::size_t i = 0; i < robots.size(); ++i) {
            const float phase = time * 0.3F + static_cast<float>(i);
            robots[i]->SetPosition({25 * std::sin(phase), 0, 25 * std::cos(phase * 0.7F)});
        }
        physics.OnPhase(FramePhase::Update);
    }
}
BENCHMARK(WorldTriggersOf200Tiles)->Unit(benchmark::kMicrosecond);

/// Ten robots with their hit boxes standing in the zones, as they do on the boss map, turning as they aim: each box
/// touches several tiles every frame.
void WorldTriggersOfRobotsStandingInZones(benchmark::State& state) {
    SceneWorld world;
    BuildField(world);
    BuildZones(world);
    Random random(4);
    std::vector<SceneObject*> robots;
    for (int i = 0; i < 10; ++i) {
        SceneObject& robot = BuildRobot(world, true);
        robot.SetPosition({random.NextFloat(-15, 25), 0, random.NextFloat(-15, 25)});
        robots.push_back(&robot);
    }
    auto& physics = world.Get<PhysicsWorld>();
    float time = 0;
    for (auto _ : state) {
        time += 1.0F / 60;
        for (std::size_t i = 0; i < robots.size(); ++i) {
            robots[i]->SetRotation(Quaternion::Euler(0, 40 * std::sin(time + static_cast<float>(i)), 0));
        }
        physics.OnPhase(FramePhase::Update);
    }
}
BENCHMARK(WorldTriggersOfRobotsStandingInZones)->Unit(benchmark::kMicrosecond);

/// A shipped robot with all its components. The counters tell how many objects that is, and the time that 100 such
/// objects take, in seconds.
void WorldInstantiateRobot(benchmark::State& state) {
    SceneWorld world;
    const SceneObject& robot =
        Assets::Install(world, Files::ContentFolder(), Lumo::Client::GameContent()).Template("Characters/jumper");
    for (auto _ : state) {
        SceneObject& copy = world.Instantiate(robot);
        state.PauseTiming();
        copy.DestroyNow();
        world.Tick(0);
        state.ResumeTiming();
    }
    const auto objects = static_cast<double>(robot.Subtree().size());
    state.counters["objects"] = objects;
    state.counters["per_100_objects"] =
        benchmark::Counter(objects / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WorldInstantiateRobot)->Unit(benchmark::kMillisecond);

/// Animates until it has nothing left to do, as a particle system whose last particle is gone.
struct Dozer final : SceneComponent {
    bool idle = false;

    void OnAnimate() override {
        if (idle) {
            SleepIn(FramePhase::Animate);
        }
    }
};

/// A frame of 1,000 components in the animation phase, 950 of them asleep there, as the fumes of a boss map's zones
/// mostly are.
void WorldFrameOf950SleepingComponents(benchmark::State& state) {
    SceneWorld world;
    for (int i = 0; i < 1000; ++i) {
        world.Create("Dozer").Add<Dozer>().idle = i % 20 != 0;
    }
    world.Tick(1.0F / 60);
    for (auto _ : state) {
        world.Tick(1.0F / 60);
    }
}
BENCHMARK(WorldFrameOf950SleepingComponents)->Unit(benchmark::kMicrosecond);

/// A frame of 500 fumes of acid tiles, which rest between the births and ends of their few particles.
void WorldFrameOf500Fumes(benchmark::State& state) {
    SceneWorld world;
    for (int i = 0; i < 500; ++i) {
        auto& fumes = world.Create("Fumes").Add<ParticleSystem>();
        fumes.Object().SetPosition({static_cast<float>(i % 25) * 2.4F, 0, static_cast<float>(i / 25) * 2.4F});
        fumes.Settings() = {.loop = true,
                            .duration = 1.2F,
                            .burst = 2,
                            .rate = 2,
                            .lifetime = {0.9F, 1.6F},
                            .speed = {0.6F, 1.6F},
                            .size = {0.2F, 0.5F},
                            .spread = 12,
                            .volume = {0.7F, 0.7F, 0}};
        fumes.Stop();
        fumes.Play();
    }
    for (int frame = 0; frame < 120; ++frame) {
        world.Tick(1.0F / 60);
    }
    for (auto _ : state) {
        world.Tick(1.0F / 60);
    }
}
BENCHMARK(WorldFrameOf500Fumes)->Unit(benchmark::kMicrosecond);

void WorldBakeNavigation(benchmark::State& state) {
    SceneWorld world;
    BuildField(world);
    for (auto _ : state) {
        world.Create("Surface").Add<NavigationSurface>().Mesh();
    }
}
BENCHMARK(WorldBakeNavigation)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Qel::Platform
