/*
 * Stands in for a phone's SDKs on a desktop by writing down what it is told. MobileServices
 * creates one shared SdkCallLog and hands it to the recording SDKs, which add their calls through
 * Record under a prefix of their own. Callbacks run inside the call that takes them, before it
 * returns. Game services and the store catalogue have no log and give fixed answers. The device
 * description is read once, when MobileServices is built, from /proc/cpuinfo, sysconf and uname.
 */
#include "platform/services/mobile_services.h"

#include <algorithm>
#include <fstream>

#include <sys/utsname.h>
#include <unistd.h>

#include "base/format.h"
#include "base/text.h"

namespace Qel::Platform {
namespace {

/// Every local SDK writes to the one log of its services.
class Recording {
protected:
    // The prefix given here begins every operation that this SDK logs, so readers of the log
    // search by it.
    Recording(std::shared_ptr<SdkCallLog> calls, std::string sdk) : _calls(std::move(calls)), _sdk(std::move(sdk)) {}

    // Joins prefix and operation with a dot: "push" and "PostEvent" become "push.PostEvent", the
    // full text that SdkCallLog::Of compares with. It is const since it changes the shared log,
    // not the SDK.
    void Record(std::string_view operation, std::string name = {}, SdkParameters parameters = {}) const {
        _calls->Add(_sdk + "." + std::string(operation), std::move(name), std::move(parameters));
    }

private:
    // Shared ownership keeps the log alive for an SDK that is held longer than the MobileServices
    // that made it.
    std::shared_ptr<SdkCallLog> _calls;
    std::string _sdk;
};

class LocalGameServices final : public IGameServices {
    void Activate() override {}
    bool IsSignedIn() const override { return false; }
    std::string AccountId() const override { return {}; }
    // The refusal comes before SignIn returns, so a caller must have its own state ready first.
    // `answer` is called unchecked and must not be empty.
    void SignIn(bool, SignInAnswer answer) override { answer(false, "this device has no game services"); }
};

class LocalMobileAnalyticsSdk final : public IMobileAnalyticsSdk, Recording {
public:
    explicit LocalMobileAnalyticsSdk(std::shared_ptr<SdkCallLog> calls) : Recording(std::move(calls), "analytics") {}

private:
    // Logged before `answer` runs, so calls made from inside the answer follow it in the log.
    // Unlike `onFinished` of LocalSdk, `answer` must not be empty.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
        Record("CheckAndFixDependencies");
        answer(DependencyStatus::Available);
    }
    std::string DefaultAppName() const override { return "[DEFAULT]"; }
    void SetAnalyticsCollectionEnabled(bool isEnabled) override {
        Record("SetAnalyticsCollectionEnabled", {}, {{"enabled", isEnabled}});
    }
    void LogEvent(const std::string& name, const SdkParameters& parameters) override {
        Record("LogEvent", name, parameters);
    }
    void LogEvent(const std::string& name) override { Record("LogEvent", name); }
    void SetUserId(const std::string& id) override { Record("SetUserId", id); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Record("SetUserProperty", name, {{"value", value}});
    }
    // A constant: SetAnalyticsCollectionEnabled is logged but does not change it.
    bool IsCrashCollectionEnabled() const override { return true; }
    void SetCrashUserId(const std::string& id) override { Record("SetCrashUserId", id); }
    void SetReportUncaughtExceptionsAsFatal(bool isFatal) override {
        Record("SetReportUncaughtExceptionsAsFatal", {}, {{"fatal", isFatal}});
    }
};

// Start-up shared by the SDKs that derive from IMobileSdk. Recording is a protected base, so that
// the derived classes can still call Record.
template <class TSdk>
class LocalSdk : public TSdk, protected Recording {
public:
    using Recording::Recording;

private:
    void Initialize(std::function<void()> onFinished) override {
        Record("Initialize");
        // Set before the callback, so that code run by `onFinished` already sees IsInitialized()
        // as true.
        _isInitialized = true;
        // Calling an empty std::function would throw, and callers may pass one.
        if (onFinished) {
            onFinished();
        }
    }
    bool IsInitialized() const override { return _isInitialized; }

