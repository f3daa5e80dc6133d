#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/maybe.h"
#include "base/signal.h"

namespace Qel::Platform {

// The services of a phone. Each answers on the main thread.

/// A value as the SDKs of a phone take it.
using SdkValue = std::variant<bool, std::int32_t, std::int64_t, double, std::string>;
using SdkParameters = std::vector<std::pair<std::string, SdkValue>>;

/// One call that a local SDK was given.
struct SdkCall {
    std::string operation; ///< The SDK and what it was asked, as "push.PostEvent".
    std::string name;      ///< The event, property, id or text that the call names; empty if none.
    SdkParameters parameters;

    const SdkValue* Find(std::string_view parameter) const;
};

/// What the local SDKs were told, oldest first, so that a developer or a test can see what a phone's SDKs would have
/// been told. It keeps the latest calls only.
class SdkCallLog {
public:
    static constexpr std::size_t Capacity = 4096;

    void Add(std::string operation, std::string name = {}, SdkParameters parameters = {});
    /// The calls of that operation.
    std::vector<SdkCall> Of(std::string_view operation) const;
    /// What the calls of that operation named.
    std::vector<std::string> NamesOf(std::string_view operation) const;
    const std::deque<SdkCall>& All() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::deque<SdkCall> _calls;
};

/// What the SDKs may be told of the device. Values that a device cannot tell are left at their defaults.
struct DeviceDescription {
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceType = "Null";
    int graphicsMemorySize = 0; ///< Megabytes.
    std::string processorType;
    int systemMemorySize = 0; ///< Megabytes.
    float batteryLevel = -1;  ///< 0 to 1; -1 without a battery.
    std::string batteryStatus = "Unknown";
    std::string operatingSystem;

    static DeviceDescription OfThisMachine();
};

/// The store's game services, to which a player can sign in.
class IGameServices {
public:
    using SignInAnswer = std::function<void(bool success, const std::string& error)>;

    virtual ~IGameServices() = default;
    virtual void Activate() = 0;
    virtual bool IsSignedIn() const = 0;
    /// A secret: it alone logs the player in.
    virtual std::string AccountId() const = 0;
    virtual void SignIn(bool silent, SignInAnswer answer) = 0;
};

/// A service that must be started before it is used.
class IMobileSdk {
public:
    virtual ~IMobileSdk() = default;
    /// `onFinished` may be empty, and is also called when starting has failed.
    virtual void Initialize(std::function<void()> onFinished) = 0;
    virtual bool IsInitialized() const = 0;
};

/// App analytics, with crash reports.
class IMobileAnalyticsSdk {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailableOther
    };

    static constexpr const char* SignUpMethodProperty = "sign_up_method";
    static constexpr const char* AppOpenEvent = "app_open";

    virtual ~IMobileAnalyticsSdk() = default;
    /// Checks what the SDK needs on the device, and repairs what it can. `answer` comes on the main thread, perhaps
    /// much later, perhaps at once.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    virtual std::string DefaultAppName() const = 0;
    virtual void SetAnalyticsCollectionEnabled(bool isEnabled) = 0;
    virtual void LogEvent(const std::string& name, const SdkParameters& parameters) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    virtual bool IsCrashCollectionEnabled() const = 0;
    virtual void SetCrashUserId(const std::string& id) = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool isFatal) = 0;
};

class ISocialSdk : public IMobileSdk {
public:
    virtual void ActivateApp() = 0;
    /// With no value to sum.
    virtual void LogAppEvent(const std::string& name, const SdkParameters& parameters) = 0;
};

/// Finds out which campaign brought a player.
class IAttributionSdk : public IMobileSdk {
public:
    virtual void SetUserId(const std::string& id) = 0;
    virtual void RecordEvent(const std::string& name, const SdkParameters& attributes) = 0;
};

/// The store's catalogue of what can be bought with real money.
class IStoreCatalogue {
public:
    struct Product {
        std::string id;
        /// As the store writes it for the device's country, currency sign and all.
        Maybe<std::string> localizedPriceString;
    };

    virtual ~IStoreCatalogue() = default;
    virtual Maybe<Product> FindProduct(const std::string& id) const = 0;
};

class IPushSdk {
public:
    virtual ~IPushSdk() = default;
    virtual void Register(const std::string& applicationCode, const std::string& senderNumber) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void PostEvent(const std::string& name, const SdkParameters& attributes) = 0;
    /// Of the notification that opened the application; empty if none did.
    virtual std::string LaunchPayload() const = 0;

    /// Raised with the device's token, a secret.
    Signal<const std::string&> OnRegistered;
    Signal<const std::string&> OnRegistrationFailed;
    Signal<const std::string&> OnNotificationReceived;
};

/// Advertising from several networks behind one SDK: a banner, full-screen ads and rewarded videos. Its events come
/// on the main thread.
class IAdMediationSdk {
public:
    enum class BannerPosition { TopCenter, BottomCenter };

    virtual ~IAdMediationSdk() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetExtraParameter(const std::string& name, const std::string& value) = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void StartBannerAutoRefresh(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;
    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    virtual void ShowRewardedAd(const std::string& unitId) = 0;

    Signal<> OnSdkInitialized;
    /// Of each kind of unit, with the unit's id, and for failures the network's error.
    Signal<const std::string&> OnInterstitialLoaded, OnInterstitialDisplayed, OnInterstitialClicked,
        OnInterstitialHidden;
    Signal<const std::string&, const std::string&> OnInterstitialLoadFailed, OnInterstitialDisplayFailed;
    Signal<const std::string&> OnRewardedAdLoaded, OnRewardedAdDisplayed, OnRewardedAdClicked, OnRewardedAdHidden,
        OnRewardedAdRevenuePaid, OnRewardedAdReceivedReward;
    Signal<const std::string&, const std::string&> OnRewardedAdLoadFailed, OnRewardedAdDisplayFailed;
    Signal<const std::string&> OnBannerLoaded, OnBannerClicked, OnBannerRevenuePaid, OnBannerExpanded,
        OnBannerCollapsed;
    Signal<const std::string&, const std::string&> OnBannerLoadFailed;
};

/// Reminders that the device shows by itself, on channels that the player can silence one by one.
class ILocalNotifications {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3; ///< 0 none to 4 high.
    };
    struct Notification {
        std::string text;
        DateTime fireTime;
        bool autoCancel = true; ///< Gone once tapped.
        std::string intentData; ///< Handed back when it opens the application.
    };

    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual void Send(const Notification& notification, const std::string& channelId) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    /// Of the reminder that opened the application; empty if none did, or it carried none.
    virtual std::string LaunchIntentData() const = 0;
};

/// `world.Get<MobileServices>()`. Those of a desktop answer at once, sign nobody in, show nothing and report nothing to
/// anyone; they only keep what they were told in `calls`. They have no advertising to show.
struct MobileServices {
    MobileServices();

    std::shared_ptr<SdkCallLog> calls;
    DeviceDescription device;
    std::shared_ptr<IGameServices> gameServices;
    std::shared_ptr<IMobileAnalyticsSdk> analytics;
    std::shared_ptr<ISocialSdk> social;
    std::shared_ptr<IAdMediationSdk> ads;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IStoreCatalogue> store;
    std::shared_ptr<IPushSdk> push;
    std::shared_ptr<ILocalNotifications> notifications;
};

} // namespace Qel::Platform
