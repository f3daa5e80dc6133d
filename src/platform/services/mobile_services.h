#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/signal.h"

namespace Qel::Platform {

// The services of a phone. Each answers on the main thread.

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

class ISocialSdk : public IMobileSdk {
public:
    virtual void ActivateApp() = 0;
};

/// Finds out which campaign brought a player.
class IAttributionSdk : public IMobileSdk {
public:
    virtual void SetUserId(const std::string& id) = 0;
};

class IPushSdk {
public:
    virtual ~IPushSdk() = default;
    virtual void Register(const std::string& applicationCode, const std::string& senderNumber) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    /// Of the notification that opened the application; empty if none did.
    virtual std::string LaunchPayload() const = 0;

    /// Raised with the device's token, a secret.
    Signal<const std::string&> OnRegistered;
    Signal<const std::string&> OnRegistrationFailed;
    Signal<const std::string&> OnNotificationReceived;
};

/// Reminders that the device shows by itself.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Schedule(const std::string& id, const std::string& message, DateTime time) = 0;
    virtual void CancelAll() = 0;
    /// Of the reminder that opened the application; empty if none did.
    virtual std::string LaunchId() const = 0;
};

/// `world.Get<MobileServices>()`. Those of a desktop answer at once, sign nobody in, and report nothing to anyone.
struct MobileServices {
    MobileServices();

    std::shared_ptr<IGameServices> gameServices;
    std::shared_ptr<ISocialSdk> social;
    std::shared_ptr<IMobileSdk> ads;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IPushSdk> push;
    std::shared_ptr<ILocalNotifications> notifications;
};

} // namespace Qel::Platform