    bool _isInitialized = false;
};

class LocalSocialSdk final : public LocalSdk<ISocialSdk> {
public:
    explicit LocalSocialSdk(std::shared_ptr<SdkCallLog> calls) : LocalSdk(std::move(calls), "social") {}

private:
    void ActivateApp() override { Record("ActivateApp"); }
    void LogAppEvent(const std::string& name, const SdkParameters& parameters) override {
        Record("LogAppEvent", name, parameters);
    }
};

class LocalAttributionSdk final : public LocalSdk<IAttributionSdk> {
public:
    explicit LocalAttributionSdk(std::shared_ptr<SdkCallLog> calls) : LocalSdk(std::move(calls), "attribution") {}

private:
    void SetUserId(const std::string& id) override { Record("SetUserId", id); }
    void RecordEvent(const std::string& name, const SdkParameters& attributes) override {
        Record("RecordEvent", name, attributes);
    }
};

/// A desktop has no store: nothing is for sale there.
class EmptyStoreCatalogue final : public IStoreCatalogue {
    // Lookups leave no entry in the log, and every id gives the same empty answer.
    Maybe<Product> FindProduct(const std::string&) const override { return {}; }
};

class LocalPushSdk final : public IPushSdk, Recording {
public:
    explicit LocalPushSdk(std::shared_ptr<SdkCallLog> calls) : Recording(std::move(calls), "push") {}

private:
    // Neither argument reaches the log, and no signal follows: OnRegistered and
    // OnRegistrationFailed both stay silent.
    void Register(const std::string&, const std::string&) override { Record("Register"); }
    void SetUserId(const std::string& id) override { Record("SetUserId", id); }
    void PostEvent(const std::string& name, const SdkParameters& attributes) override {
        Record("PostEvent", name, attributes);
    }
    std::string LaunchPayload() const override { return {}; }
};

/// Starts at once, and never has an ad to show.
class LocalAdMediationSdk final : public IAdMediationSdk, Recording {
public:
    explicit LocalAdMediationSdk(std::shared_ptr<SdkCallLog> calls) : Recording(std::move(calls), "ads") {}

private:
    // Only the fact that a key was set is logged, not the key.
    void SetSdkKey(const std::string&) override { Record("SetSdkKey"); }
    void InitializeSdk() override {
        Record("InitializeSdk");
        // Set before the signal, so that a handler asking IsInitialized() gets true.
        _isInitialized = true;
        OnSdkInitialized.Raise();
    }
    bool IsInitialized() const override { return _isInitialized; }
    void SetExtraParameter(const std::string& name, const std::string& value) override {
        Record("SetExtraParameter", name, {{"value", value}});
    }
    // The position is dropped; the entry names the unit alone.
    void CreateBanner(const std::string& unitId, BannerPosition) override { Record("CreateBanner", unitId); }
    void ShowBanner(const std::string& unitId) override { Record("ShowBanner", unitId); }
    void StartBannerAutoRefresh(const std::string& unitId) override { Record("StartBannerAutoRefresh", unitId); }
    void HideBanner(const std::string& unitId) override { Record("HideBanner", unitId); }
    void LoadInterstitial(const std::string& unitId) override { Record("LoadInterstitial", unitId); }
    // Stays false even after LoadInterstitial, which adds a log entry and raises no loaded or
    // failed signal. Rewarded ads behave alike.
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string& unitId) override { Record("ShowInterstitial", unitId); }
    void LoadRewardedAd(const std::string& unitId) override { Record("LoadRewardedAd", unitId); }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string& unitId) override { Record("ShowRewardedAd", unitId); }

    bool _isInitialized = false;
};

