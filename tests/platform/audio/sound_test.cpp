/*
 * Judges a sound engine by its results: loopback samples tell how loud and on which side an event
 * sounds, and queries tell what is playing or registered. The fixture sets up a turned camera and
 * makes registered emitters. Tests that listen hand the engine a loopback device, keep a reference
 * to it and render by hand; the rest give it none and let time pass with Run. The last test needs
 * no engine and counts the cycles of synthesised samples.
 */
#include "platform/audio/sound_engine.h"
#include "platform/support/stage.h"

namespace Qel::Platform {
namespace {

class Sounds : public Testing::Stage {
protected:
    Sounds() { Show("{rotation: [0, 90, 0], Camera: {}}"); }

    SceneObject& EmitterAt(Vector3 position) {
        SceneObject& object = world.Create("Emitter");
        object.SetPosition(position);
        // Without a registration an event posted on the object starts nothing.
        engine.Register(object);
        return object;
    }

    SoundEngine& engine = world.Get<SoundEngine>();
};

TEST_F(Sounds, AnEventIsLouderOnTheSideOfItsEmitterAndFollowsTheMix) {
    auto owned = SoundDevice::OpenLoopback();
    ASSERT_TRUE(owned);
    // Taken before the move, since the engine owns the device afterwards and `owned` can no longer
    // be used.
    SoundDevice& device = *owned;
    engine.SetDevice(std::move(owned));
    const auto hear = [&](SceneObject& emitter) {
        // Stopping everything and rendering the rest away keeps the tail of an earlier shot out of
        // this measurement.
        engine.StopAll();
        device.Render(SampleRate);
        engine.Post("Play_Cannon_Shot", emitter);
        const std::vector<float> samples = device.Render(SampleRate / 4);
        Vector2 energy;
        // Samples come in pairs, left then right, so x gathers the energy of the left side and y
        // that of the right.
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            energy += {samples[i] * samples[i], samples[i + 1] * samples[i + 1]};
        }
        return energy;
    };
    // The camera looks along +x, so +z is to its left.
    SceneObject& onTheLeft = EmitterAt({0, 0, 10});
    const Vector2 left = hear(onTheLeft);
    const Vector2 right = hear(EmitterAt({0, 0, -10}));
    // The added 1 makes silence fail, as 0 is not greater than 0 * 3 + 1.
    EXPECT_GT(left.x, left.y * 3 + 1);
    EXPECT_GT(right.y, right.x * 3 + 1);
    // Twelve times as far off, the shot must keep less than a quarter of its energy, which is less
    // than half its amplitude.
    EXPECT_LT(hear(EmitterAt({0, 0, 120})).x, left.x / 4);

