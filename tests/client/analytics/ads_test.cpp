/*
 * Plays a scripted ad SDK against MediationAdService to check how a rewarded video ends and when
 * the next one is loaded. The fixture calls Init once, ShowReward hands back a routine, and Frame
 * steps it while the test raises the SDK's events between frames. Retries run on a ManualClock and
 * on timers the tests poll themselves, so no pause is waited out in real time.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "client/analytics/ads.h"
#include "client/support/gui_stage.h"
#include "client/support/scripted_ads.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RewardedVideo : public testing::Test {
protected:
    RewardedVideo() { service.Init(music); }

    /// Runs the video's routine for a frame, and tells whether it has ended.
    bool Frame() { return video.Update(1.0F / 60); }

    Testing::LogGuard log;
    ManualClock clock;
    ScopedClock usesClock{clock};
    TaskTimers timers;
    ScriptedAds sdk;
    RecordedSound music;
    // Takes sdk and timers, so it stays declared after them: members are built in order of
    // declaration.
    MediationAdService service{sdk, timers, {.sdkKey = "key", .rewardedUnitId = "0123456789abcdef"}};
    Routine video;
};

TEST_F(RewardedVideo, AnswersCompleteOnlyForAVideoWatchedToItsReward) {
    EXPECT_THAT(sdk.extras, ElementsAre("pisw=true"));
    EXPECT_EQ(sdk.rewardedLoads, 1);

    video = service.ShowReward();
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_EQ(service.RewardAnswerType(), RewardAnswerTypes::Waiting);
    sdk.OnRewardedAdReceivedReward.Raise("unit");
    sdk.OnRewardedAdHidden.Raise("unit");
    EXPECT_TRUE(Frame());
    EXPECT_EQ(service.RewardAnswerType(), RewardAnswerTypes::Complete);
    EXPECT_THAT(music.music, ElementsAre("stop MainMenu", "play MainMenu"));
    EXPECT_EQ(sdk.rewardedLoads, 2);

    // The answer stands at Complete from the video before, so Reject here also shows that an
    // earlier reward does not carry over.
    video = service.ShowReward();
    Frame();
    sdk.OnRewardedAdHidden.Raise("unit");
    EXPECT_TRUE(Frame());
    EXPECT_EQ(service.RewardAnswerType(), RewardAnswerTypes::Reject);

    video = service.ShowReward();
    Frame();
    sdk.OnRewardedAdDisplayFailed.Raise("unit", "no fill");
    EXPECT_TRUE(Frame());
    EXPECT_EQ(service.RewardAnswerType(), RewardAnswerTypes::Reject);
    EXPECT_EQ(log.TakeErrors("no fill"), 1);
}

TEST_F(RewardedVideo, IsNotAvailableWithoutAReadyVideoAndLeavesTheMusicAlone) {
    sdk.hasVideo = false;
    video = service.ShowReward();
    EXPECT_TRUE(Frame());
    EXPECT_EQ(service.RewardAnswerType(), RewardAnswerTypes::NotAvailable);
    EXPECT_THAT(music.music, IsEmpty());
    EXPECT_EQ(sdk.shown, 0);
}

TEST_F(RewardedVideo, LoadsAgainAfterLongerAndLongerPauses) {
    EXPECT_EQ(MediationAdService::RetryDelay(3), TimeSpan::FromSeconds(8));
    EXPECT_EQ(MediationAdService::RetryDelay(6), TimeSpan::FromSeconds(64));
    EXPECT_EQ(MediationAdService::RetryDelay(9), TimeSpan::FromSeconds(64));

    const auto loadsAfter = [this](double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        timers.Poll();
        return sdk.rewardedLoads;
    };
    // Each failure in a row doubles the pause: 2, 4, then 8 s. The check 0.1 s short of it must
    // find no new load, the next 0.1 s exactly one.
    for (const double pause : {2.0, 4.0, 8.0}) {
        const int loads = sdk.rewardedLoads;
        sdk.OnRewardedAdLoadFailed.Raise("unit", "no fill");
        EXPECT_EQ(loadsAfter(pause - 0.1), loads) << pause;
        EXPECT_EQ(loadsAfter(0.1), loads + 1) << pause;
    }
    sdk.OnRewardedAdLoaded.Raise("unit");
    sdk.OnRewardedAdLoadFailed.Raise("unit", "no fill");
    // A loaded video ends the row, so the pause is 2 s again and not 16. Five loads: one from
    // Init, the three retries above and this one.
    EXPECT_EQ(loadsAfter(2), 5);
}

} // namespace
} // namespace Qel::Lumo::Client