/// Keeps the reminders that it is given, and shows none.
class RecordedNotifications final : public ILocalNotifications, Recording {
public:
    explicit RecordedNotifications(std::shared_ptr<SdkCallLog> calls) : Recording(std::move(calls), "notifications") {}

private:
    void RegisterChannel(const Channel& channel) override {
        Record("RegisterChannel", channel.id,
               {{"name", channel.name}, {"description", channel.description}, {"importance", channel.importance}});
    }
    void Send(const Notification& notification, const std::string& channelId) override {
        // The entry's name is the intent data, not the text, so NamesOf("notifications.Send")
        // lists intent data. The time is stored as ticks because SdkValue has no date type.
        Record("Send", notification.intentData,
               {{"text", notification.text},
                {"fireTime", notification.fireTime.Ticks()},
                {"autoCancel", notification.autoCancel},
                {"channel", channelId}});
    }
    // Cancelling adds an entry and removes none: earlier Send entries remain in the log.
    void CancelAllDisplayed() override { Record("CancelAllDisplayed"); }
    void CancelAllScheduled() override { Record("CancelAllScheduled"); }
    std::string LaunchIntentData() const override { return {}; }
};

// Returns the trimmed text after the first colon of the first line that starts with `key`: "model
// name : Some CPU" gives "Some CPU". Later matches, such as those of further cores, are not read.
// A file that cannot be opened, a missing key or a line without a colon gives an empty string.
std::string FirstLineValue(const std::string& path, std::string_view key) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(key)) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? std::string() : std::string(Text::Trim(line.substr(colon + 1)));
        }
    }
    return {};
}

} // namespace

// Null means absent, which differs from a stored false or 0. With duplicate names the first wins.
// The pointer leads into this call's own parameters, so it must not outlive the call, which
// matters for the copies that Of returns.
const SdkValue* SdkCall::Find(std::string_view parameter) const {
    const auto found = std::ranges::find(parameters, parameter, &std::pair<std::string, SdkValue>::first);
    return found == parameters.end() ? nullptr : &found->second;
}

void SdkCallLog::Add(std::string operation, std::string name, SdkParameters parameters) {
    // Room is made before adding, so the size never passes Capacity: the 4097th call pushes out
    // the first. There is no lock here, so callers must stay on one thread.
    if (_calls.size() == Capacity) {
        _calls.pop_front();
    }
    _calls.push_back({std::move(operation), std::move(name), std::move(parameters)});
}

// Matches the whole operation, prefix included: "push.PostEvent" finds calls, "PostEvent" none.
// The result holds copies in log order, which later Add or Clear calls leave untouched.
std::vector<SdkCall> SdkCallLog::Of(std::string_view operation) const {
    std::vector<SdkCall> calls;
    std::ranges::copy_if(_calls, std::back_inserter(calls),
                         [operation](const SdkCall& call) { return call.operation == operation; });
    return calls;
}

// Calls without a name contribute an empty string, so the result lines up entry by entry with that
// of Of.
std::vector<std::string> SdkCallLog::NamesOf(std::string_view operation) const {
    std::vector<std::string> names;
    for (const SdkCall& call : Of(operation)) {
        names.push_back(call.name);
    }
    return names;
}

DeviceDescription DeviceDescription::OfThisMachine() {
    DeviceDescription device;
    device.processorType = FirstLineValue("/proc/cpuinfo", "model name");
    constexpr long Megabyte = 1024 * 1024;
    // Multiplies before dividing, so that only a last part of a megabyte is lost: 4194304 pages of
    // 4096 bytes give 16384.
    device.systemMemorySize = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / Megabyte);
    utsname system{};
    // If uname fails, the operating system stays empty.
    if (uname(&system) == 0) {
        device.operatingSystem = Format("{0} {1} {2}", system.sysname, system.release, system.machine);
    }
    return device;
}

// Members are initialised in the order the struct declares them, not the order written here.
// `calls` must stay declared before the SDKs, or they would copy a pointer that is not yet set.
MobileServices::MobileServices()
    : calls(std::make_shared<SdkCallLog>()), device(DeviceDescription::OfThisMachine()),
      gameServices(std::make_shared<LocalGameServices>()), analytics(std::make_shared<LocalMobileAnalyticsSdk>(calls)),
      social(std::make_shared<LocalSocialSdk>(calls)), ads(std::make_shared<LocalAdMediationSdk>(calls)),
      attribution(std::make_shared<LocalAttributionSdk>(calls)), store(std::make_shared<EmptyStoreCatalogue>()),
      push(std::make_shared<LocalPushSdk>(calls)), notifications(std::make_shared<RecordedNotifications>(calls)) {}

} // namespace Qel::Platform
