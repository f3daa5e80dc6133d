/*
 * Prepares the device around the game as a chain of start-up steps, each a state that the pipeline
 * enters in turn. A routine step is advanced over frames and is done when its routine ends; a
 * plain step works inside `Handle` and answers whether to move on or wait. The steps pass results
 * on through the application's container, where the ads and attribution steps bind services, and
 * through the saved player settings. A failed resource load throws, while failures reported by the
 * social, ads and push services are logged and the start goes on.
 */
#include "client/app/initialization/platform_steps.h"

#include "base/log_sink.h"
#include "client/analytics/ads.h"
#include "client/analytics/attribution_controller.h"
#include "client/analytics/notifications.h"
#include "client/core/application_callbacks.h"
#include "client/core/resources/resource_system.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/core/social_network_manager.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/retry.h"
#include "platform/services/url_opener.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger& Log = InitializationLog;

// Both parameters are taken by value so that they live in the routine's frame. `FullName()`
// returns a temporary string, and a reference to it would dangle once the routine is suspended.
Routine WaitForResources(std::shared_ptr<ILoadingOperation> operation, std::string stepName) {
    co_yield WaitForOperation(operation);
    if (operation->Status() == LoadingStatus::Failed) {
        throw Exception(stepName + ". Init resource system failed");
    }
}

} // namespace

Routine InitializeResourceSystemState::InitializationProcess() {
    return WaitForResources(App().Resolve<IResourceSystem>().Initialize(), FullName());
}

Routine DownloadUiResources::InitializationProcess() {
    return WaitForResources(App().Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::CommonUi),
                            FullName());
}

Routine InitialGdprState::InitializationProcess() {
    auto& device = App().Resolve<ManagerPlayerSettings>();
    // Consent that is already saved ends the step before a dialog is made, so `Exit` then runs
    // with an empty `_dialog`.
    if (device.GdprAccept()) {
        co_return;
    }
    const auto& settings = App().Resolve<GameSettings>();
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerGdprDialog>(App().GuiManager(), GuiMap::GdprDialog,
                                                                         ShowDialogOptions::ScreenOptionWithInputBlock);
    _subscriptions.ListenEvent(_dialog->OnNext, [&device] { device.SetGdprAccept(true); });
    _subscriptions.ListenEvent(_dialog->OnGdprClick,
                               [this, &settings] { World().Get<IUrlOpener>().Open(settings.gdprLink); });
    _subscriptions.ListenEvent(_dialog->OnEulaClick,
                               [this, &settings] { World().Get<IUrlOpener>().Open(settings.eulaLink); });
    // The loop watches the saved setting, not the dialog: the `OnNext` handler sets it and the
    // next check ends the step. Closing the dialog is left to `Exit`.
    while (!device.GdprAccept()) {
        co_yield NextFrame;
    }
}

void InitialGdprState::Exit() {
    GuiHelper::CloseDialog(_dialog);
    _subscriptions.Unsubscribe();
    InitializeAsyncApplicationStateBase::Exit();
}

InitializationResolution InitializeSocialNetworkState::Handle() {
    auto& signIn = App().Resolve<ISocialNetworkManager>();
    signIn.Activate();
    // Subscribed before `Authenticate`, so an answer given inside that call is not missed. The
    // handler looks at no result and moves on regardless.
    _subscriptions.ListenEvent(signIn.OnAuthenticated(), [this] { GoToNextState(); });
    signIn.Authenticate(true);
    return InitializationResolution::Wait;
}

Routine InitializeSocialState::InitializationProcess() {
    ISocialSdk& sdk = *World().Get<MobileServices>().social;
    // The flag is shared with the callback because the SDK may still hold the callback after this
    // routine's frame is gone, when a plain local would dangle.
    const auto isFinished = std::make_shared<bool>(false);
    const auto onFinished = [&sdk, isFinished] {
        *isFinished = true;
        if (sdk.IsInitialized()) {
            sdk.ActivateApp();
        } else {
            Log.Error("Failed to initialize the social SDK");
        }
    };
    try {
        if (sdk.IsInitialized()) {
            onFinished();
        } else {
            sdk.Initialize(onFinished);
        }
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error on initializing the social SDK");
        // After an exception the callback may never come, so the routine ends here and does not
        // wait on the flag.
        co_return;
    }
    while (!*isFinished) {
        co_yield NextFrame;
    }
    Log.Info("The social SDK has been initialized");
}

