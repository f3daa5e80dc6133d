/*
 * Fights scripted battles and judges their sound in two ways: by the loudness of samples taken by
 * a recorder, and by asking the sound engine whether a named event is playing. StartRecording has
 * to come before Listen and Peak, since both read the recorder that it makes. Listen moves the
 * game and the recording on together, frame by frame. The later tests record nothing: they feed
 * input or change the hosted room, then wait for event names.
 */
#include <numeric>

#include "client/support/duel.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/sound_recorder.h"
#include "shared/entities/core_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* BattleMusic = "Play_Battle_Music_LP";
constexpr const char* MenuMusic = "Play_Menu_Music_Christmas_LP";

struct BattleSounds : Duel {
    void StartRecording() {
        _recorder.emplace(World());
        // What the drop or spawn left playing is stopped before the music starts afresh, so the
        // first Listen measures a known beginning.
        Service<ISoundService>().StopAll(nullptr);
        Service<ISoundService>().PlayMusic(UIMusicTypes::Battle);
    }

    /// Plays on, and gives the mean loudness of that time in decibels.
    float Listen(float seconds) {
        // The recorder keeps its earlier samples, so this mark limits the mean to what the loop
        // below adds. The time must round to at least one frame, or there is nothing to divide by.
        const std::size_t start = _recorder->Samples().size();
        for (int frames = RoundToInt(seconds / FrameSeconds); frames > 0; --frames) {
            RunFor(FrameSeconds);
            _recorder->Record(FrameSeconds);
        }
        const std::span<const float> samples = _recorder->Samples().subspan(start);
        const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
        // Ten times the logarithm of the mean square: a steady 1 gives 0 dB and a mean square of
        // 0.001 gives -30 dB, hence the negative limits in the tests.
        return static_cast<float>(10 * std::log10(energy / static_cast<double>(samples.size())));
    }

    float Peak() const {
        // Covers the whole recording since StartRecording, not just the last Listen, and needs at
        // least one sample, as the maximum of an empty range is undefined.
        return std::ranges::max(_recorder->Samples() |
                                std::views::transform([](float value) { return std::abs(value); }));
    }
    bool IsPlaying(const std::string& event) { return World().Get<SoundEngine>().IsPlaying(event); }

private:
    std::optional<SoundRecorder> _recorder;
};

TEST_F(BattleSounds, ARecordingHoldsTheShotsAboveTheStepsAndTheMusic) {
    Drop("Spitfire", "Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon");
    StartRecording();
    const float music = Listen(2);
    Devices().FeedKey(KeyCode::W, true);
    const float walking = Listen(2);
    Devices().FeedKey(KeyCode::W, false);
    HoldTrigger();
    const float firing = Listen(2);
    HoldTrigger(false);
    // Unmeasured time, in which the last shots and steps may ring out before the level is compared
    // with the music's.
    Listen(2);

    EXPECT_GT(music, -36);
    EXPECT_GT(walking, music + 1);
    // In power, 4 dB is about two and a half times as much, and the 1 dB above is about a quarter
    // more.
    EXPECT_GT(firing, walking + 4);
    EXPECT_NEAR(Listen(2), music, 2) << "something has not stopped";
}

TEST_F(BattleSounds, AFullFightNeverClipsAndLeavesNoLoopBehind) {
    Enter({.map = "VezavidTerminal"});
    StartBattle();
    ClientEntity& robot = Spawn();
    Place(robot, {0, 5, -8}); // on the deck that both teams make for
    // Set on the room's own entity, found by the identity that client and room share, so that the
    // robot outlasts 25 seconds amid the fight.
    HostedRoom().World().server().FindEntity(robot.entityIdentity().value)->isImmortal(true);
    StartRecording();

    // All of it within the first half minute, in which an empty field does not end the match.
    Listen(10);
    EXPECT_GT(Listen(15), -28);
    EXPECT_LE(Peak(), 1);
    RemoveBots();
    RunFor(3);
    EXPECT_TRUE(IsPlaying(BattleMusic));
    for (const char* loop : {"Jet", "Engine", "Scuttle", "Hover", "Servo", "Rocket"}) {
        EXPECT_FALSE(IsPlaying(Format("Play_{0}_LP", loop))) << loop;
    }
}

