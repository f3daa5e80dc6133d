/*
 * Builds and tears down the services that live as long as one lobby. The constructor fills a
 * container laid over the application's, then resolves and initialises the services that ask for
 * it; other lazy services are made when something first resolves them. They find each other
 * through the container and share one lobby state machine. `Dispose`, which the destructor also
 * calls, ends the services that were made and after them the instances listed by `BindListed`.
 * Binding has to be complete before initialisation starts, since making one service can pull in
 * others.
 */
#include "client/app/lobby_container.h"

#include "client/app/containers.h"
#include "client/app/settings/environment_settings.h"
#include "client/app/states/match_making_states.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/locked_content.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/core/utils/bus_references.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/forgotten_quest_rewards.h"
#include "client/lobby/flow/go_to_battle_sequence.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/lobby_resources_cache.h"
#include "client/lobby/flow/migrations_state.h"
#include "client/lobby/flow/squad_behaviours.h"
#include "client/lobby/flow/view_client_squad_service.h"
#include "client/lobby/guidance/meta_tutorial.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/lobby/hangar/tokens_info.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/rate_us.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/loot_boxes_shop_view_service.h"
#include "client/lobby/shops/offers_view_service.h"
#include "client/lobby/shops/offers_widget.h"
#include "client/lobby/shops/rented_item_purchase.h"
#include "client/lobby/shops/subscription_expired.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_providers.h"
#include "client/meta/player_storage.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/scene/camera_manager.h"
#include "client/screens/currencies.h"
#include "client/screens/reward_screens_queue.h"
#include "platform/services/url_opener.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/squads/i_squad_manager.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.LobbyContainer");

} // namespace

// `_fsm` has to exist before the body runs, because `BindSection` binds that very instance.
LobbyContainer::LobbyContainer(ApplicationContainer& app)
    : _app(app), _environment(app.Resolve<CurrentClientEnvironmentSettings>()), _di(&app.Di()),
      _fsm(std::make_shared<LobbyFsm>()) {
    BindSection();
    BindLifetimeManagers();
}

LobbyContainer::~LobbyContainer() {
    Dispose();
}