// The base class is constructed first, so `App()` and `World()` already work in this initialiser.
// Binding here and not in the routine makes the service resolvable as soon as the step object
// exists.
InitializeAdsState::InitializeAdsState(InitializeApplicationPipeline& pipeline)
    : InitializeAsyncApplicationStateBase(pipeline),
      _ads(App()
               .Bind<MediationAdService>(*World().Get<MobileServices>().ads, World().Get<TaskTimers>(),
                                         App().Resolve<GameSettings>().adUnits)
               .As<IAdService>()
               .Get()) {}

Routine InitializeAdsState::InitializationProcess() {
    constexpr float InitTimeout = 8;
    _ads.Init(App().Resolve<ISoundService>());
    // The limit adds up frame time: at a `DeltaTime` of 0.5 it runs out after 16 frames, since 16
    // * 0.5 = 8. A timeout does not throw, so the step ends normally either way.
    for (float timeout = InitTimeout; !_ads.IsInitComplete() && timeout > 0; timeout -= Processes().DeltaTime()) {
        co_yield NextFrame;
    }
    if (_ads.IsInitComplete()) {
        Log.Info("Ads init: ok");
    } else {
        Log.Error("Ads init: timeout error");
    }
}

InitializationResolution InitializeAttributionStep::Handle() {
    const auto& services = World().Get<MobileServices>();
    App()
        .Bind<AttributionController>(*services.attribution, *services.store)
        .As<IAttributionController>()
        .Get()
        .Initialize();
    return InitializationResolution::GoToNextState;
}

Routine InitializePushStep::InitializationProcess() {
    IPushSdk& push = *World().Get<MobileServices>().push;
    // The three handlers are in place before `Register`, so a reply raised inside it is seen.
    _subscriptions.ListenEvent(push.OnRegistered, [](const std::string&) { Log.Info("Received token"); });
    _subscriptions.ListenEvent(push.OnRegistrationFailed, [](const std::string& error) {
        Log.Error("Error occurred while registering to push notifications: \n{0}", error);
    });
    _subscriptions.ListenEvent(push.OnNotificationReceived, [](const std::string& payload) {
        Log.Info("Received push notification: \n{0}", payload);
    });
    const auto& settings = App().Resolve<GameSettings>();
    push.Register(settings.pushApplicationCode, settings.pushSenderNumber);
    _subscriptions.ListenEvent(World().Get<ApplicationCallbacks>().OnPlayerAuthorized,
                               [&push](const Model::LumoPlayer& player) { push.SetUserId(player.Id()); });

    const std::string id = ReadLaunchNotificationId();
    Log.Info("Launch notification id: `{0}`", id);
    if (!Text::IsBlank(id)) {
        App()
            .Analytics()
            .CreateEvent(NotificationsConsts::Analytics::PushNotificationOpenEventName)
            ->Set(NotificationsConsts::Analytics::PushNotificationOpenEventNotificationIdParam, id)
            .Complete();
        App().Analytics().Flush();
    }
    co_yield NextFrame;
}

// The payload is tried first, and the notification service is the fallback when it holds no id. An
// exception from either is logged and gives an empty id, so a malformed payload does not stop the
// start.
std::string InitializePushStep::ReadLaunchNotificationId() const {
    try {
        const std::string payload = World().Get<MobileServices>().push->LaunchPayload();
        Log.Info("Launch notification payload: {0}", payload);
        return PushNotificationPayloadParser::TryGetLaunchNotificationId(payload).GetOrElse(
            [this] { return App().Resolve<INotificationService>().GetLaunchNotificationId(); });
    } catch (...) {
        Log.Error(std::current_exception(), "Error during last notification payload deserialization");
        return {};
    }
}

InitializationResolution InitializeNotificationsState::Handle() {
    App().Resolve<INotificationsScheduler>().RescheduleNotifications();
    return InitializationResolution::GoToNextState;
}

InitializationResolution SoundInitializationState::Handle() {
    App().Resolve<ISoundService>().SetVolume(App().Resolve<ManagerPlayerSettings>().SoundVolume());
    return InitializationResolution::GoToNextState;
}

} // namespace Qel::Lumo::Client
