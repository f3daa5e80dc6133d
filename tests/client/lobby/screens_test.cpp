/*
 * Opens the lobby's screens one after another over the running game's player state and checks each
 * one as it appears on screen. A table row pairs a template path with a closure that creates the
 * controller, fills it and hands it back. The test walks the rows: it waits for the view, compares
 * its ids with the controller's view model, looks for misfitting texts, then closes the screen by
 * clicking an object inside it. The Fill functions read the player's state, config and icons from
 * the lobby's container, so the lobby must have been started before a row is opened.
 */
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/migrations_state.h"
#include "client/lobby/guidance/tutorial_screens.h"
#include "client/lobby/hangar/armory_hub.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/hangar/buy_auxiliary_item_dialog.h"
#include "client/lobby/hangar/faction_unlock_screen.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_item_screens.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/hangar/hangar_screen.h"
#include "client/lobby/hangar/tokens_info.h"
#include "client/lobby/hangar/upgrade_screen.h"
#include "client/lobby/main/calendar_screen.h"
#include "client/lobby/main/cumulative_reward_widget.h"
#include "client/lobby/main/drop_team_widget.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/progression_screen.h"
#include "client/lobby/main/progression_short_widget.h"
#include "client/lobby/main/quests_screen.h"
#include "client/lobby/main/rate_us.h"
#include "client/lobby/main/settings_screen.h"
#include "client/lobby/main/squad_debug_dialog.h"
#include "client/lobby/main/squad_dialogs.h"
#include "client/lobby/shops/currency_shop.h"
#include "client/lobby/shops/hangar_rebuild.h"
#include "client/lobby/shops/loot_boxes_shop.h"
#include "client/lobby/shops/offers.h"
#include "client/lobby/shops/offers_widget.h"
#include "client/lobby/shops/purchase_confirmation_pop_up.h"
#include "client/lobby/shops/rented_item_purchase.h"
#include "client/lobby/shops/shop_hub.h"
#include "client/lobby/shops/subscription_expired.h"
#include "client/lobby/shops/subscriptions_shop.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "client/screens/ability_descriptions_widget.h"
#include "client/screens/currencies.h"
#include "client/screens/item_view_descriptions.h"
#include "client/screens/league_division_widget.h"
#include "client/screens/quest_content_part.h"
#include "client/screens/reward_screen.h"
#include "client/screens/waiting_players_screen.h"
#include "client/support/gui_stage.h"
#include "client/support/pictured_game.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/ui/controls/control.h"

