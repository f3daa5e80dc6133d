/*
 * Stands in for an ad mediation SDK in tests: calls that matter are counted or noted as text, and
 * the rest do nothing. The test steers it through its fields, such as `hasVideo`, and raises the
 * events itself, apart from the one at start-up. Loading a video only counts; it neither changes
 * `hasVideo` nor reports back.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/mobile_services.h"

namespace Qel::Lumo::Client {

/// A mediation SDK whose events the test raises. It starts at once unless told not to.
struct ScriptedAds final : Platform::IAdMediationSdk {
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {
        if (startsAtOnce) {
            // Set before the event, so that a listener asking `IsInitialized` gets true.
            isInitialized = true;
            OnSdkInitialized.Raise();
        }
    }
    bool IsInitialized() const override { return isInitialized; }
    void SetExtraParameter(const std::string& name, const std::string& value) override {
        extras.push_back(name + "=" + value);
    }
    void CreateBanner(const std::string&, BannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void StartBannerAutoRefresh(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override { ++rewardedLoads; }
    bool IsRewardedAdReady(const std::string&) const override { return hasVideo; }
    void ShowRewardedAd(const std::string&) override { ++shown; }

    bool startsAtOnce = true;
    bool isInitialized = false;
    bool hasVideo = true;
    int rewardedLoads = 0;
    int shown = 0;
    std::vector<std::string> extras;
};

} // namespace Qel::Lumo::Client
