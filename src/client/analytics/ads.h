#pragma once

#include <functional>
#include <string>

#include "base/task.h"
#include "client/analytics/analytics_client.h"
#include "client/core/settings/game_settings.h"
#include "platform/services/mobile_services.h"
#include "platform/services/retry.h"
#include "shared/foundation/routine.h"
#include "shared/namespaces.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

using Analytics::Client::IAnalyticsClient;

/// How a rewarded video ended.
enum class RewardAnswerTypes : std::int32_t { Waiting, Complete, Reject, NotAvailable };
QEL_ENUM_NAMES(RewardAnswerTypes, Waiting, Complete, Reject, NotAvailable);

/// Advertising: a banner, full-screen ads, and rewarded videos, which the player watches to earn something.
class IAdService {
public:
    virtual ~IAdService() = default;
    /// Of the latest rewarded video, until the next one is asked for.
    virtual RewardAnswerTypes RewardAnswerType() const = 0;
    virtual void Init(ISoundService& soundService) = 0;
    virtual bool IsInitComplete() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    /// Ends when the video has, or at once when none can be shown; then read `RewardAnswerType`.
    virtual Routine ShowReward() = 0;
};

/// Shows the ads of the platform's mediation SDK. Main thread only, where the SDK's events arrive too. A unit that
/// fails to load is loaded again after 2, 4, 8 ... and at most 64 seconds.
class MediationAdService final : public IAdService {
public:
    MediationAdService(IAdMediationSdk& sdk, TaskTimers& timers, AdUnits units)
        : _sdk(sdk), _timers(timers), _units(std::move(units)) {}

    RewardAnswerTypes RewardAnswerType() const override { return _rewardAnswerType; }
    void Init(ISoundService& soundService) override;
    bool IsInitComplete() const override { return _sdk.IsInitialized(); }
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    Routine ShowReward() override;

    /// Subscribes the banner's handlers and makes it; start-up leaves it out.
    void InitializeBannerAds();
    /// Subscribes the full-screen ads' handlers and loads the first one; start-up leaves it out.
    void InitializeInterstitialAds();

    static TimeSpan RetryDelay(int attempt);

private:
    void InitializeRewardedAds();
    bool TryShowReward();
    void LoadRewardedAd() { _sdk.LoadRewardedAd(_units.rewardedUnitId); }
    void LoadInterstitial() { _sdk.LoadInterstitial(_units.interstitialUnitId); }
    void RejectReward();
    void ClearRewardCallbacks();

    IAdMediationSdk& _sdk;
    TaskTimers& _timers;
    AdUnits _units;
    ISoundService* _soundService = nullptr;
    RewardAnswerTypes _rewardAnswerType = RewardAnswerTypes::Waiting;
    int _retryIntAttempt = 0;
    int _retryRewardAttempt = 0;
    std::function<void()> _rewardCompleteCallback;
    std::function<void()> _rewardRejectCallback;
    Task<> _retryInterstitial;
    Task<> _retryReward;
    std::vector<Subscription> _subscriptions;
};

/// For a build without advertising: nothing starts, and a rewarded video ends at once with no answer.
class EmptyAdService final : public IAdService {
public:
    RewardAnswerTypes RewardAnswerType() const override { return RewardAnswerTypes::Waiting; }
    void Init(ISoundService&) override {}
    bool IsInitComplete() const override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    Routine ShowReward() override;
};

/// The "video_ad" events of a rewarded video, from its start to its end.
namespace AdAnalytics {

/// The new track id, which the other two take.
std::string TrackVideoAdStart(IAnalyticsClient& analytics, int availableAdsCount, const std::string& reward);
void TrackVideoAdCompleted(IAnalyticsClient& analytics, const std::string& trackId, const std::string& reward);
void TrackVideoAdFailed(IAnalyticsClient& analytics, const std::string& trackId, const std::string& reward,
                        const std::string& reason);

} // namespace AdAnalytics

} // namespace Qel::Lumo::Client
