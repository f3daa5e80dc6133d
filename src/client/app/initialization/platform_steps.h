#pragma once

#include "client/app/initialization/pipeline.h"

namespace Qel::Lumo::Client {

class GuiControllerGdprDialog;
class IAdService;

// The start-up steps that prepare the device around the game.

class InitializeResourceSystemState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

class DownloadUiResources final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

/// Asks for the player's consent, once on a device.
class InitialGdprState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
    void Exit() override;

    std::shared_ptr<GuiControllerGdprDialog> _dialog;
    SubscribeAggregator _subscriptions;
};

/// Signs in to the game services silently, and goes on whatever they answer.
class InitializeSocialNetworkState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
    void Exit() override { _subscriptions.Unsubscribe(); }

    SubscribeAggregator _subscriptions;
};

/// Only one kind of phone wants a consent to tracking; every device that we build for passes at once.
class IosAppTrackingTransparencyRequestState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override { co_return; }
};

class InitializeSocialState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

/// Goes on without advertising if that does not start in time.
class InitializeAdsState final : public InitializeAsyncApplicationStateBase {
public:
    /// Binds the ad service, which other steps may then resolve.
    explicit InitializeAdsState(InitializeApplicationPipeline& pipeline);

private:
    Routine InitializationProcess() override;

    IAdService& _ads;
};

class InitializeAttributionStep final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
};

/// Registers for push notifications, and reports the one that opened the game. It goes on listening after it is left.
class InitializePushStep final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
    std::string ReadLaunchNotificationId() const;

    SubscribeAggregator _subscriptions;
};

class InitializeNotificationsState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
};

class SoundInitializationState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
};

} // namespace Qel::Lumo::Client
