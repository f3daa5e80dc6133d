#include "platform/services/mobile_services.h"

namespace Qel::Platform {
namespace {

class LocalGameServices final : public IGameServices {
    void Activate() override {}
    bool IsSignedIn() const override { return false; }
    std::string AccountId() const override { return {}; }
    void SignIn(bool, SignInAnswer answer) override { answer(false, "this device has no game services"); }
};

template <class TSdk>
class LocalSdk : public TSdk {
    void Initialize(std::function<void()> onFinished) override {
        _isInitialized = true;
        if (onFinished) {
            onFinished();
        }
    }
    bool IsInitialized() const override { return _isInitialized; }

    bool _isInitialized = false;
};

class LocalSocialSdk final : public LocalSdk<ISocialSdk> {
    void ActivateApp() override {}
};

class LocalAttributionSdk final : public LocalSdk<IAttributionSdk> {
    void SetUserId(const std::string&) override {}
};

class LocalPushSdk final : public IPushSdk {
    void Register(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    std::string LaunchPayload() const override { return {}; }
};

class UnshownNotifications final : public ILocalNotifications {
    void Schedule(const std::string&, const std::string&, DateTime) override {}
    void CancelAll() override {}
    std::string LaunchId() const override { return {}; }
};

} // namespace

MobileServices::MobileServices()
    : gameServices(std::make_shared<LocalGameServices>()), social(std::make_shared<LocalSocialSdk>()),
      ads(std::make_shared<LocalSdk<IMobileSdk>>()), attribution(std::make_shared<LocalAttributionSdk>()),
      push(std::make_shared<LocalPushSdk>()), notifications(std::make_shared<UnshownNotifications>()) {}

} // namespace Qel::Platform
