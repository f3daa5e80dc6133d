/*
 * Shows banners, interstitials and rewarded ads through a mediation SDK, and reports the course of
 * video ads to analytics. `Init` starts the SDK, whose initialized event sets up rewarded ads;
 * interstitials and banners have initializers of their own. SDK events then keep an ad loaded,
 * retrying failed loads after growing pauses. `ShowReward` waits frame by frame on
 * `_rewardAnswerType`, which the two reward callbacks set when the SDK reports how the ad ended.
 */
#include "client/analytics/ads.h"

#include <algorithm>

#include "base/random.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Ads.MediationAdService");

/// The longest pause between two loads of a unit is 2 to this power, in seconds.
constexpr int MaxRetryExponent = 6;

// `load` is taken by value so that it lives in the coroutine's frame across the wait.
Task<> LoadLater(TaskTimers& timers, TimeSpan delay, std::function<void()> load) {
    co_await timers.After(delay);
    load();
}

} // namespace

// Callers raise the attempt count first, so the first retry waits 2 s, the third 8 s, and the
// sixth and all later ones 64 s.
TimeSpan MediationAdService::RetryDelay(int attempt) {
    return TimeSpan::FromSeconds(1 << std::min(MaxRetryExponent, attempt));
}

void MediationAdService::Init(ISoundService& soundService) {
    _soundService = &soundService;
    // Subscribed before `InitializeSdk`, so an event raised during that call is not missed.
    _subscriptions.push_back(_sdk.OnSdkInitialized.Subscribe([this] {
        Log.Info("The mediation SDK is initialized");
        InitializeRewardedAds();
    }));
    _sdk.SetSdkKey(_units.sdkKey);
    _sdk.InitializeSdk();
    _sdk.SetExtraParameter("pisw", "true");
}

void MediationAdService::InitializeRewardedAds() {
    // A successful load resets the count, so the next failure starts again from the shortest
    // pause.
    _subscriptions.push_back(
        _sdk.OnRewardedAdLoaded.Subscribe([this](const std::string&) { _retryRewardAttempt = 0; }));
    _subscriptions.push_back(_sdk.OnRewardedAdLoadFailed.Subscribe([this](const std::string&, const std::string&) {
        _retryReward = LoadLater(_timers, RetryDelay(++_retryRewardAttempt), [this] { LoadRewardedAd(); });
    }));
    _subscriptions.push_back(
        _sdk.OnRewardedAdDisplayFailed.Subscribe([this](const std::string&, const std::string& error) {
            Log.Error("A rewarded ad could not be displayed (error={0})", error);
            // Releases a `ShowReward` that still waits for an answer; without it the routine would
            // go on yielding.
            RejectReward();
            LoadRewardedAd();
        }));
    // Hiding and reward may both be reported for one ad, and the first to arrive decides. After a
    // reward the callbacks are already empty, so `RejectReward` changes nothing here and only the
    // next load follows.
    _subscriptions.push_back(_sdk.OnRewardedAdHidden.Subscribe([this](const std::string&) {
        RejectReward();
        LoadRewardedAd();
    }));
    _subscriptions.push_back(_sdk.OnRewardedAdReceivedReward.Subscribe([this](const std::string&) {
        if (const auto complete = std::exchange(_rewardCompleteCallback, {})) {
            complete();
        }
        ClearRewardCallbacks();
    }));
    LoadRewardedAd();
}

void MediationAdService::InitializeInterstitialAds() {
    _subscriptions.push_back(_sdk.OnInterstitialLoaded.Subscribe([this](const std::string&) { _retryIntAttempt = 0; }));
    _subscriptions.push_back(_sdk.OnInterstitialLoadFailed.Subscribe([this](const std::string&, const std::string&) {
        _retryInterstitial = LoadLater(_timers, RetryDelay(++_retryIntAttempt), [this] { LoadInterstitial(); });
    }));
    // An ad that failed to show or was closed is followed by a load for the next one, without a
    // pause.
    _subscriptions.push_back(_sdk.OnInterstitialDisplayFailed.Subscribe(
        [this](const std::string&, const std::string&) { LoadInterstitial(); }));
    _subscriptions.push_back(_sdk.OnInterstitialHidden.Subscribe([this](const std::string&) { LoadInterstitial(); }));
    LoadInterstitial();
}