namespace Qel::Lumo::Client {
namespace {

/// One screen of the lobby: its template, how it is opened over a small model, and the object whose click closes it.
struct ScreenCase {
    // Does several jobs: the template the controller is created from, the key by which View finds
    // the opened view, the trace label of a failure and, after its last slash, the name of a
    // photograph.
    std::string path;
    // Name or slash-separated path of a descendant of the view, such as "Back" or
    // "Navigation/Back". The object must carry a Button, but it need not close anything in the
    // game: the test attaches its own closing handler, which is why rows can name "Buy" or
    // "Video".
    std::string closeButton;
    // Runs when the test reaches the row, not when the table is built, so the model is read at
    // that moment. The controller comes back already filled.
    std::function<std::shared_ptr<IGuiViewController>(IGuiManager&, DiContainer& lobby)> open;
    /// Ids that the controller offers to others than its own view, such as the guidance's.
    std::vector<std::string> notShown = {};
};

/// The case of a screen opened as `TController` in the lobby's resources, then filled by `fill`.
template <class TController>
ScreenCase Screen(const char* path, const char* closeButton, std::function<void(TController&, DiContainer&)> fill = {},
                  std::vector<std::string> notShown = {}) {
    // The row's own path is a std::string copy, while the closure captures the bare pointer. The
    // text passed in must therefore live as long as the table, as a static constant does.
    return {path, closeButton,
            [path, fill](IGuiManager& gui, DiContainer& lobby) -> std::shared_ptr<IGuiViewController> {
                // Held as the concrete type so that fill can reach this controller's own setters.
                // The closure's declared return type then converts it to the interface, which lets
                // rows of different controllers share one function type.
                auto controller = GuiManagerCompanion::CreateLobbyScreen<TController>(gui, path);
                // Calling an empty std::function throws, and rows such as the feedback dialog pass
                // no fill; their screens are checked just as they were created.
                if (fill) {
                    fill(*controller, lobby);
                }
                return controller;
            },
            std::move(notShown)};
}

// The 1500 of soft currency appears twice, once in the container and once in the flat list beside
// the 40 Hermit experience. Change both together to keep them in agreement. The reward row and the
// level-up row share this collection.
RewardsCollection SomeRewards() {
    return RewardsCollection(
        Model::RewardsContainer::Single("account_late", Model::RewardThingCurrency{Model::Currencies::Soft, 1500}),
        {Model::RewardThingCurrency{Model::Currencies::Soft, 1500},
         Model::RewardThingFactionExp{Model::Faction::Hermit, 40}});
}

/// The robots and weapons of the player's current faction.
std::pair<std::vector<Model::Character>, std::vector<Model::Weapon>> FactionItems(DiContainer& lobby) {
    // The fills that use these lists take their first or last element, so the player's state has
    // to own at least one robot and one weapon of the current faction.
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    return {player.Characters.GetCharactersOf(player.CurrentFaction()),
            player.Weapons.GetWeaponsOf(player.CurrentFaction())};
}

// Shows the faction's first robot with its weapon slots. With no robot in the faction, at(0)
// throws and the row fails instead of opening an empty screen.
void FillOverviewCharacterScreen(GuiControllerHangarOverviewCharacterScreen& screen, DiContainer& lobby) {
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    const Model::Character character = FactionItems(lobby).first.at(0);
    GuiControllerHangarWeaponsDashboardItemIdentifier::SlotWeapons slots;
    // Walks the slots that the robot's description offers, not the weapons it carries, so an
    // unarmed slot still gets an entry. A robot with two slots and a weapon in the first gives
    // {slot 1, weapon} and {slot 2, nothing}.
    for (const Model::CharacterWeaponSlot& slot : character.Description().WeaponSlotsForEquipment) {
        const Maybe<Engine::ItemId> weapon = character.TryGetWeaponBySlot(slot.Number);
        // The robot knows its weapon only by id, so the weapon itself is looked up in the player's
        // collection. Both arms spell out the Maybe to give the conditional a single type.
        slots.emplace_back(slot,
                           weapon ? Maybe<Model::Weapon>(player.Weapons.GetWeapon(*weapon)) : Maybe<Model::Weapon>());
    }
    // One list serves as both slot arguments, so the two cannot disagree.
    screen.WeaponsDashboard().SetupSlots(Model::SlotNumber::ValueOf(1), slots, slots);
    screen.DetailCharacterController().Sync(character);
    screen.SetIsTutorialSelectedCharacter(true);
    screen.SetUpgradeButtonHighlight(true);
}

// Equips the first robot and selects the last, so the two marks land on different cards as soon as
// the faction has two robots. With A, B and C, A is equipped while C is selected and detailed.
// With a single robot both marks fall on it; with none, at(0) throws before back() is reached.
void FillChangeCharacterScreen(GuiControllerHangarChangeCharacterScreen& screen, DiContainer& lobby) {
    const std::vector<Model::Character> characters = FactionItems(lobby).first;
    // The cards go in first, because SetEquipped and Select below refer to them by id.
    for (const Model::Character& character : characters) {
        screen.CharactersDashboard().AddCharacter(character);
    }
    screen.CharactersDashboard().SetEquipped(characters.at(0).Id());
    screen.CharactersDashboard().Select(characters.back().Id());
    // The detail widget is given its robot separately from the dashboard, so it has to be the same
    // one that was selected above.
    screen.DetailCharacterController().Sync(characters.back());
    screen.ChangeHasSelectionState(true);
    screen.SetBuyButtonState(true);
    screen.SetEquipButtonHighlight(true);
}

// Splits the marks as the robot screen does: the first weapon is equipped, the last is selected
// and detailed. The weapons go in as one batch, and an empty list throws at at(0).
void FillChangeWeaponScreen(GuiControllerHangarChangeWeaponScreen& screen, DiContainer& lobby) {
    const std::vector<Model::Weapon> weapons = FactionItems(lobby).second;
    screen.WeaponsDashboard().AddWeapons(weapons);
    screen.WeaponsDashboard().ChangeActiveSelectInput(true);
    screen.WeaponsDashboard().SetEquipped(weapons.at(0).Id());
    screen.WeaponsDashboard().Select(weapons.back().Id());
    screen.DetailWeaponDescriptionWidget().Sync(weapons.back());
    screen.ChangeHasSelectionState(true);
    screen.SetBuyButtonState(true);
    screen.SetEquipButtonHighlight(true);
}

void FillMainScreen(GuiControllerMainScreen& screen, DiContainer& lobby) {
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    screen.SetActive(true);
    // The team is that of the current faction, and it travels with the robot collection because
    // its slots hold the robots by id.
    screen.DropTeamWidget().InitializeCurrentDropTeam(player.Characters,
                                                      player.DropTeams.GetDropTeam(player.CurrentFaction()), false);
    screen.ProgressionShortWidget().Show(player);
    screen.ProgressionShortWidget().SetIsActive(true);
    // The currencies are filled through the lobby's service, not by the screen itself. Both
    // optional buttons are asked for, so they are part of the view when its ids and texts are
    // checked.
    lobby.Resolve<CurrenciesViewService>().UpdateWidget(screen.CurrenciesWidget(),
                                                        {.ShowAddButton = true, .ShowSettingsButton = true});
}

/// Lends the currencies' icons for one call.
void WithCurrencyIcons(DiContainer& lobby, const std::function<void(const CurrencyIconsSettings&)>& use) {
    // The shared pointer holds the aggregator for the length of the call, and the icons reach the
    // callback only within it. Callers should finish their work with the icons inside the lambda
    // and keep no reference afterwards.
    const auto resources = lobby.ResolveShared<IResourcesAggregator>();
    // The asset comes from the Lobby resource context, which the test downloads before it opens
    // the first row.
    use(resources->GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
            .Value());
}

// Fills the shop's parts independently of one another: the selected item is named Spitter, while
// the details and abilities further down are those of another robot. Nothing here keeps them in
// step, so a change to one part does not carry over to the others.
void FillArmoryShop(GuiControllerArmoryShop& shop, DiContainer& lobby) {
    shop.SetActive(true);
    shop.SetHasFactionTabs(true);
    shop.SelectFaction(Model::Faction::Hermit);
    shop.InitItems(3);
    shop.SetItemIndex(1);
    shop.SelectItem("Spitter", "Spitter", "Assault", {"chevron-up"});
    WithCurrencyIcons(lobby, [&](const CurrencyIconsSettings& icons) {
        shop.SetPrice(1500, icons.GetDescription(Model::Currencies::Soft));
    });
    // False is the answer that comes with a reason, so there is real text to be fitted. The lock
    // below is off and passes an empty one.
    shop.SetIsEnoughCurrency(false, "Not enough silver");
    shop.SetIsLocked(false, "");
    shop.SetOwnedCount(2);
    shop.SetHighlightForBuyButton(true);
    shop.InitRent(true, 2, 2);
    shop.SetRenderTexture("ShopShowcase");
    shop.SetIsCharacter(true);
    shop.HasOtherDialogs(false);
    shop.NavigationWidget().SetScreenName("armory_hub_characters");
    // The robot whose ability tells the longest.
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    // The text check later in the test is hardest on long texts, hence this choice of robot. at()
    // throws if the config has no such id.
    const auto& hoplite = *player.Config.Value->Characters.at(Engine::BlueprintId::ValueOf("Hoplite"));
    shop.DetailCharacterController().Sync(hoplite);
    // Set after Sync, so it overrides whatever Sync left there. The abilities are given to the
    // separate description widget on the next line.
    shop.DetailCharacterController().HasAbilityInfo().Value.Set(false);
    shop.AbilitiesDescription().InitCharacter(hoplite);
}

/// The hangar's armory of a robot slot: the faction's robots listed, the first in detail.
void FillHangarArmoryShop(GuiControllerArmoryShop& shop, DiContainer& lobby) {
    // Drives the same controller as FillArmoryShop, but for a template that lists robots on a
    // dashboard. No item count, index or render texture is set here, and the row names the ids
    // belonging to them as not shown.
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    shop.SetActive(true);
    shop.SetHasFactionTabs(false);
    // Keeps the listed robots in the order they were added, so that the first card can be found
    // again after the loop.
    std::vector<std::shared_ptr<const Model::CharacterDescription>> robots;
    for (const auto& [id, robot] : player.Config.Value->Characters) {
        // Hidden robots and those of other factions are left out. If none remains, at(0) below
        // throws and the row fails.
        if (!robot->Hidden && robot->Faction == player.CurrentFaction()) {
            shop.CharactersDashboard().AddCharacter(*robot);
            robots.push_back(robot);
        }
    }
    // The first robot is whichever the config's container yields first, not a fixed one, so the
    // selection can change with the config.
    shop.CharactersDashboard().Select(robots.at(0)->Id);
    shop.DetailCharacterController().Sync(*robots.at(0));
    shop.AbilitiesDescription().InitCharacter(*robots.at(0));
    // The id follows the selected robot, but the texts after it are fixed and stay "Spitfire" and
    // "Assault" whichever robot comes first.
    shop.SelectItem(robots.at(0)->Id.Value(), "Spitfire", "Assault", {"chevron-up"});
    WithCurrencyIcons(lobby, [&](const CurrencyIconsSettings& icons) {
        shop.SetPrice(1500, icons.GetDescription(Model::Currencies::Soft));
    });
    shop.SetIsEnoughCurrency(false, "Not enough silver");
    shop.SetIsLocked(false, "");
    // Twelve makes the count two digits wide, where FillArmoryShop shows a single digit.
    shop.SetOwnedCount(12);
    shop.InitRent(true, 1, 2);
    shop.SetIsCharacter(true);
    shop.NavigationWidget().SetScreenName("lobby_menu_control_main_armory");
}

// Fills both the soft and the hard packs from one config description, with the soft currency
// selected.
void FillCurrencyShop(GuiControllerCurrencyShop& shop, DiContainer& lobby) {
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    const auto& description = player.Config.Value->CurrencyShopDescription;
    shop.SetSoftCurrencySelected(true);
    WithCurrencyIcons(lobby, [&](const CurrencyIconsSettings& icons) {
        // Both calls have to stay inside the lambda, since the icons are lent only for its
        // duration. The soft packs also need the player's wallet; the hard packs do without it.
        shop.SoftPackController().Sync(description, icons, player.Wallet);
        shop.HardPackController().Sync(description, icons);
    });
}

// Shows the purchase that the player cannot afford, with its message, a highlighted button and a
// two-digit owned count.
void FillPurchaseConfirmation(GuiControllerPurchaseConfirmationPopUp& popUp, DiContainer& lobby) {
    WithCurrencyIcons(lobby, [&](const CurrencyIconsSettings& icons) {
        // The item is soft currency priced at 150 of the hard one, so two different currencies are
        // looked up: the plain icon of what is bought and the full description of what it costs.
        popUp.SetItem("silver_medium", {Model::Currencies::Hard, 150}, "Chest of silver",
                      icons.Get(Model::Currencies::Soft), icons.GetDescription(Model::Currencies::Hard));
    });
    popUp.SetIsEnoughCurrency(false);
    popUp.SetNotEnoughCurrencyText("Not enough gold");
    popUp.SetHighlightBuyButton(true);
    popUp.SetOwnedCount(12);
}

// Returns a reference into the player's state, not a copy. Callers use it within a single
// expression and do not store it.
const Model::PlayerLootBoxShop& LootBoxShop(DiContainer& lobby) {
    return lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().LootBoxShop;
}

// Adds an entry for each upgrade currency without looking at the amount first, so a currency the
// player has none of is still listed. Shared by the loot box shop and its purchase dialog.
void FillTokens(GuiControllerTokens& tokens, DiContainer& lobby) {
    for (const Engine::Currency& currency : Model::UpgradeTokens::AllCurrencies()) {
        tokens.AddToken(currency, lobby.Resolve<IPlayerManagerHighLevel>().Wallet().Get(currency));
    }
}

void FillLootBoxesShop(GuiControllerLootBoxesShopScreen& screen, DiContainer& lobby) {
    screen.FillLootBoxes(LootBoxShop(lobby).Slots());
    FillTokens(screen.TokensController(), lobby);
    // The confirmation is switched off here because that dialog has a row of its own in the table.
    screen.SetConfirmationDialogState(false);
}

void FillLootBoxPurchase(GuiControllerLootBoxPurchaseConfirmationDialog& dialog, DiContainer& lobby) {
    // Uses the same "gold" slot as the info dialog's row, so the config must keep a slot of that
    // name.
    dialog.Sync(LootBoxShop(lobby).GetSlot("gold").Description());
    dialog.UpdateCount(4, 200, false);
    FillTokens(dialog.TokensController(), lobby);
}

// Every card of the shop, the last one turned into an offer.
void FillSubscriptionsShop(GuiControllerSubscriptionsShopScreen& screen, DiContainer& lobby) {
    // The state is needed twice: its config supplies the entries, and its own Now is the time
    // passed to the cards, so the result does not hang on the machine's clock.
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    const auto entries = SubscriptionsShopExtensions::GetNonOffersEntries(player.Config.Value->SubscriptionsShop);
    screen.AddCards(entries, {}, player.Now);
    // The id belongs to an entry added just above, so this reaches that card again to turn it into
    // an offer. back() requires at least one entry. Thirty hours is one day and six hours, a time
    // left of more than a day.
    screen.GetOrAddNewCard(entries.back().Subscription.Id).InitOffer(entries.back(), {}, TimeSpan::FromHours(30));
}

// A rented robot with its weapon, and an owned one with its weapons rented.
void FillHangarRebuild(GuiControllerHangarRebuildScreen& screen, DiContainer& lobby) {
    // Needs a drop team whose first slot holds a robot, and a robot that carries at least one
    // weapon: both are taken without a check.
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    const auto slots = player.DropTeams.GetSlots(player.CurrentFaction());
    // The slot yields just an id; the robot is looked up in the player's collection, as its weapon
    // is on the next line.
    const Model::Character robot = player.Characters.GetCharacter(*slots.front().TryGetEquipment());
    const Model::Weapon weapon = player.Weapons.GetWeapon(robot.GetEquippedWeapons().front().WeaponId);
    // The same robot goes in twice, first with one weapon and then with two, so the entries differ
    // in the length of their weapon lists.
    screen.AddCharacter(robot, {weapon});
    screen.AddCharacter(robot, {weapon, weapon});
}

void FillQuestsScreen(GuiControllerQuestsScreen& screen, DiContainer& lobby) {
    const auto player = lobby.Resolve<IPlayerManagerHighLevel>().SharedPlayerState();
    // The tabs have to exist before one of them is selected on the next line.
    screen.AddTabs({QuestTab::EventTab("first_season"), QuestTab::Main(), QuestTab::Daily(), QuestTab::Weekly()});
    screen.SelectTab(QuestTab::Daily());
    screen.HasQuests().Value.Set(true);
    screen.TimerForQuestsUpdate().Value.Set(TimeSpan::FromHours(5));
    const std::vector<Model::PlayerQuest>& all = player->QuestsManager.Quests().All();
    // Caps the list at four without running past its end: seven quests give 4, two give 2, and
    // none gives an empty list. The signed size gives std::min matching types and can be added to
    // the iterator below.
    const auto shown = std::min<std::ptrdiff_t>(std::ssize(all), 4);
    const std::vector<Model::PlayerQuest> quests(all.begin(), all.begin() + shown);
    // The quests are the first ones of the whole list and are not filtered by the selected tab, so
    // the daily tab may show quests of other kinds.
    screen.ContentPart().FillQuests(quests, false, false);
    // The screen has one cumulative widget, so the search stops at the first group with an
    // activity reward. Groups without one are passed over, and if none has one the widget is never
    // initialised.
    for (const Model::PlayerQuestGroup& group : player->QuestsManager.Groups()) {
        if (group.ActivityReward()) {
            screen.CumulativeRewardWidget().Init(group.ActivityReward(), group.QuestType());
            break;
        }
    }
}

// Reads the clock when it is called. The row calls it from its closure, so the thirty seconds are
// still fresh however many screens were tested before.
Shared::SquadInviteIncome SomeInvite() {
    return {{1}, Engine::LobbyId("squad"), Clock::UtcNow(), TimeSpan::FromSeconds(30), Engine::PlayerId("1"), "RedRex"};
}

// Two players are enough for three statuses: RedRex is in the squad, SkySea is not in it among the
// recent players and is invited among the found ones. Ids 1 and 2 return in the row's list of ids
// not shown as r_1, r_2 and f_2, so a change of players here must be repeated there.
void FillAddSquadPlayerDialog(GuiControllerAddSquadPlayerDialog& dialog) {
    const MetaPlayerModel redRex{Engine::PlayerId("1"), "RedRex", true};
    const MetaPlayerModel skySea{Engine::PlayerId("2"), "SkySea", true};
    dialog.UpdateSquadWidget({Shared::SquadMember(redRex.Id, redRex.Name), Shared::SquadMember(skySea.Id, skySea.Name)},
                             5, redRex.Id, redRex.Id);
    dialog.SetRecentPlayers({{redRex, PlayerSquadStatus::InSquad}, {skySea, PlayerSquadStatus::NotInSquad}});
    dialog.SetFoundPlayers({{skySea, PlayerSquadStatus::Invited}});
}

/// The player's first robot on the upgrade screen, at its first level.
void FillUpgradeScreen(GuiControllerUpgradeItemScreen& screen, DiContainer& lobby) {
    // Takes the first robot of the whole collection, whatever its faction, so the collection must
    // not be empty.
    const Model::Character robot = *lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().Characters.begin();
    // A plain pointer to data that this function does not own. It is looked up by the id of the
    // robot's description in the Lobby context, and the ribbon and the item below receive the same
    // one.
    const auto* specializations =
        lobby.ResolveShared<IResourcesAggregator>()->GetCharacterViewDescription<ViewCharacterDescription>(
            robot.Description().Id.Value(), ResourcesContextsMap::Lobby);
    screen.UpgradeRibbonController().Init(robot, specializations);
    screen.SyncItem(robot, specializations);
    screen.SetIsCharacterUpgrade(true);
    screen.ItemInfoWidget().InitCharacter(robot);
    screen.SetRenderTexture("ShopShowcase");
}

// Sets two branches side by side. The numbers 1 and 2 are the same for both, so the messages
// differ by their title keys alone; the other branch fields keep their defaults.
void FillUpgradeConfirmation(GuiControllerUpgradeConfirmationDialog& dialog, DiContainer&) {
    UpgradeBranchDescription first;
    first.TitleLocKey = "perk_vezavid_0";
    UpgradeBranchDescription second;
    second.TitleLocKey = "perk_vezavid_1";
    dialog.SetImages({"chevron-up"}, {"chevron-double-up"});
    dialog.SetMessagePlaceholders({1, 2, first}, {1, 2, second});
}

// The shipped offers as the meta model describes them, each as if it ran for two more days.
std::vector<Model::ActiveOffer> SomeOffers(DiContainer& lobby) {
    const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState();
    std::vector<Model::ActiveOffer> offers;
    for (const Model::OfferDescription& description : player.Config.Value->Offers) {
        // Each offer gets its own copy of the description. The end is counted from the player's
        // Now, and the rows pass that same Now to AddOffers, so two days remain whatever the real
        // date is.
        offers.push_back({std::make_shared<Model::OfferDescription>(description),
                          player.Now.AddDays(2),
                          true,
                          {},
                          description.Products});
    }
    return offers;
}

/// The second division of the ladder, with one of its marks held.
Model::LeaguesPlayerTrait::PlayerDivision SomeDivision(DiContainer& lobby) {
    // The ladder needs at least two divisions, or at(1) throws. The same division fills both of
    // the first two fields.
    const auto& ladder = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().Config.Value->Leagues->Divisions;
    return {ladder.at(1), ladder.at(1), 1, 5};
}

// Every screen of the lobby, one line a screen.
const std::vector<ScreenCase>& Screens() {
    // clang-format off
    static const std::vector<ScreenCase> screens = {
        // The shell:
        Screen<GuiControllerWaitingPlayersScreen>(GuiMap::WaitScreen, "Back", [](auto& screen, auto&) { screen.SetBackButtonState(true); }),
        // Home and progression:
        Screen<GuiControllerMainScreen>(GuiMap::MainScreen, "Button", [](auto& screen, DiContainer& lobby) { FillMainScreen(screen, lobby); }),
        Screen<GuiControllerLobbyMenu>(GuiMap::LobbyMenuScreen, "MenuTab(Clone)", [](auto& menu, auto&) { menu.SetupTabs({LobbyMenuTab::MainScreen, LobbyMenuTab::Hangar, LobbyMenuTab::ShopsHub}); menu.ChangeActiveBackButton(true); menu.Select(LobbyMenuTab::MainScreen); }),
        Screen<GuiControllerPlayerPanel>(GuiMap::LobbyPlayerPanel, "Feedback", [](auto& panel, DiContainer&) { auto& info = panel.PlayerInfoWidget(); info.SetPlayerNick("Ranger"); info.SetTag("0123456789"); info.SetSubscription("premium"); }),
        Screen<GuiControllerRewardScreen>(GuiMap::RewardsScreens::Rewards, "Skip", [](auto& screen, DiContainer& lobby) { screen.LoadResources(ResourcesContextsMap::Lobby); screen.InitRewards(SomeRewards(), WalletCache::Create(lobby.Resolve<IPlayerManagerHighLevel>())); }, {"0", "1", "level", "newLevel", "levelUpTypeName", "isAccountLevelUp", "hasRewardsScreenAfterLevelUp", "unlocksContainer", "factionColor", "factionIcon"}),
        Screen<GuiControllerRewardScreen>(GuiMap::RewardsScreens::LevelUp, "Skip", [](auto& screen, DiContainer& lobby) { screen.LoadResources(ResourcesContextsMap::Lobby); screen.InitLevelUp(SomeRewards(), Model::Faction::Hermit, WalletCache::Create(lobby.Resolve<IPlayerManagerHighLevel>()), 3, true, false); }, {"0", "1"}),
        Screen<GuiControllerTokensMigrationScreen_v0_98>(GuiMap::MigrationsScreens::TokensMigrationScreen_v0_98, "Video", [](auto& screen, auto&) { screen.AddReward(Model::Currencies::Soft, 5000); screen.AddReward(Model::UpgradeTokens::AllCurrencies().front(), 40); }),
        Screen<GuiControllerDropTeamSelectionDialog>(GuiMap::DropTeamSelectionDialog, "Close", [](auto& dialog, DiContainer& lobby) { const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState(); dialog.CreateDropTeams(player.Characters, player.DropTeams, player.CurrentFaction(), false); }),
        Screen<GuiControllerProgressionScreen>(GuiMap::AccountProgressionScreenMobile, "Navigation/Back", [](auto& screen, DiContainer& lobby) { screen.UpdateState(lobby.Resolve<IPlayerManagerHighLevel>().SharedPlayerState()); }),
        Screen<GuiLeaguesWaitPlayerInMatchMakingScreen>(GuiMap::Leagues::WaitMatchMakingScreen, "Back", [](auto& screen, DiContainer& lobby) { screen.SetDivision(SomeDivision(lobby)); screen.SetBackButtonState(true); }),
        // Hangar:
        Screen<GuiControllerBuyAuxiliaryItemDialog>(GuiMap::BuyAuxiliaryItemDialog, "Buy", [](auto& dialog, auto&) { dialog.Sync(true, Model::Currencies::Soft, 1500, "purchase_accept", "purchase_accept"); }),
        Screen<GuiControllerHangarScreen>(GuiMap::HangarScreen, "Battle/Button", [](auto& screen, auto&) { screen.UpdateBattleButtonState(BattleButtonState::SquadMemberIAmReady); screen.SetHasRemoveAllRentedContentButton(true); }),
        Screen<GuiControllerLockedFactionInfoPopUp>(GuiMap::LockedFactionInfoPopUp, "Close", [](auto& popUp, auto&) { popUp.Init(Model::Faction::ValueOf("hermit"), 14); }),
        Screen<GuiControllerFactionUnlockScreen>(GuiMap::FactionUnlockScreen, "Empyreal/Card/Unlock", [](auto& screen, auto&) { screen.RegistryFaction(Model::Faction::Vezavid, true); screen.RegistryFaction(Model::Faction::Hermit, false); screen.RegistryFaction(Model::Faction::Empyreal, false); screen.SetIsLastFaction(false); screen.SetNextUnlockLevel(9); }),
        Screen<GuiControllerHangarOverviewCharacterScreen>(GuiMap::HangarOverviewSelectedCharacterScreen, "Navigation/Back", FillOverviewCharacterScreen),
        Screen<GuiControllerHangarChangeCharacterScreen>(GuiMap::HangarChangeCharacterScreen, "Navigation/Back", FillChangeCharacterScreen),
        Screen<GuiControllerHangarChangeWeaponScreen>(GuiMap::HangarChangeWeaponScreen, "Navigation/Back", FillChangeWeaponScreen),
        // Armory and upgrades:
        Screen<GuiControllerArmoryHub>(GuiMap::ArmoryHub, "Back", [](auto& hub, auto&) { hub.SetHighlight(ArmoryTab::LightWeapon, true); hub.NavigationWidget().SetBackButtonHighlight(true); }),
        Screen<GuiControllerArmoryShop>(GuiMap::ArmoryShop, "Back", [](auto& shop, DiContainer& lobby) { FillArmoryShop(shop, lobby); }, {"characters", "weapons", "characterDetailWidget", "detailWeaponDescription"}),
        Screen<GuiControllerUpgradeItemScreen>(GuiMap::Upgrades::UpgradeScreen, "Content/Navigation/Back", [](auto& screen, DiContainer& lobby) { FillUpgradeScreen(screen, lobby); }),
        Screen<GuiControllerUpgradeConfirmationDialog>(GuiMap::Upgrades::UpgradeConfirmationDialog, "Actions/Cancel", [](auto& dialog, DiContainer& lobby) { FillUpgradeConfirmation(dialog, lobby); }),
        Screen<GuiControllerTokensInfoPopUp>(GuiMap::TokensInfoPopUp, "Actions/LootBoxes", [](auto& popUp, DiContainer& lobby) { for (const Engine::Currency& currency : Model::UpgradeTokens::AllCurrencies()) { popUp.AddToken(currency, lobby.Resolve<IPlayerManagerHighLevel>().Wallet().Get(currency)); } }),
        Screen<GuiControllerArmoryShop>(GuiMap::HangarArmoryShop, "Navigation/Back", FillHangarArmoryShop, {"renderTexture", "modelRotation", "swipeNext", "swipePrevious", "keyNext", "keyPrevious", "nextButton", "previousButton", "pager", "factionTabs", "hasFactionTabs"}),
        // Quests and calendar:
        Screen<GuiControllerQuestRerollConfirmationPopUp>(GuiMap::QuestRerollConfirmationPopUp, "Confirm", [](auto& popUp, auto&) { popUp.SetRerollsLeftDescriptionKey("rerolls_left_description_daily"); popUp.SetRerollsLeftAmount(1); }),
        Screen<GuiControllerCalendarScreen>(GuiMap::WeeklyCalendarScreen, "Back", [](auto& screen, DiContainer& lobby) { for (const auto& calendar : lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().WeeklyCalendars) { screen.SetCalendar(calendar.Id(), calendar); } screen.SetRemainingTime(TimeSpan::FromHours(5), true); screen.SelectCalendar("premium_calendar"); screen.SelectCalendar("weekly_calendar"); }, {"is_weekly_calendar", "is_premium_calendar", "is_season_calendar"}),
        Screen<GuiControllerQuestsScreen>(GuiMap::QuestsScreen, "Top/Back", [](auto& screen, DiContainer& lobby) { FillQuestsScreen(screen, lobby); }),
        // Shops:
        Screen<GuiControllerShopHub>(GuiMap::ShopsHub, "Armory", [](auto& hub, auto&) { hub.SetHighlightArmory(true); }),
        Screen<GuiControllerCurrencyShop>(GuiMap::CurrencyShop, "Back", [](auto& shop, DiContainer& lobby) { FillCurrencyShop(shop, lobby); }),
        Screen<GuiControllerPurchaseConfirmationPopUp>(GuiMap::ItemPurchaseConfirmationPopUp, "Cancel", [](auto& popUp, DiContainer& lobby) { FillPurchaseConfirmation(popUp, lobby); }),
        Screen<GuiControllerLootBoxesShopScreen>(GuiMap::LootBoxesShop, "Back", [](auto& screen, DiContainer& lobby) { FillLootBoxesShop(screen, lobby); }),
        Screen<GuiControllerLootBoxInfoDialog>(GuiMap::LootBoxInfoDialog, "Close", [](auto& dialog, DiContainer& lobby) { dialog.SetTitle("What a Gold crate holds", Color::White); dialog.FillInfoEntries(LootBoxShop(lobby).GetSlot("gold").Description().Reward.CalculateChances()); }),
        Screen<GuiControllerLootBoxPurchaseConfirmationDialog>(GuiMap::LootBoxPurchaseConfirmationDialog, "Cancel", [](auto& dialog, DiContainer& lobby) { FillLootBoxPurchase(dialog, lobby); }),
        Screen<GuiControllerSubscriptionsShopScreen>(GuiMap::SubscriptionsShopScreen, "Back", [](auto& screen, DiContainer& lobby) { FillSubscriptionsShop(screen, lobby); }),
        Screen<GuiControllerBuyRentedItemConfirmationPopUp>(GuiMap::BuyRentedItemConfirmationPopUp, "Buy", [](auto& popUp, DiContainer& lobby) { const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState(); popUp.InitWeapon(player.Weapons.GetWeapon(player.Characters.begin()->GetEquippedWeapons().front().WeaponId)); popUp.InitCharacter(*player.Characters.begin()); popUp.SetPrice({Model::Currencies::Soft, 1500}, false); popUp.SetHasSubscription(true); }),
        Screen<GuiControllerDestroyItemConfirmationPopUp>(GuiMap::DestroyItemConfirmationPopUp, "Cancel"),
        Screen<GuiControllerOffersDialog>(GuiMap::OffersPopUp, "Back", [](auto& dialog, DiContainer& lobby) { const auto& player = lobby.Resolve<IPlayerManagerHighLevel>().PlayerState(); dialog.SetEvent(player.Config.Value->Events.front()); dialog.AddOffers(SomeOffers(lobby), player.Now); }),
        Screen<GuiControllerOffersWidget>(GuiMap::OffersWidget, "Card", [](auto& widget, DiContainer& lobby) { widget.AddOffers(SomeOffers(lobby), lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().Now); }),
        Screen<GuiControllerSubscriptionExpiredPopUp>(GuiMap::SubscriptionExpiredPopUp, "Subscribe", [](auto& popUp, DiContainer& lobby) { popUp.SetSubscription(PlayerManagerExtensions::Config(lobby.Resolve<IPlayerManagerHighLevel>()).Subscriptions.Entries.front()); popUp.SetHasRebuildHangarButton(true); }),
        Screen<GuiControllerHangarRebuildScreen>(GuiMap::HangarRebuildScreen, "Remove", [](auto& screen, DiContainer& lobby) { FillHangarRebuild(screen, lobby); }),
        // Squads:
        Screen<GuiControllerSquadInviteDialog>(GuiMap::SquadInviteDialog, "Card/Actions/Decline", [](auto& dialog, auto&) { dialog.InitMessage("Red<b>Rex</b>"); dialog.StartCountdown(SomeInvite()); }),
        Screen<GuiControllerSquadDebugDialog>(GuiMap::DebugSquadDialog, "Actions/Close"),
        Screen<GuiControllerAddSquadPlayerDialog>(GuiMap::AddSquadPlayerDialog, "Actions/Close", [](auto& dialog, auto&) { FillAddSquadPlayerDialog(dialog); }, {"r_1", "r_2", "f_2"}),
        // Settings and rate-us:
        Screen<GuiControllerSettingsScreen>(GuiMap::SettingsScreen, "Back", [](auto& screen, auto&) { screen.SetLanguage("English"); screen.SetVolume(0.5F); screen.SetSensitivity(1.25F); screen.SetResolutions({{1280, 720}, {1920, 1080}}); screen.SelectResolution({1280, 720}); screen.SetFps(60, true); screen.SetFullScreen(true); screen.SetManualTargetLock(true); }),
        Screen<GuiControllerChangeLanguageDialog>(GuiMap::ChangeLanguageDialog, "Cancel", [](auto& dialog, auto&) { dialog.InitLanguages({SystemLanguage::English}); dialog.SelectLanguage(SystemLanguage::English); }),
        Screen<GuiControllerConfirmationSettingsDialog>(GuiMap::SettingsConfirmScreen, "Revert"),
        Screen<GuiControllerRateUsDialog>(GuiMap::RateUsDialog, "Submit", [](auto& dialog, auto&) { dialog.SetSelectedStars(3); }),
        Screen<GuiControllerFeedbackDialog>(GuiMap::FeedbackDialog, "Close"),
        Screen<GuiControllerRateUsThanksDialog>(GuiMap::RateUsThanksDialog, "Ok"),
        // Guidance:
        Screen<GuiControllerTutorialScreen>(GuiMap::TutorialScreen, "Next"),
    };
    // clang-format on
    return screens;
}

// Adds the closing step that the rows share. It finds the view by the row's path, so that view
// must be open when the step is called.
class LobbyScreens : public PicturedGame {
protected:
    /// Closes the controller from inside the click of that object, as a screen's own button would.
    void CloseFromItsOwnClick(const ScreenCase& screen, const std::shared_ptr<IGuiViewController>& controller) {
        SceneObject* object = View(screen.path)->FindDescendant(screen.closeButton);
        // A failed ASSERT leaves this helper but not the test that called it. The screen then
        // stays open, and the test goes on to its own check that the view is gone, which fails as
        // well.
        ASSERT_NE(object, nullptr) << screen.closeButton;
        auto* button = object->Find<Button>();
        ASSERT_NE(button, nullptr) << screen.closeButton << " is no button";
        // The handler holds the controller weakly, so the subscription does not prolong its life,
        // while the locked pointer keeps it alive until Close returns. The subscription is a named
        // local because it has to outlast the click below.
        const Subscription closing = button->Clicked.Subscribe([weak = std::weak_ptr(controller)] {
            if (const auto controller = weak.lock()) {
                controller->Close();
            }
        });
        Click(screen.path, screen.closeButton);
    }
};

// One test walks the whole table, so each row depends on the previous one having closed. The trace
// names the row in any failure. EXPECT lets the walk continue to the next screen, while a view
// that never appears ends it.
TEST_F(LobbyScreens, EachOpensBoundAndFittingAndClosesFromItsOwnClick) {
    Start();
    // The icons and robot descriptions used by the fills come from this context, so it is
    // requested, and the game given a moment to run, before the first row.
    Service<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Lobby);
    RunFor(0.1F);
    // The lobby's own screens are closed first, so that each row's view is the only one of its template.
    game->Lobby()->Fsm()->Stop();
    // The cache holds the main screen and the armory shop, and both templates also have rows here.
    // Were they kept, View could return the cached one in place of the row's, and the check after
    // closing would still find it.
    game->Lobby()->Container()->Container().Resolve<GuiScreensCache>().Dispose();
    RunFor(0.1F);
    for (const ScreenCase& screen : Screens()) {
        SCOPED_TRACE(screen.path);
        // This pointer keeps the controller alive through the checks, since its view model is read
        // below.
        std::shared_ptr<IGuiViewController> controller =
            screen.open(Service<IGuiManager>(), game->Lobby()->Container()->Container());
        // Creating the controller does not mean that its view is there yet, so the game runs until
        // the view can be found.
        ASSERT_TRUE(RunUntil([&] { return View(screen.path) != nullptr; }));
        // Gives the fresh view another half second of game time before its ids and texts are
        // examined.
        RunFor(0.5F);
        // Valid only while the screen is open. After the click the view is looked up again by path
        // instead of through this reference.
        const SceneObject& view = *View(screen.path);
        EXPECT_THAT(UnboundIds(view), testing::IsEmpty());
        // Casting to a reference makes a view model of another kind throw instead of yielding
        // null.
        std::vector<std::string> unshown =
            UnshownIds(view, dynamic_cast<ModelsComponentContainer&>(*controller->UntypedViewModel()));
        // Drops the ids that the row declares as meant for others. Matching on the ": " before the
        // id keeps one id from covering another that merely ends alike: "level" removes an entry
        // ending in ": level" but not one ending in ": newLevel".
        std::erase_if(unshown, [&](const std::string& id) {
            return std::ranges::any_of(screen.notShown,
                                       [&](const std::string& offered) { return id.ends_with(": " + offered); });
        });
        EXPECT_THAT(unshown, testing::IsEmpty());
        EXPECT_THAT(MisfitTexts(view), testing::IsEmpty());
        // The armory's screens at their fullest: an owned robot with its rent and abilities, and its confirmation.
        if (screen.path == GuiMap::ArmoryShop || screen.path == GuiMap::HangarArmoryShop ||
            screen.path == GuiMap::ItemPurchaseConfirmationPopUp) {
            // The name is the part after the last slash, so "a/b/Shop" gives "screen_Shop". A path
            // without a slash is used whole, because npos + 1 wraps round to 0. Screens
            // photographed here need different last parts to get different names.
            Photograph("screen_" + screen.path.substr(screen.path.rfind('/') + 1));
        }

        CloseFromItsOwnClick(screen, controller);
        // Lets go of the test's own reference before the game runs on, so a closed controller is
        // not kept alive from here into the next row.
        controller = nullptr;
        RunFor(0.2F);
        // Also proves that the click arrived: if the button was covered or its handler did not
        // run, the view would still be found.
        EXPECT_EQ(View(screen.path), nullptr);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
