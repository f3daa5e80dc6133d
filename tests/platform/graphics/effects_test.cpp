#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "platform/support/stage.h"

namespace Qel::Platform {
namespace {

using Effects = Testing::Stage;

/// To the byte.
bool SameParticles(std::span<const Particle> a, std::span<const Particle> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

TEST_F(Effects, ParticlesAreEmittedAsSetAndDieOnTime) {
    const std::tuple<const char*, float, std::size_t> cases[] = {
        {"burst: 5", 0.5F, 5},
        {"burst: 5", 1.2F, 0},
        {"burst: 5, delay: 1", 0.5F, 0},
        {"burst: 5, playOnEnable: false", 0.5F, 0},
        {"burst: 5, loop: true, duration: 0.2", 0.5F, 15},
        {"burst: 500, maxParticles: 7", 0.5F, 7},
        {"rate: 10", 0.56F, 5},
    };
    for (const auto& [settings, seconds, alive] : cases) {
        const auto& system = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        Run(seconds);
        EXPECT_EQ(system.Particles().size(), alive) << settings;
    }
}

TEST_F(Effects, ParticlesCanBeTaggedMovedAndEndedFromOutside) {
    auto& system = Show("ParticleSystem: {rate: 100, lifetime: 5}").Get<ParticleSystem>();
    system.SetEmissionEnabled(false);
    system.Emit(2, {.position = Vector3{0, 9, 0}, .velocity = Vector3{1, 0, 0}});
    system.Particles()[0].remainingLifetime = -1;
    system.Particles()[1].custom[1].w = 7;
    Run(2);
    ASSERT_EQ(system.Particles().size(), 1U);
    EXPECT_EQ(system.Particles()[0].custom[1].w, 7);
    EXPECT_TRUE(system.WorldBounds().Contains({2, 9, 0}));
    EXPECT_FALSE(system.WorldBounds().Contains({0, 9, 0}));
    system.Clear();
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Effects, ParticlesThatEndLeaveTheOthersInTheirOrder) {
    // Lives that end at the front, in the middle, at the back and here and there, while more are given: whichever side
    // the live ones are closed up from, they keep their order and their own values.
    auto& system = Show("ParticleSystem: {lifetime: [9, 9]}").Get<ParticleSystem>();
    system.SetEmissionEnabled(false);
    std::vector<std::pair<float, float>> expected; // A tag, and the life left.
    float tag = 0;
    const auto give = [&](std::initializer_list<float> lives) {
        const std::size_t before = system.Particles().size();
        system.Emit(static_cast<int>(lives.size()));
        const std::span<Particle> born = system.Particles().subspan(before);
        ASSERT_EQ(born.size(), lives.size());
        for (auto [particle, life] = std::pair(born.begin(), lives.begin()); life != lives.end(); ++particle, ++life) {
            particle->remainingLifetime = *life;
            particle->custom[0].x = tag;
            expected.emplace_back(tag++, *life);
        }
    };
    give({0.05F, 0.05F, 0.35F, 0.15F, 0.95F, 0.15F, 0.45F, 0.65F});
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 1) {
            give({0.25F, 1.05F});
        } else if (frame == 4) {
            give({0.15F, 0.05F, 0.75F, 0.35F, 0.25F, 0.45F});
        }
        system.Advance(0.1F);
        std::erase_if(expected, [](auto& each) { return (each.second -= 0.1F) <= 0; });
        std::vector<std::pair<float, float>> seen;
        for (const Particle& particle : std::as_const(system).Particles()) {
            seen.emplace_back(particle.custom[0].x, particle.remainingLifetime);
        }
        EXPECT_EQ(seen, expected) << "at frame " << frame;
    }
}

TEST_F(Effects, ParticlesBornAtAPointDrawAsThoseBornInABall) {
    // A ball of no size places every particle on its emitter, and each birth still draws its place from the chance,
    // so that what is drawn after it is the same; emitters with zeros of either sign in their position among them.
    constexpr const char* Settings = "lifetime: [0.5, 2], speed: [1, 3], size: [0.2, 0.4], spread: 30, spin: 40";
    const Vector3 places[] = {{3.5F, -2, 7}, {0, 1.25F, -0.0F}, {-0.0F, -0.0F, 4}};
    for (const Vector3 place : places) {
        Random& chance = world.Get<Graphics>().Chance();
        const Random start = chance;
        std::vector<Particle> born[2];
        float next[2] = {};
        for (const int ball : {0, 1}) {
            chance = start;
            const std::string volume = ball == 1 ? "[1, 2, 0.5]" : "[0, 0, 0]";
            auto& system =
                Show(std::string("ParticleSystem: {playOnEnable: false, volume: ") + volume + ", " + Settings + "}")
                    .Get<ParticleSystem>();
            system.Object().SetPositionAndRotation(place, Quaternion::Euler(10, 70, -5));
            system.Emit(5);
            born[ball].assign(system.Particles().begin(), system.Particles().end());
            next[ball] = chance.NextFloat();
            system.Object().SetActive(false);
            system.Object().Destroy();
        }
        ASSERT_EQ(born[0].size(), 5U);
        ASSERT_EQ(born[1].size(), 5U);
        EXPECT_EQ(next[0], next[1]) << place;
        for (std::size_t i = 0; i < born[0].size(); ++i) {
            Particle atPoint = born[0][i];
            EXPECT_TRUE(Identical(atPoint.position, place)) << place << " " << atPoint.position;
            // But for the place, each was drawn as in the ball.
            atPoint.position = born[1][i].position;
            EXPECT_TRUE(SameParticles(std::span(&atPoint, 1), std::span(&born[1][i], 1))) << place << " " << i;
        }
    }
}

TEST_F(Effects, ParticlesLookedAtLateWereBornWhereThoseLookedAtAtOnceWere) {
    // A birth's place and heading are worked out when the particles are first looked at, from what it drew and the
    // emitter's pose then: from a ball and at a point, from an emitter that moves, turns and is scaled between births,
    // from a ball that changes, with velocities given from outside, and lives of several lengths ending before
    // anything looked at them.
    const auto pose = [](ParticleSystem& system, int frame) {
        const auto at = static_cast<float>(frame);
        system.Object().SetPositionAndRotation({3 + 0.05F * at, 1.5F, -0.03F * at}, Quaternion::Euler(at, 2 * at, 5));
        system.Object().SetLocalScale(Vector3::One * (1 + 0.01F * static_cast<float>(frame % 9)));
    };
    const auto give = [](ParticleSystem& system, int frame) {
        if (frame % 11 == 3) {
            system.Emit(2, {.velocity = Vector3{0.5F, -1, 2}});
        }
        if (frame == 40 && system.Settings().volume != Vector3::Zero) {
            system.Settings().volume = {3, 0.5F, 1};
        }
    };
    constexpr int Frames = 90;
    for (const char* volume : {"[1, 2, 0.5]", "[0, 0, 0]"}) {
        const std::string settings = std::string("ParticleSystem: {rate: 40, burst: 3, loop: true, duration: 0.5, "
                                                 "lifetime: [0.1, 0.8], speed: [1, 4], spread: 25, drag: 0.3, "
                                                 "gravity: 1, volume: ") +
                                     volume + "}";
        Random& chance = world.Get<Graphics>().Chance();
        const Random start = chance;
        std::vector<std::vector<Particle>> seen;
        auto& atOnce = Show(settings).Get<ParticleSystem>();
        for (int frame = 0; frame < Frames; ++frame) {
            pose(atOnce, frame);
            give(atOnce, frame);
            atOnce.Advance(0.0167F);
            seen.emplace_back(atOnce.Particles().begin(), atOnce.Particles().end());
        }
        const Random after = chance;
        atOnce.Object().SetActive(false);
        atOnce.Object().Destroy();

        chance = start;
        auto& late = Show(settings).Get<ParticleSystem>();
        for (int frame = 0; frame < Frames; ++frame) {
            pose(late, frame);
            give(late, frame);
            late.Advance(0.0167F);
            if (frame % 23 == 22 || frame == Frames - 1) {
                ASSERT_TRUE(SameParticles(std::as_const(late).Particles(), seen[frame])) << volume << " " << frame;
            }
        }
        EXPECT_EQ(chance.NextUInt(), Random(after).NextUInt()) << volume;
        late.Object().SetActive(false);
        late.Object().Destroy();
    }
}

TEST_F(Effects, AFinishedSystemComesBackWhenPlayedOrGivenParticles) {
    auto& system =
        Show("ParticleSystem: {burst: 3, duration: 0.2, lifetime: 0.3, speed: [2, 2]}").Get<ParticleSystem>();
    Run(1);
    ASSERT_FALSE(system.IsAlive());
    system.Play();
    Run(0.1F);
    EXPECT_EQ(system.Particles().size(), 3U);
    Run(1);
    ASSERT_FALSE(system.IsAlive());

    // Stopped while emitting, then played again: a fresh burst, whether or not the old ones have died meanwhile.
    for (const float idle : {0.1F, 1.0F}) {
        system.Play();
        Run(0.05F);
        system.Stop();
        Run(idle);
        system.Play();
        Run(0.05F);
        EXPECT_EQ(system.Particles().size(), idle < 0.3F ? 6U : 3U) << idle;
        Run(1);
    }

    // Particles given to an idle system move and die as any others.
    system.Emit(1, {.position = Vector3::Zero, .velocity = Vector3{1, 0, 0}});
    Run(0.2F);
    ASSERT_EQ(system.Particles().size(), 1U);
    EXPECT_NEAR(system.Particles()[0].position.x, 0.2, 0.02);
    Run(0.2F);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Effects, ParticlesLookedAtNowAndThenAreWhereThoseLookedAtInEveryFrameAre) {
    // Steps of changing lengths, some alike in a row, while the emitter travels and turns.
    const auto step = [](int frame) { return frame % 5 < 3 ? 0.02F : 0.011F + 0.002F * static_cast<float>(frame % 7); };
    const auto place = [](ParticleSystem& system, int frame) {
        const auto at = static_cast<float>(frame);
        system.Object().SetPosition({0.1F * at, 0, -0.05F * at});
        system.Object().SetRotation(Quaternion::Euler(0, 7 * at, 3 * at));
    };
    constexpr int Frames = 120;
    for (const char* settings : {
             "rate: 40, burst: 3, loop: true, duration: 0.3, lifetime: [0.2, 0.9], speed: [1, 4], spread: 40, "
             "drag: 0.7, gravity: 2, spin: 90",
             "rate: 40, burst: 3, loop: true, duration: 0.3, lifetime: [0.2, 0.9], speed: [1, 4], spread: 40, "
             "drag: 0.7, gravity: -1, spin: 90, local: true",
             "rate: 2, burst: 2, loop: true, duration: 1.2, lifetime: [0.9, 1.6], speed: [0.6, 1.6], spread: 12",
             "rate: 300, loop: true, lifetime: [0.01, 0.07], speed: [1, 2], maxParticles: 9",
             "burst: 40, loop: true, duration: 0.5, lifetime: [-0.1, 3], speed: [1, 2], gravity: 1, maxParticles: 60",
         }) {
        Random& chance = world.Get<Graphics>().Chance();
        const Random start = chance;
        auto& everyFrame = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        std::vector<std::vector<Particle>> seen;
        for (int frame = 0; frame < Frames; ++frame) {
            place(everyFrame, frame);
            everyFrame.Advance(step(frame));
            seen.emplace_back(everyFrame.Particles().begin(), everyFrame.Particles().end());
        }
        everyFrame.Object().Destroy();

        chance = start;
        auto& nowAndThen = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        for (int frame = 0; frame < Frames; ++frame) {
            place(nowAndThen, frame);
            nowAndThen.Advance(step(frame));
            // Which live is known at every step, without a look at them that would let their lives be changed.
            ASSERT_EQ(std::as_const(nowAndThen).Particles().size(), seen[frame].size()) << settings << " at " << frame;
            if (frame % 9 == 4 || frame == Frames - 1) {
                ASSERT_GT(seen[frame].size(), 0U) << settings;
                ASSERT_TRUE(SameParticles(nowAndThen.Particles(), seen[frame])) << settings << " at frame " << frame;
            }
        }
        nowAndThen.Object().Destroy();
    }
}

TEST_F(Effects, ParticlesThatRestAreWhereThoseThatTakeEveryStepAre) {
    // Frames of changing lengths, mostly alike in a row, and now and then something from outside: a look, emission
    // off and on, a move of the emitter and a while of moves, changes of the settings, a stop. A system that emits in
    // every frame draws from the same chance after each, so that one woken late would not draw what it did.
    const auto step = [](int frame) {
        return frame % 50 < 40 ? 0.0167F : 0.011F + 0.003F * static_cast<float>(frame % 4);
    };
    const auto touch = [](ParticleSystem& system, int frame) {
        // A while of moving in every frame, through the starts and ends of turns.
        if (frame >= 300 && frame < 420) {
            const auto at = static_cast<float>(frame);
            system.Object().SetPositionAndRotation({0.01F * at, 2, -0.02F * at}, Quaternion::Euler(0.3F * at, at, 0));
        }
        switch (frame) {
        case 0:
            system.Object().SetPosition({1000.37F, -517.1F, 333.3F});
            break;
        case 60:
            std::ignore = std::as_const(system).Particles();
            break;
        case 90:
            system.SetEmissionEnabled(false);
            break;
        case 150:
            system.SetEmissionEnabled(true);
            break;
        case 200:
            system.Object().SetPosition({0.0123F, 0.456F, -0.0789F});
            break;
        case 260:
            system.Settings().burst = 5;
            break;
        case 380:
            system.Settings().rate = 120;
            break;
        case 450:
            system.Stop();
            break;
        default:
            break;
        }
    };
    // At once, so that no later frame runs it.
    const auto drop = [](ParticleSystem& system) {
        system.Object().SetActive(false);
        system.Object().Destroy();
    };
    constexpr int Frames = 600;
    constexpr const char* Busy = "ParticleSystem: {rate: 100, loop: true, lifetime: [0.05, 0.1]}";
    for (const char* settings : {
             "rate: 2, burst: 2, loop: true, duration: 1.2, lifetime: [0.9, 1.6], speed: [0.6, 1.6], spread: 12",
             "burst: 3, loop: true, delay: 0.6, duration: 0.7, lifetime: [0.3, 2], speed: [1, 2], gravity: 1, "
             "drag: 0.5",
             "rate: 0.7, loop: true, duration: 3, lifetime: [4, 9], speed: [0.1, 0.3]",
             "burst: 6, duration: 0.4, lifetime: [1, 6], speed: [1, 3], gravity: -0.5",
             "burst: 4, loop: true, duration: 2.5, lifetime: [3, 5], speed: [0.5, 1], drag: 0.2",
             "burst: 3, loop: true, duration: 0.5, local: true, lifetime: [0.2, 0.9], speed: [2, 6], spread: 7",
         }) {
        Random& chance = world.Get<Graphics>().Chance();
        const Random start = chance;
        auto& stepByStep = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        auto& busy = Show(Busy).Get<ParticleSystem>();
        std::vector<std::vector<Particle>> seen;
        std::vector<bool> alive;
        for (int frame = 0; frame < Frames; ++frame) {
            touch(stepByStep, frame);
            stepByStep.Advance(step(frame));
            busy.Advance(step(frame));
            seen.emplace_back(stepByStep.Particles().begin(), stepByStep.Particles().end());
            alive.push_back(stepByStep.IsAlive());
        }
        drop(stepByStep);
        drop(busy);

        chance = start;
        auto& resting = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        auto& busyToo = Show(Busy).Get<ParticleSystem>();
        for (int frame = 0; frame < Frames; ++frame) {
            touch(resting, frame);
            world.Tick(step(frame));
            ASSERT_EQ(resting.IsAlive(), alive[frame]) << settings << " at frame " << frame;
            if (frame % 97 == 40 || frame == Frames - 1) {
                ASSERT_TRUE(SameParticles(std::as_const(resting).Particles(), seen[frame]))
                    << settings << " at frame " << frame;
            }
        }
        drop(resting);
        drop(busyToo);
    }
}

TEST_F(Effects, ASystemTurnedOffWhileItRestsStartsAgainAsOneThatTookEveryStep) {
    // Off in the middle of a rest, and on again later: it plays from the beginning, and the chance it draws from is
    // where it would be.
    const auto step = [](int frame) { return frame % 3 == 0 ? 0.0167F : 0.0143F; };
    constexpr int Frames = 400;
    constexpr int Off = 170;
    constexpr int On = 230;
    const auto drop = [](ParticleSystem& system) {
        system.Object().SetActive(false);
        system.Object().Destroy();
    };
    for (const char* settings : {
             "ParticleSystem: {rate: 1.5, loop: true, duration: 2, lifetime: [3, 6], speed: [0.2, 0.5], drag: 0.3}",
             "ParticleSystem: {burst: 4, loop: true, delay: 0.3, duration: 4, lifetime: [2, 5], gravity: 0.4}",
         }) {
        Random& chance = world.Get<Graphics>().Chance();
        const Random start = chance;
        auto& stepByStep = Show(settings).Get<ParticleSystem>();
        std::vector<std::vector<Particle>> seen;
        for (int frame = 0; frame < Frames; ++frame) {
            if (frame == Off) {
                stepByStep.Object().SetActive(false);
            } else if (frame == On) {
                stepByStep.Object().SetActive(true);
            }
            if (frame < Off || frame >= On) {
                stepByStep.Advance(step(frame));
            }
            seen.emplace_back(stepByStep.Particles().begin(), stepByStep.Particles().end());
        }
        const float next = Random(chance).NextFloat();
        drop(stepByStep);

        chance = start;
        auto& resting = Show(settings).Get<ParticleSystem>();
        for (int frame = 0; frame < Frames; ++frame) {
            if (frame == Off) {
                resting.Object().SetActive(false);
            } else if (frame == On) {
                resting.Object().SetActive(true);
            }
            world.Tick(step(frame));
            if (frame == Off || frame == On + 1 || frame % 61 == 0 || frame == Frames - 1) {
                ASSERT_TRUE(SameParticles(std::as_const(resting).Particles(), seen[frame]))
                    << settings << " at frame " << frame;
            }
        }
        EXPECT_EQ(Random(chance).NextFloat(), next) << settings;
        drop(resting);
    }
}

TEST_F(Effects, ATrailCoversItsLifetimeAndLeavesNothingWhenReused) {
    auto& trail = Show("Trail: {lifetime: 0.2, width: 0}").Get<Trail>();
    for (float x = 0; x <= 50; ++x) {
        trail.Object().SetPosition({x, 0, 0});
        Run(0.02F);
    }
    EXPECT_NEAR(trail.WorldBounds().Min().x, 40, 0.1);
    EXPECT_NEAR(trail.WorldBounds().Max().x, 50, 0.1);
    trail.Object().SetActive(false);
    trail.Object().SetActive(true);
    EXPECT_EQ(trail.PointCount(), 0U);
}

} // namespace
} // namespace Qel::Platform