// The lobby's services, in the order of binding; one line a service. A service that outlives the lobby is bound
// in the application's container, and found from here through it.
void LobbyContainer::BindSection() {
    // `world` refers to an object of the application, not to a local copy, so the factories below
    // can use it after this method returns. Those that capture `this` need the `LobbyContainer` to
    // be alive whenever they run.
    SceneWorld& world = _app.World();
    // A factory given to `BindSingle` runs at the first resolve, so it may name services bound
    // further down, as this one does with `IRewardScreensQueue`. `Join` adds the service to the
    // group of an interface. The groups of `IInitializable` and `IDisposable` are walked at the
    // start and the end of the lobby, so a service outside them gets neither call from this class.
    _di.BindSingle<TokensMigrationViewService_v0_98>([&world](DiContainer& container) {
           return std::make_shared<TokensMigrationViewService_v0_98>(
               container.Resolve<IPlayerManagerHighLevel>(), container.Resolve<IGuiManager>(),
               container.Resolve<IRewardScreensQueue>(), world.Get<IUrlOpener>());
       })
        .Join<IMigrationViewService>();
    // One object under two types: whoever resolves the general `Fsm` from this container drives
    // the same machine as whoever resolves `LobbyFsm`.
    _di.BindInstance(_fsm).As<Client::Fsm>();
    _di.BindSingle<HangarModel>();
    // The types after the first are the constructor's arguments, resolved by the container, so
    // their order must match the constructor.
    _di.BindSingle<FactionViewService, IPlayerManagerHighLevel>().Join<IDisposable>();
    _di.BindSingle<ISceneReferencesManager>(
        [&world](DiContainer&) { return std::make_shared<SceneReferencesManager>(world); });
    _di.BindSingle<GoToBattleRequirements>();
    // The checks are handed over in this order: battle requirements, rented content, tutorial,
    // characters, weapons. Resolving the executor also makes the faction service and the hangar
    // model if they do not exist yet.
    _di.BindSingle<GoToBattleSequenceExecutor>([](DiContainer& container) {
           IGuiManager& gui = container.Resolve<IGuiManager>();
           IPlayerManagerHighLevel& player = container.Resolve<IPlayerManagerHighLevel>();
           FactionViewService& faction = container.Resolve<FactionViewService>();
           HangarModel& hangar = container.Resolve<HangarModel>();
           LobbyFsm& fsm = container.Resolve<LobbyFsm>();
           return std::make_shared<GoToBattleSequenceExecutor>(std::vector<std::shared_ptr<IGoToBattleStep>>{
               std::make_shared<GoToBattleStepCheckBattleRequirements>(gui, container.Resolve<GoToBattleRequirements>(),
                                                                       faction),
               std::make_shared<GoToBattleStepCheckLockedRentedContent>(player, faction, fsm),
               // No meta tutorial runs in this lobby yet: there is no step to finish. Its controller answers here.
               std::make_shared<GoToBattleStepCheckUncompletedTutor>(
                   gui, GoToBattleStepCheckUncompletedTutor::Tutorial{[] { return true; }, [] { return true; }}),
               std::make_shared<GoToBattleStepCheckNonAssignedCharacters>(gui, player, faction, hangar, fsm),
               std::make_shared<GoToBattleStepCheckNonAssignedWeapons>(gui, player, faction, hangar, fsm)});
       })
        .Join<IDisposable>();
    _di.BindSingle<GoToMatchController>([this](DiContainer&) { return std::make_shared<GoToMatchController>(_app); })
        .As<IGoToMatchController>();
    // `Make` builds this service now and not on first use, so the three types it lists must be
    // resolvable at this point. None of them is bound above; they come from the application's
    // container.
    _di.BindInstance<ILobbyMenuStates>(
           _di.Make<LobbyMenuStatesService, IGuiManager, ILockedContentManager, ITutorialLockedContentManager>())
        .Join<IDisposable>();
    _di.BindSingle<ChangeNicknameController, IGuiManager, ManagerPlayerSettings, IProcessAggregatorsFactory,
                   IPlayerManagerHighLevel, Analytics::Client::IAnalyticsClient>();
    // Also built at once, and it resolves `ChangeNicknameController` on the way. The binding of
    // that controller must therefore stay above this one, an order that the lazy factories do not
    // need.
    _di.BindInstance(
           std::make_shared<LobbyPlayerPanelService>(_di.Resolve<IGuiManager>(), _di.Resolve<IPlayerManagerHighLevel>(),
                                                     _di.Resolve<ChangeNicknameController>(), world.Get<IUrlOpener>(),
                                                     _app.Resolve<GameSettings>().feedbackAddress))
        .As<ILobbyPlayerPanel>()
        .Join<IDisposable>();
    _di.BindInstance(std::make_shared<MetaCameraManager>(world)).As<IMetaCameraManager>();
    _di.BindSingle<ICharacterBuilderFactory>([&world](DiContainer& container) {
        return std::make_shared<CharacterBuilderFactory>(container.Resolve<IResourceContextManager>(),
                                                         container.Resolve<IPlayerManagerHighLevel>(), world);
    });
    _di.BindSingle<HangarViewController>([this, &world](DiContainer& container) {
           return std::make_shared<HangarViewController>(
               container.Resolve<ICharacterBuilderFactory>(), container.Resolve<IResourceContextManager>(),
               container.Resolve<ISceneReferencesManager>(), _app.Resolve<GameSettings>(), world);
       })
        .As<IHangarViewService>()
        .Join<IDisposable>();
    _di.BindSingle<ArmorySelectionService>();
    _di.BindSingle<ShopSceneController>([&world](DiContainer&) { return std::make_shared<ShopSceneController>(world); })
        .As<IShopSceneController>()
        .Join<IInitializable, IDisposable>();
    // Both branches bind the same interface and join the same groups, so the other services need
    // not ask whether squads are switched on. The disabled variant is made here; the real one is
    // made by `MakeSquadService` at its first resolve, which comes during `BindLifetimeManagers`
    // at the latest.
    if (_environment.IsFeatureDisabled(SquadsFeature::Name)) {
        _di.BindInstance<IViewClientSquadService>(std::make_shared<ViewClientDisabledSquadService>())
            .Join<IInitializable, IDisposable>();
    } else {
        _di.BindSingle<IViewClientSquadService>([this](DiContainer& container) { return MakeSquadService(container); })
            .Join<IInitializable, IDisposable>();
    }
    _di.BindSingle<BusReferences>().As<IBusReferences>();
    // `TryResolve` makes the tutorial's events optional: the queue can be made where no aggregator
    // is bound.
    _di.BindSingle<RewardScreensQueue>([](DiContainer& container) {
           return std::make_shared<RewardScreensQueue>(
               container.Resolve<IGuiManager>(), container.TryResolve<MetaTutorialEventsAggregator>(),
               container.Resolve<ISoundService>(), container.Resolve<IProcessAggregatorsFactory>());
       })
        .As<IRewardScreensQueue>()
        .Join<IDisposable>();
    _di.BindSingle<LevelUpController, IRewardScreensQueue, IPlayerManagerHighLevel, IProcessAggregatorsFactory>()
        .Join<IDisposable>();
    _di.BindSingle<ForgottenPlayerQuestActivityRewardController, IPlayerManagerHighLevel, IRewardScreensQueue,
                   IProcessAggregatorsFactory>()
        .Join<IDisposable>();
    MetaTutorialBindService::Bind(_di, world);
    _di.BindSingle<LastBattleInfoProvider, UserPrefs>();
    _di.BindSingle<CalendarNotificationsHelper, IPlayerManagerHighLevel, VisitedCalendarsStorage>();
    _di.BindSingle<GuiScreensCache, IGuiManager>().Join<IDisposable>();
    // Each configured platform gives one store page, in the configured order. With no platforms
    // the list is empty and the manager is still made.
    _di.BindSingle<RateUsManager>([this, &world](DiContainer& container) {
           auto& player = container.Resolve<IPlayerManagerHighLevel>();
           std::vector<RateUsStorePage> pages;
           for (const auto& platform : _app.Resolve<Client::EnvironmentSettings>().platforms) {
               pages.push_back({platform.platform, platform.link});
           }
           return std::make_shared<RateUsManager>(
               RateUsManager::Services{container.Resolve<IGuiManager>(), player,
                                       container.Resolve<Analytics::Client::IAnalyticsClient>(),
                                       player.DateTimeProvider(), world.Get<IUrlOpener>(), _app.Resolve<GameSettings>(),
                                       _app.Resolve<IBuildInfo>(), container.Resolve<IProcessAggregatorsFactory>(),
                                       _app.Resolve<MetaTutorialEventsAggregator>()},
               std::move(pages), _app.Resolve<GameSettings>().feedbackAddress);
       })
        .Join<IDisposable>();
    // `ResolveShared` gives the cache a share in owning the aggregator. What comes from a plain
    // `Resolve` is a reference, and must outlive the cache by other means.
    _di.BindSingle<LobbyResourcesCache>([](DiContainer& container) {
           return std::make_shared<LobbyResourcesCache>(container.Resolve<IPlayerManagerHighLevel>(),
                                                        container.ResolveShared<IResourcesAggregator>());
       })
        .Join<IDisposable>();
    // Each `CreateProcessAggregator` call hands over an aggregator of the service's own, so one
    // shop can stop its processes without touching those of another.
    _di.BindSingle<CurrencyShopViewService>([this](DiContainer& container) {
           return std::make_shared<CurrencyShopViewService>(
               container.Resolve<IGuiManager>(), container.Resolve<IPlayerManagerHighLevel>(),
               _app.CreateProcessAggregator(), container.Resolve<CurrenciesViewService>(),
               container.Resolve<ILocalizationManager>(), container.Resolve<ISoundService>(),
               container.ResolveShared<IResourcesAggregator>());
       })
        .Join<IDisposable>();
    // `IAdService` is bound by the constructor of the ads start-up step, so that step must have
    // been made before this shop is first resolved. The machine is passed as a reference to the
    // object that `_fsm` keeps alive.
    _di.BindSingle<LootBoxesShopViewService>([this](DiContainer& container) {
           return std::make_shared<LootBoxesShopViewService>(LootBoxesShopViewService::Services{
               container.Resolve<IPlayerManagerHighLevel>(), container.Resolve<ILockedContentManager>(),
               _app.CreateProcessAggregator(), container.Resolve<CurrenciesViewService>(),
               container.Resolve<IGuiManager>(), container.Resolve<IRewardScreensQueue>(),
               container.Resolve<ILocalizationManager>(), container.ResolveShared<IResourcesAggregator>(),
               container.Resolve<IDateTimeProvider>(), container.Resolve<CurrencyShopViewService>(),
               container.Resolve<MetaTutorialEventsAggregator>(), _fsm.operator*(),
               container.Resolve<Analytics::Client::IAnalyticsClient>(), container.Resolve<IAdService>()});
       })
        .Join<IDisposable>();
    _di.BindSingle<SubscriptionsShopViewService>([this](DiContainer& container) {
           return std::make_shared<SubscriptionsShopViewService>(
               container.Resolve<IPlayerManagerHighLevel>(), container.Resolve<CurrenciesViewService>(),
               _app.CreateProcessAggregator(), container.Resolve<IGuiManager>(),
               container.Resolve<CurrencyShopViewService>());
       })
        .Join<IDisposable>();
    _di.BindSingle<OffersViewService>([this](DiContainer& container) {
           return std::make_shared<OffersViewService>(OffersViewService::Services{
               container.Resolve<IPlayerManagerHighLevel>(), container.Resolve<IGuiManager>(),
               _app.CreateProcessAggregator(), container.Resolve<CurrenciesViewService>(),
               container.Resolve<CurrencyShopViewService>(), container.Resolve<ILockedContentManager>(),
               container.Resolve<SubscriptionsShopViewService>()});
       })
        .Join<IDisposable>();
    // Resolving the widget makes a whole chain: it needs the offers, they need the subscriptions
    // shop, and that needs the currency shop. The chain must stay one-way, because a factory
    // cannot use a service that is still being made.
    _di.BindSingle<OffersWidgetService>([this](DiContainer& container) {
           return std::make_shared<OffersWidgetService>(
               container.Resolve<IPlayerManagerHighLevel>(), _app.CreateProcessAggregator(),
               container.Resolve<IGuiManager>(), container.Resolve<OffersViewService>(),
               container.Resolve<SubscriptionsShopViewService>());
       })
        .Join<IDisposable>();
    _di.BindSingle<RentedItemPurchaseController>([this](DiContainer& container) {
           return std::make_shared<RentedItemPurchaseController>(container.Resolve<IPlayerManagerHighLevel>(),
                                                                 _app.CreateProcessAggregator(),
                                                                 container.Resolve<IGuiManager>(), *_fsm);
       })
        .As<IRentedItemPurchaseController>()
        .Join<IDisposable>();
    // Gets the lobby's machine from the member, the same object that resolving `LobbyFsm` gives,
    // so its requests act on the states the other services see.
    _di.BindSingle<ExpiredSubscriptionController>([this](DiContainer& container) {
           return std::make_shared<ExpiredSubscriptionController>(container.Resolve<IPlayerManagerHighLevel>(),
                                                                  container.Resolve<IGuiManager>(), *_fsm,
                                                                  container.Resolve<UserPrefs>());
       })
        .Join<IDisposable>();
    _di.BindSingle<TokensInfoViewService, IPlayerManagerHighLevel, IGuiManager, LootBoxesShopViewService>()
        .Join<IDisposable>();
}