    // The switch is set for this emitter alone; its shot, still 10 to the left, must then be
    // equally loud on both sides.
    engine.SetSwitch("PlayerPerspective", "Player_1P", onTheLeft);
    const Vector2 own = hear(onTheLeft);
    EXPECT_NEAR(own.x / own.y, 1, 0.05);
    engine.SetParameter("Master_Volume", 0);
    EXPECT_LT(hear(onTheLeft).x, 1e-3);
}

TEST_F(Sounds, APlayingLoopFollowsTheValuesOfItsParametersAsTheyChange) {
    auto owned = SoundDevice::OpenLoopback();
    ASSERT_TRUE(owned);
    SoundDevice& device = *owned;
    engine.SetDevice(std::move(owned));
    SceneObject& servo = EmitterAt({0, 0, 5});
    // Lets time pass and throws away a first stretch of sound after a change, so that the sum
    // covers only the settled level.
    const auto energy = [&] {
        Run(0.05F);
        device.Render(SampleRate / 20);
        const std::vector<float> samples = device.Render(SampleRate / 10);
        float sum = 0;
        for (const float sample : samples) {
            sum += sample * sample;
        }
        return sum;
    };
    // The servo's gain follows how fast it turns, from a fifth at 12 and below to all of it at 50, once that is set.
    engine.Post("Play_Servo_LP", servo);
    const float full = energy();
    // Later bounds are fractions of this value and would mean nothing if the loop were silent, so
    // the test stops here.
    ASSERT_GT(full, 1e-4);
    engine.SetParameter("Turn", 0, servo);
    // A fifth of the gain is 1/25 of the energy, well below the tenth allowed.
    EXPECT_LT(energy(), full / 10);
    engine.SetParameter("Turn", 50, servo);
    EXPECT_NEAR(energy(), full, full / 4);
    engine.SetParameter("Turn", 5, servo);
    EXPECT_LT(energy(), full / 10);
    // Back to full gain, so that the next drop can come only from the volume.
    engine.SetParameter("Turn", 50, servo);
    // A value for all sounds counts where the emitter has none of its own.
    engine.SetParameter("Master_Volume", 0);
    EXPECT_LT(energy(), full / 100);
    engine.SetParameter("Master_Volume", 100);
    EXPECT_NEAR(energy(), full, full / 4);
}

TEST_F(Sounds, WithoutADeviceSoundsStillStartAndEnd) {
    SceneObject& robot = EmitterAt({});
    SceneObject& other = EmitterAt({});
    engine.Post("Play_Jet_LP", robot);
    engine.Post("Play_Beacon_LP", robot);
    engine.Post("Play_Gun_Shot", robot);
    // A stop event reaches only the sounds of the emitter it is posted on, so the robot's jet
    // plays on.
    engine.Post("Stop_Jet_LP", other);
    Run(3);
    EXPECT_TRUE(engine.IsPlaying("Play_Jet_LP"));
    EXPECT_FALSE(engine.IsPlaying("Play_Gun_Shot"));
    engine.Post("Stop_Jet_LP", robot);
    EXPECT_FALSE(engine.IsPlaying("Play_Jet_LP"));

    engine.Post("Play_Explosion", robot);
    // The beacon must end with its object, while the explosion, started just before, plays on
    // without it.
    robot.Destroy();
    Run(0.1F);
    EXPECT_FALSE(engine.IsPlaying("Play_Beacon_LP"));
    EXPECT_TRUE(engine.IsPlaying("Play_Explosion"));

    engine.Unregister(other);
    engine.Post("Play_Gun_Shot", other);
    EXPECT_FALSE(engine.IsPlaying("Play_Gun_Shot"));
    engine.Post("Play_Kazoo", other);
    EXPECT_EQ(log.TakeErrors("Play_Kazoo"), 1);
}

TEST_F(Sounds, RapidFireDoesNotPushTheMusicOut) {
    SceneObject& robot = EmitterAt({});
    engine.Post("Play_Battle_Music_LP", robot);
    // No time passes between the shots, so none can end and make room for the next.
    for (int shot = 0; shot < 200; ++shot) {
        engine.Post("Play_Cannon_Shot", robot);
    }
    engine.Post("Play_Footstep", robot);
    EXPECT_TRUE(engine.IsPlaying("Play_Battle_Music_LP"));
    EXPECT_TRUE(engine.IsPlaying("Play_Footstep"));
}

TEST_F(Sounds, AnEmitterIsFoundOnlyWhileItsObjectAndItLast) {
    SceneObject& robot = EmitterAt({});
    SceneObject& bare = world.Create("Bare");
    EXPECT_TRUE(engine.IsRegistered(robot));
    EXPECT_FALSE(engine.IsRegistered(bare));
    engine.Register(bare);
    EXPECT_TRUE(engine.IsRegistered(bare));

    // An emitter that is gone takes its registration along; a new one registers itself as it is enabled.
    bare.Get<SoundEmitter>().Destroy();
    Run(0.1F);
    EXPECT_FALSE(engine.IsRegistered(bare));
    bare.Add<SoundEmitter>().SetEnabled(false);
    // The added emitter has registered itself, so it is taken out by hand; registering must then
    // work although the component was turned off.
    engine.Unregister(bare);
    EXPECT_FALSE(engine.IsRegistered(bare));
    engine.Register(bare);
    EXPECT_TRUE(engine.IsRegistered(bare));

    // Objects made where a destroyed one lay are new to the engine.
    robot.Destroy();
    Run(0.1F);
    // Many objects make it likely that one of them takes the destroyed one's place.
    for (int made = 0; made < 50; ++made) {
        EXPECT_FALSE(engine.IsRegistered(world.Create("Later")));
    }
}

TEST(Synthesiser, NotesHaveTheirPitchAndTheirPlaceInTime) {
    const SoundRecipe recipe{{{.pitch = {200, 200}, .length = 0.5F, .decay = 0, .notes = "0 . 12", .step = 0.5F}}};
    const std::vector<float> samples = Synthesise(recipe);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(recipe.Duration() * SampleRate));
    std::array<int, 3> cycles{};
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Counts rising zero crossings in each half second. The first note gives 200 * 0.5 = 100,
        // the rest none, and the note 12 semitones up, at 400 Hz, 200. A sound longer than three
        // steps would make at() throw.
        cycles.at(i * 2 / SampleRate) += samples[i - 1] < 0 && samples[i] > 0 ? 1 : 0;
    }
    EXPECT_NEAR(cycles[0], 100, 2);
    EXPECT_EQ(cycles[1], 0);
    EXPECT_NEAR(cycles[2], 200, 2);
    EXPECT_THROW(Synthesise({{{.notes = "0 la"}}}), FormatException);
}

} // namespace
} // namespace Qel::Platform