// `ShowBanner` does not create the banner, so this has to run before it.
void MediationAdService::InitializeBannerAds() {
    _sdk.CreateBanner(_units.bannerUnitId, IAdMediationSdk::BannerPosition::BottomCenter);
}

void MediationAdService::ShowBanner() {
    if (_sdk.IsInitialized()) {
        _sdk.ShowBanner(_units.bannerUnitId);
        _sdk.StartBannerAutoRefresh(_units.bannerUnitId);
    }
}

void MediationAdService::HideBanner() {
    if (_sdk.IsInitialized()) {
        _sdk.HideBanner(_units.bannerUnitId);
    }
}

void MediationAdService::ShowInterstitial() {
    if (!_sdk.IsInitialized()) {
        return;
    }
    if (_sdk.IsInterstitialReady(_units.interstitialUnitId)) {
        _sdk.ShowInterstitial(_units.interstitialUnitId);
    } else {
        // Nothing is shown this time; the load serves a later call.
        LoadInterstitial();
    }
}

Routine MediationAdService::ShowReward() {
    // Set before the ad is shown, since a callback may answer during that call and a later
    // assignment would overwrite the answer.
    _rewardAnswerType = RewardAnswerTypes::Waiting;
    if (!TryShowReward()) {
        // Leaves before the music is touched: `TryShowReward` stops it only once it has asked for
        // the ad.
        _rewardAnswerType = RewardAnswerTypes::NotAvailable;
        co_return;
    }
    while (_rewardAnswerType == RewardAnswerTypes::Waiting) {
        co_yield NextFrame;
    }
    if (_soundService) {
        _soundService->PlayMusic(UIMusicTypes::MainMenu);
    }
}

bool MediationAdService::TryShowReward() {
    if (!_sdk.IsInitialized() || !_sdk.IsRewardedAdReady(_units.rewardedUnitId)) {
        return false;
    }
    // Both callbacks are in place before the SDK is called, so even an immediate event finds them.
    _rewardCompleteCallback = [this] { _rewardAnswerType = RewardAnswerTypes::Complete; };
    _rewardRejectCallback = [this] { _rewardAnswerType = RewardAnswerTypes::Reject; };
    _sdk.ShowRewardedAd(_units.rewardedUnitId);
    if (_soundService) {
        _soundService->StopMusic(UIMusicTypes::MainMenu);
    }
    return true;
}

void MediationAdService::RejectReward() {
    // The exchange empties the member before the call, so one ad is rejected at most once.
    if (const auto reject = std::exchange(_rewardRejectCallback, {})) {
        reject();
    }
    ClearRewardCallbacks();
}

void MediationAdService::ClearRewardCallbacks() {
    _rewardCompleteCallback = {};
    _rewardRejectCallback = {};
}

// Ends without yielding a frame, so a caller that waits for it goes straight on.
Routine EmptyAdService::ShowReward() {
    co_return;
}

// The returned id ties the later completed or failed event to this start, so the caller has to
// keep it and pass it back.
std::string AdAnalytics::TrackVideoAdStart(IAnalyticsClient& analytics, int availableAdsCount,
                                           const std::string& reward) {
    std::string trackId = Guid::NewGuid().ToString("N");
    analytics.CreateEvent("video_ad")
        ->Set("track_id", trackId)
        .Set("state", "start")
        .Set("reward", reward)
        .Set("available_ads_count", availableAdsCount)
        .Complete();
    return trackId;
}

void AdAnalytics::TrackVideoAdCompleted(IAnalyticsClient& analytics, const std::string& trackId,
                                        const std::string& reward) {
    analytics.CreateEvent("video_ad")
        ->Set("track_id", trackId)
        .Set("state", "completed")
        .Set("reward", reward)
        .Complete();
}

void AdAnalytics::TrackVideoAdFailed(IAnalyticsClient& analytics, const std::string& trackId, const std::string& reward,
                                     const std::string& reason) {
    analytics.CreateEvent("video_ad")
        ->Set("track_id", trackId)
        .Set("state", "failed")
        .Set("reward", reward)
        .Set("reason", reason)
        .Complete();
}

} // namespace Qel::Lumo::Client