// Resolves three services now and leaves the others to the lambdas. These are stored in the
// returned service and run after this call, so they copy plain pointers; capturing the locals by
// reference would leave them dangling.
std::shared_ptr<IViewClientSquadService> LobbyContainer::MakeSquadService(DiContainer& container) {
    ApplicationContainer* app = &_app;
    DiContainer* lobby = &container;
    ISquadManager* squads = &container.Resolve<ISquadManager>();
    IGuiManager* gui = &container.Resolve<IGuiManager>();
    ILockedContentManager* locks = &container.Resolve<ILockedContentManager>();
    // The providers are looked up when this factory is called, so building it does not yet make
    // them.
    const auto widgets = [lobby, squads, gui, locks] {
        return std::make_shared<SquadGuiWidgetsBehaviour>(SquadGuiWidgetsBehaviour::Services{
            *squads, lobby->Resolve<PlayersProvider>(), lobby->Resolve<RecentTeammatesProvider>(),
            lobby->Resolve<IPlayerManagerHighLevel>(), *gui, *locks, lobby->Resolve<ITutorialLockedContentManager>(),
            lobby->Resolve<EmptySquadProvider>()});
    };
    // The behaviour needs the squad service it belongs to, which does not exist yet at this point.
    // The service therefore comes in as an argument of the call.
    const auto invites = [app, lobby, squads, gui, locks](ViewClientSquadService& service) {
        return std::make_shared<SquadIncomingInviteBehaviour>(*app, *lobby, *gui, *squads, service, *locks);
    };
    const auto matchMaking = [lobby, squads](ViewClientSquadService&) {
        return std::make_shared<SquadStartMatchMakingBehaviour>(lobby->Resolve<IGoToMatchController>(), *squads,
                                                                lobby->Resolve<FactionViewService>());
    };
    // The widgets factory takes no service and has a parameter of its own. The other two share the
    // `BehaviourFactory` signature and go in as a list, invites before match making.
    return std::make_shared<ViewClientSquadService>(
        *gui, container.Resolve<IPlayerManagerHighLevel>(), *squads, widgets,
        std::vector<ViewClientSquadService::BehaviourFactory>{invites, matchMaking});
}