TEST_F(BattleSounds, TheMusicFollowsTheGame) {
    options.goesToBattle = true;
    Start();
    EXPECT_TRUE(IsPlaying(MenuMusic));
    Enter();
    EXPECT_TRUE(IsPlaying(BattleMusic) && !IsPlaying(MenuMusic));
    StartBattle();
    auto& clock = HostedRoom().World().server().gameEntity()->gameTime();
    // Moves the match to its last moment instead of playing it out; the clock is held by
    // reference, so the room's own time changes.
    clock.timeFromStart = clock.gameDuration;
    ASSERT_TRUE(RunUntil([&] { return IsPlaying("Play_UI_Defeat"); }, 10)) << "a draw sounds like one";
    RunFor(1);
    EXPECT_TRUE(IsPlaying("Play_UI_Defeat") && IsPlaying(MenuMusic) && !IsPlaying(BattleMusic));
}

TEST_F(BattleSounds, EachKindOfRobotIsHeardToMoveTurnAndStop) {
    for (const auto& [robot, sound] : {std::pair{"Scout", "Play_Engine_LP"}, {"Spitter", "Play_Scuttle_LP"}}) {
        Drop(robot, "Weapon1: Hermits_ARMG");
        Devices().FeedKey(KeyCode::W, true);
        RunFor(1);
        EXPECT_TRUE(IsPlaying(sound)) << robot;
        Devices().FeedKey(KeyCode::W, false);
        EXPECT_TRUE(RunUntil(
            [&] {
                // Motion is fed again at each check, so the robot is still turning when the servo
                // is asked about.
                Devices().FeedMouseMotion({15, 0});
                return IsPlaying("Play_Servo_LP");
            },
            1))
            << robot;
        RunFor(3);
        EXPECT_FALSE(IsPlaying(sound) || IsPlaying("Play_Servo_LP")) << robot;
    }
}

TEST_F(BattleSounds, AHoverFallsSilentToRiseAndGlidesOnItsJets) {
    Drop("Jumper", "Weapon1: Empyreals_AutoCannon");
    EXPECT_TRUE(IsPlaying("Play_Hover_LP"));
    Press(KeyCode::Space);
    ASSERT_TRUE(RunUntil([&] { return IsPlaying("Play_Jet_LP"); }, 4));
    EXPECT_EQ(heard["Play_Jump"], 1);
    EXPECT_FALSE(IsPlaying("Play_Hover_LP"));
    ASSERT_TRUE(RunUntil([&] { return IsPlaying("Play_Landing"); }, 10));
    EXPECT_TRUE(IsPlaying("Play_Hover_LP") && !IsPlaying("Play_Jet_LP"));
}

TEST_F(BattleSounds, LiftsHumWhileTheyMoveAndAConveyorIsHeardFromItsNearestPoint) {
    Drop("Spitfire", "Weapon1: Vezavid_Chaingun");
    EXPECT_TRUE(RunUntil([&] { return IsPlaying("Play_Lift_LP"); }, 12));
    EXPECT_TRUE(RunUntil([&] { return !IsPlaying("Play_Lift_LP"); }, 12));

    EXPECT_TRUE(IsPlaying("Play_Conveyor_LP"));
    // From x 52 the sound is expected at x 60 but at the camera's z: it slides along the belt and
    // does not leave it.
    Place(*Robot(), {52, 0, -40});
    RunFor(2);
    const Vector3 rumble = World().FindObject("South")->FindDescendant("Rumble")->Position();
    EXPECT_NEAR(rumble.z, Eye().Position().z, 0.1);
    EXPECT_NEAR(rumble.x, 60, 0.1);
}

TEST_F(BattleSounds, ABeaconHumsWhileItIsTakenAndThenAnnouncesIt) {
    Enter({.map = "VezavidTerminal"});
    StartBattle();
    EXPECT_TRUE(RunUntil([&] { return IsPlaying("Play_Beacon_LP"); }));
    EXPECT_TRUE(RunUntil([&] { return IsPlaying("Play_Beacon_Won"); }, 60));
}

} // namespace
} // namespace Qel::Lumo::Client
