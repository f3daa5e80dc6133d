#pragma once

#include "client/app/initialization/pipeline.h"

namespace Qel::Meta::Engine {
class IGatewayClientConfigCache;
class IGatewayTransport;
} // namespace Qel::Meta::Engine

namespace Qel::Lumo::Client {

class GuiControllerEmpty;
class GuiControllerPopUpDialog;

// The start-up steps that lead to an authorised player.

/// A failure shows the disconnect dialog, whose button tries again.
class InitializeEnvironmentSettingsState final : public InitializeAsyncApplicationStateBase {
public:
    explicit InitializeEnvironmentSettingsState(InitializeApplicationPipeline& pipeline);

private:
    Routine InitializationProcess() override;
    void OnError(const std::exception_ptr& error) override;
};

/// Reads what every battle needs to know of the robots and weapons.
class InitializeMetaDataFromAssetsState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

/// A version that may not play stays here, on a dialog that leads to the store.
class CheckClientVersionState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
    void Exit() override;

    std::shared_ptr<GuiControllerEmpty> _background;
    std::shared_ptr<GuiControllerPopUpDialog> _dialog;
    SubscribeAggregator _subscriptions;
};

/// Builds everything between the transport and the player facade, and connects.
class InitializeMetaClientState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
    void OnError(const std::exception_ptr& error) override;

    std::shared_ptr<Qel::Meta::Engine::IGatewayTransport> CreateTransport() const;
    Qel::Meta::Engine::IGatewayClientConfigCache& BindConfigCache() const;
    void BindMetaApi();
    /// From now on with the meta server in this process, and no room on a host.
    void PlayOffline() const;
    void BindFacade() const;
    void BindSquads() const;

    Subscription _disposeOnQuit;
};

class InitializerFeaturesManagerState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
};

class InitializeContentLocker final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

class InitializeTutorials final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

class AuthorizePlayerState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
    void OnError(const std::exception_ptr& error) override;
};

class InitializeAttentionMarkerServiceState final : public InitializeApplicationStateBase {
    using InitializeApplicationStateBase::InitializeApplicationStateBase;
    InitializationResolution Handle() override;
};

/// Never fails: matchmaking can do without the pings.
class ResolvePreferredGeoRegionsState final : public InitializeAsyncApplicationStateBase {
    using InitializeAsyncApplicationStateBase::InitializeAsyncApplicationStateBase;
    Routine InitializationProcess() override;
};

} // namespace Qel::Lumo::Client