// `ResolveAll` also makes the services that do not exist yet, and their factories may resolve
// whatever `BindSection` binds, which is why this runs after it. What `Initialize` throws is not
// caught here and leaves the constructor.
void LobbyContainer::BindLifetimeManagers() {
    for (IInitializable* service : _di.ResolveAll<IInitializable>()) {
        service->Initialize();
    }
}

void LobbyContainer::BeforeContainerDispose() {
    // `ResolveAllMade` picks the services that already exist. `ResolveAll` would make the unused
    // ones while the lobby closes, just to dispose of them.
    for (IDisposable* service : _di.ResolveAllMade<IDisposable>()) {
        // The `try` stands inside the loop so that after one service throws, the rest are still
        // disposed.
        try {
            service->Dispose();
        } catch (...) {
            Log.Error(std::current_exception(), "A lobby service failed to dispose");
        }
    }
}

// Binds an instance and, if `T` is disposable, notes a call for `Dispose` to make later. The test
// is on the static type: an object passed as a pointer to an interface without `IDisposable` is
// not listed, even if its own class has it.
template <class T>
DiContainer::Binding<T> LobbyContainer::BindListed(std::shared_ptr<T> instance) {
    if constexpr (std::is_base_of_v<IDisposable, T>) {
        // The lambda copies the pointer, which has to happen before the move below empties it. The
        // copy also keeps the instance alive until its entry has run.
        _listed.push_back([instance] { instance->Dispose(); });
    }
    return _di.BindInstance(std::move(instance));
}

void LobbyContainer::Dispose() {
    // The flag is set before the work starts, so a call made from a service being disposed, or by
    // the destructor after an explicit `Dispose`, returns at once.
    if (std::exchange(_disposed, true)) {
        return;
    }
    BeforeContainerDispose();
    // Last in, first out: with A, B and C listed, the calls run C, B, A, so an instance that
    // relies on an earlier one ends before it. Each entry leaves the list before it is called and
    // cannot run twice.
    while (!_listed.empty()) {
        const auto dispose = std::move(_listed.back());
        _listed.pop_back();
        dispose();
    }
}

} // namespace Qel::Lumo::Client
