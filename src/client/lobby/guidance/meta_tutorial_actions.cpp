/*
 * Defines the tasks from which a meta tutorial tree is built, and registers them under the names
 * that trees use. When a task starts, the base class fetches the controller and the service
 * locator from the tree's variables, and the task then works through those two pointers. Some
 * tasks act once in `OnStart`, some answer in their first `OnUpdate`, and the waits return Running
 * until the player's state, an event or a dialog lets them finish. An `OnStart` override therefore
 * has to call its base before it touches `locator` or `controller`. What a task sets in a shared
 * service, such as a highlight or a required faction, stays after the task ends, so trees pair it
 * with a reset task.
 */
#include "client/lobby/guidance/meta_tutorial_actions.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/locked_content.h"
#include "client/core/settings/player_settings.h"
#include "client/core/social_network_manager.h"
#include "client/core/utils/bus_references.h"
#include "client/core/utils/platform_helper.h"
#include "client/gui/core/gui_controller.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/guidance/narrator.h"
#include "client/lobby/guidance/tutorial_screens.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/meta_tutorial.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/content_types.h"
#include "platform/services/di_container.h"
#include "platform/ui/rect_transform.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

// The first eight services come from `Resolve` and are used without a test. The last six come from
// `TryResolve` and may be null, so the tasks that use them must handle that. They do so in
// different ways: some throw, some skip their work, and `MetaTutorIsInBattle` takes the null
// itself as its answer.
MetaTutorialActionsServiceLocator::MetaTutorialActionsServiceLocator(DiContainer& container)
    : GUIManager(container.Resolve<IGuiManager>()), Localization(container.Resolve<ILocalizationManager>()),
      LockedContentManager(container.Resolve<ITutorialLockedContentManager>()),
      HighlightController(container.Resolve<IContentHighlightController>()),
      EventsAggregator(container.Resolve<MetaTutorialEventsAggregator>()),
      PlayerManager(container.Resolve<IPlayerManagerHighLevel>()),
      ManagerPlayerSettings(container.Resolve<Client::ManagerPlayerSettings>()),
      Narrator(container.Resolve<NarratorController>()),
      RewardScreensQueue(container.TryResolve<IRewardScreensQueue>()),
      ArmorySelectionService(container.TryResolve<Client::ArmorySelectionService>()),
      ChangeNicknameController(container.TryResolve<Client::ChangeNicknameController>()),
      GoToBattleRequirements(container.TryResolve<Client::GoToBattleRequirements>()),
      References(container.TryResolve<IBusReferences>()),
      SocialNetworkManager(container.TryResolve<ISocialNetworkManager>()) {}

namespace {

/// A variable of another kind, or none, reads as false.
bool ReadsTrue(TreeVariables& variables, const std::string& name) {
    // A missing name is settled here, so the reads below deal only with a variable that the tree
    // does have.
    if (!variables.Contains(name)) {
        return false;
    }
    // The direct lookup covers the usual case, a variable that is stored as a bool. A null result
    // means that there is no bool under the name, and the slower path below gets its turn.
    if (const bool* flag = variables.Find<bool>(name)) {
        return *flag;
    }
    // `Get` is the second attempt, for a variable that `Find` did not give as a bool. What it
    // throws as a standard exception turns into false, so an odd flag in a tree does not stop the
    // task from starting.
    try {
        return variables.Get<bool>(name);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Runs at each start, so the pointers are looked up again whenever a task is run again. A tree
// without the feature flag, or with one that does not read as true, counts as the main tutorial,
// and its steps then go through the controller's `IsStepCompleted` and `MarkStepCompleted` instead
// of the feature variants.
void BaseMetaTutorialAction::OnStart() {
    controller = Get<IMetaTutorialController>(TutorialBehaviorsTrees::Variables::Controller);
    locator = Get<MetaTutorialActionsServiceLocator>(TutorialBehaviorsTrees::Variables::ServiceLocator);
    IsFeatureTutorial =
        ReadsTrue(Tree().Variables(), TutorialBehaviorsTrees::FeatureTutorialVariables::FeatureTutorialFlag);
}

// Does not return. The name goes into the message because the variable is set from outside the
// task, and the text is what leads back to the tree that lacks it.
void BaseMetaTutorialAction::ThrowMissing(const std::string& name) {
    throw InvalidOperationException("The tutorial's tree has no variable `" + name + "`");
}

namespace {

using FactionUtils::ToFaction;
using Model::QuestState;

// Returns a reference into the player manager's state. Conditions and waits call this anew in each
// update and do not keep the reference, so they compare against the state of that moment.
const Model::LumoPlayer& Player(MetaTutorialActionsServiceLocator& locator) {
    return locator.PlayerManager.PlayerState();
}

// An empty result means that the player has no quest with this id, which is kept apart from every
// quest state. `MetaTutorWaitForQuestStatus` needs that difference: it fails for a missing quest
// but keeps waiting for one in another state.
Maybe<QuestState> QuestStateOf(MetaTutorialActionsServiceLocator& locator, const std::string& questId) {
    const Maybe<Model::PlayerQuest> quest = Player(locator).QuestsManager.Quests().TryGetWithId(questId);
    return quest ? Maybe<QuestState>(quest->State()) : Maybe<QuestState>();
}

// Highlights: each row names a task that sets one property of the highlight controller and the task that clears it.

enum class MenuTab : std::int32_t {
    MainScreen,
    Hangar,
    Armory,
    Store,
    ShopsHub,
    AccountProgression,
    Settings,
    Quests,
    ArmoryWeapons,
    ArmoryCharacters
};
// The enumerators are repeated by hand, here and in the switch of `ToLobbyMenuTab`. A new tab has
// to be added in both places; without its case in the switch, the conversion throws when a tree
// uses it.
QEL_ENUM_NAMES(MenuTab, MainScreen, Hangar, Armory, Store, ShopsHub, AccountProgression, Settings, Quests,
               ArmoryWeapons, ArmoryCharacters);

// Converts by name and not by a cast of the number, so the order of the two enums may differ.
// There is no default case, which lets a compiler warn about an enumerator that has been left out.
LobbyMenuTab ToLobbyMenuTab(MenuTab tab) {
    switch (tab) {
    case MenuTab::MainScreen:
        return LobbyMenuTab::MainScreen;
    case MenuTab::Hangar:
        return LobbyMenuTab::Hangar;
    case MenuTab::Armory:
        return LobbyMenuTab::Armory;
    case MenuTab::Store:
        return LobbyMenuTab::Store;
    case MenuTab::ShopsHub:
        return LobbyMenuTab::ShopsHub;
    case MenuTab::AccountProgression:
        return LobbyMenuTab::AccountProgression;
    case MenuTab::Settings:
        return LobbyMenuTab::Settings;
    case MenuTab::Quests:
        return LobbyMenuTab::Quests;
    case MenuTab::ArmoryWeapons:
        return LobbyMenuTab::ArmoryWeapons;
    case MenuTab::ArmoryCharacters:
        return LobbyMenuTab::ArmoryCharacters;
    }
    // Reached for a number that is no enumerator. The ten tabs have the values 0 to 9, so a 10
    // cast to `MenuTab` matches no case and ends here.
    throw ArgumentOutOfRangeException("tab");
}

enum class QuestsTab : std::int32_t { Main, Daily, Weekly };
QEL_ENUM_NAMES(QuestsTab, Main, Daily, Weekly);

// `Client::QuestTab` values are made by calls such as `QuestTab::Daily()`, so each tab is mapped
// by its own case. A number outside 0 to 2 falls through to the throw.
Client::QuestTab ToQuestTab(QuestsTab tab) {
    switch (tab) {
    case QuestsTab::Main:
        return Client::QuestTab::Main();
    case QuestsTab::Daily:
        return Client::QuestTab::Daily();
    case QuestsTab::Weekly:
        return Client::QuestTab::Weekly();
    }
    throw ArgumentOutOfRangeException("tab");
}

/// A task that sets a property in its start hook. `Row` gives the property, the parameters and the value.
template <class Row>
class SetHighlightTask final : public BaseMetaTutorialAction {
public:
    // Hands the fields straight to the row, so the row's parameters are the task's own parameters
    // and are not nested under a name of their own.
    void Describe(Fields& fields) override { row.Describe(fields); }

private:
    void OnStart() override {
        // Must come first: `locator` is set in the base start and is used in the next statement.
        BaseMetaTutorialAction::OnStart();
        // The row's value is read once, at the start. If a tree variable changes afterwards, the
        // highlight keeps the old value until the task starts again. The value also outlives the
        // task; the reset task of the same row is what takes it away.
        Row::Property(locator->HighlightController).Set(row.Value());
    }

    Row row;
};

/// Clears what the task of the same row set.
template <class Row>
class ResetHighlightTask final : public BaseMetaTutorialAction {
    // Uses only the static members of the row, so a reset needs no parameters and holds no row. It
    // clears the property whatever its present value is, even if a task with other parameters set
    // it last.
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        Row::Property(locator->HighlightController).Set(Row::Cleared());
    }
};

/// One text parameter into an optional text.
#define QEL_TEXT_HIGHLIGHT_ROW(RowName, PropertyName, FieldName) \
    struct RowName { \
        TreeVariable<std::string> value; \
        void Describe(Fields& fields) { \
            fields(FieldName, value); \
        } \
        Maybe<std::string> Value() const { \
            return value.Value(); \
        } \
        static Maybe<std::string> Cleared() { \
            return {}; \
        } \
        static auto& Property(IContentHighlightController& controller) { \
            return controller.PropertyName(); \
        } \
    }

// The seven rows below differ in the property they set and in the name under which the parameter
// stands in the tree's data. That name is part of the stored format: changing the text here would
// stop existing trees from delivering the value.
QEL_TEXT_HIGHLIGHT_ROW(ArmoryBuyRow, ArmoryBuyForItem, "itemId");
QEL_TEXT_HIGHLIGHT_ROW(ClaimQuestRow, ClaimQuest, "questId");
QEL_TEXT_HIGHLIGHT_ROW(CompletedQuestRow, CompletedQuest, "questId");
QEL_TEXT_HIGHLIGHT_ROW(NewQuestRow, NewQuest, "questId");
QEL_TEXT_HIGHLIGHT_ROW(SlotRow, DropTeamSlot, "characterId");
QEL_TEXT_HIGHLIGHT_ROW(UpgradeButtonRow, UpgradeButtonForItem, "itemId");
// Finds the slot by the weapon's id. `WeaponSlotRow` sets a separate property by slot number, so
// the two highlights are set and cleared independently.
QEL_TEXT_HIGHLIGHT_ROW(WeaponSlotForIdRow, WeaponSlotForId, "weaponId");

#undef QEL_TEXT_HIGHLIGHT_ROW

/// Trees written before the field was renamed still load.
struct EquipButtonRow {
    TreeVariable<std::string> value;
    void Describe(Fields& fields) {
        // The old key is looked for only while reading, and only in a map, since `Find` needs one.
        // If both keys are present, `weaponId` wins. Writing takes the other branch, so a tree
        // that is loaded and saved again ends up with `itemId`.
        if (fields.IsReading() && fields.Source().IsMap() && fields.Source().Find("weaponId") != nullptr) {
            fields("weaponId", value);
        } else {
            fields("itemId", value);
        }
    }
    Maybe<std::string> Value() const { return value.Value(); }
    static Maybe<std::string> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.EquipButtonFor(); }
};

struct NavigateRow {
    MenuTab tab = MenuTab::MainScreen;
    void Describe(Fields& fields) { fields("tab", tab); }
    // The tab is wrapped in a `Maybe` so that the cleared state can be an empty value. With a bare
    // tab there would be no value left to say that nothing is highlighted, because `MainScreen` is
    // a real choice and also the default.
    Maybe<LobbyMenuTab> Value() const { return ToLobbyMenuTab(tab); }
    static Maybe<LobbyMenuTab> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.MenuTab(); }
};

struct QuestsNavigateRow {
    QuestsTab tab = QuestsTab::Main;
    void Describe(Fields& fields) { fields("tab", tab); }
    Maybe<Client::QuestTab> Value() const { return ToQuestTab(tab); }
    static Maybe<Client::QuestTab> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.QuestTab(); }
};

// Holds the client's own enum directly, so unlike the two navigation rows it needs no conversion.
struct ArmoryTabRow {
    Client::ArmoryTab tab = Client::ArmoryTab::Characters;
    void Describe(Fields& fields) { fields("tab", tab); }
    Maybe<Client::ArmoryTab> Value() const { return tab; }
    static Maybe<Client::ArmoryTab> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.ArmoryTab(); }
};

struct EmptySlotRow {
    TreeVariable<int> slotNumber;
    FactionType faction = FactionType::Vezavid;
    void Describe(Fields& fields) {
        fields("slotNumber", slotNumber);
        fields("faction", faction);
    }
    // A slot number alone would be ambiguous between factions, so both go into the property as one
    // pair. The faction is fixed in the tree's data, while the number comes from a tree variable
    // and is read when the task starts.
    Maybe<std::pair<Model::Faction, int>> Value() const { return std::pair(ToFaction(faction), slotNumber.Value()); }
    static Maybe<std::pair<Model::Faction, int>> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.DropTeamEmptySlot(); }
};

// A highlight that is simply on or off. It takes no parameters, and its cleared value is false
// where the other kind of row uses an empty `Maybe`. `Value` is static here, which the call
// through `row.Value()` allows. `SquadsRow` follows the same pattern.
struct UpgradeLevelRow {
    void Describe(Fields&) {}
    static bool Value() { return true; }
    static bool Cleared() { return false; }
    static auto& Property(IContentHighlightController& controller) { return controller.UpgradeLevel(); }
};

struct PerksRow {
    TreeVariable<std::string> itemId;
    TreeVariable<int> level;
    void Describe(Fields& fields) {
        fields("itemId", itemId);
        fields("level", level);
    }
    // Item and level are set in a single step, so a listener to the property does not see a new
    // item together with an old level.
    Maybe<std::pair<std::string, int>> Value() const { return std::pair(itemId.Value(), level.Value()); }
    static Maybe<std::pair<std::string, int>> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.PerksHighlight(); }
};

struct WeaponSlotRow {
    TreeVariable<int> slotId;
    void Describe(Fields& fields) { fields("slotId", slotId); }
    Maybe<int> Value() const { return slotId.Value(); }
    static Maybe<int> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.WeaponSlotForSlotId(); }
};

struct WeaponWeightRow {
    Model::WeaponWeight weight = Model::WeaponWeight::Ability;
    void Describe(Fields& fields) { fields("weight", weight); }
    Maybe<Model::WeaponWeight> Value() const { return weight; }
    static Maybe<Model::WeaponWeight> Cleared() { return {}; }
    static auto& Property(IContentHighlightController& controller) { return controller.WeaponWeight(); }
};

struct SquadsRow {
    void Describe(Fields&) {}
    static bool Value() { return true; }
    static bool Cleared() { return false; }
    static auto& Property(IContentHighlightController& controller) { return controller.SquadsAttention(); }
};

struct HighlightInfo {
    TreeVariable<std::string> key;
    TreeVariable<std::string> value;
    void Describe(Fields& fields) {
        fields("key", key);
        fields("value", value);
    }
};

// Sets several highlights in one task, in the order of the list, through the controller's text
// keys and not through the typed properties that the rows use. Keys and values are read at the
// start; an empty list changes nothing.
class MetaTutorHighlight final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("highlights", _highlights); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        for (const HighlightInfo& highlight : _highlights) {
            locator->HighlightController.Highlight(highlight.key.Value(), highlight.value.Value());
        }
    }

    std::vector<HighlightInfo> _highlights;
};

class MetaTutorResetHighlight final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("highlights", _highlights);
        fields("resetAll", _resetAll);
    }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // `resetAll` takes precedence: the list of keys is then not looked at. Without it just the
        // listed keys are cleared, so an empty list leaves all highlights as they are.
        if (_resetAll) {
            locator->HighlightController.ResetAllHighlights();
            return;
        }
        for (const TreeVariable<std::string>& key : _highlights) {
            locator->HighlightController.ResetHighlight(key.Value());
        }
    }

    std::vector<TreeVariable<std::string>> _highlights;
    bool _resetAll = false;
};

class MetaTutorHighlightFaction final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("faction", _faction);
        fields("highlightOnlyIfUnlocked", _highlightOnlyIfUnlocked);
    }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        const Model::Faction faction = ToFaction(_faction.Value());
        // The unlock test is made only when the flag asks for it. If the faction is still locked,
        // the property is left untouched, so a faction selected earlier stays highlighted and is
        // not cleared.
        if (!_highlightOnlyIfUnlocked ||
            PlayerManagerFactionExtensions::IsFactionUnlocked(locator->PlayerManager, faction)) {
            locator->HighlightController.SelectedFaction().Set(faction);
        }
    }

    SharedFactionType _faction;
    bool _highlightOnlyIfUnlocked = false;
};

class MetaTutorResetFactionHighlight final : public BaseMetaTutorialAction {
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        locator->HighlightController.SelectedFaction().Set({});
    }
};

// Drives two properties that belong together, the attention on the button and the faction it is
// limited to. `MetaTutorResetGoToBattleButtonHighlight` has to clear both.
class MetaTutorHighlightGoToBattleButton final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("onlyWithSpecificFaction", _onlyWithSpecificFaction);
        fields("factionType", _factionType);
    }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        locator->HighlightController.GoToBattleAttention().Set(true);
        // The faction is written even when the task is not limited to one. The empty value then
        // removes a faction left by an earlier run, which would otherwise go on limiting this
        // highlight.
        locator->HighlightController.GoToBattleAttentionSelectedFaction().Set(
            _onlyWithSpecificFaction ? Maybe<Model::Faction>(ToFaction(_factionType.Value()))
                                     : Maybe<Model::Faction>());
    }

    bool _onlyWithSpecificFaction = false;
    SharedFactionType _factionType;
};

class MetaTutorResetGoToBattleButtonHighlight final : public BaseMetaTutorialAction {
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        locator->HighlightController.GoToBattleAttention().Set(false);
        locator->HighlightController.GoToBattleAttentionSelectedFaction().Set({});
    }
};

// Conditions: answer on the first update.

class MetaTutorCheckQuestStatus final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("questId", _questId);
        fields("targetState", _targetState);
    }

private:
    // Answers in one update and does not wait. A quest the player does not have matches no target
    // state, so a missing quest and a quest in another state give the same answer;
    // `MetaTutorWaitForQuestStatus` is the task that tells them apart.
    TaskStatus OnUpdate() override { return SuccessIf(QuestStateOf(*locator, _questId.Value()) == _targetState); }

    TreeVariable<std::string> _questId;
    QuestState _targetState = QuestState::Free;
};

// Having a quest means one of three states: `Free`, `Active` or `CanCollect`. A quest in any other
// state counts as not had, and so does an id that the player's quests do not contain.
class MetaTutorHasQuest final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("questId", _questId); }

private:
    TaskStatus OnUpdate() override {
        const Maybe<QuestState> state = QuestStateOf(*locator, _questId.Value());
        return SuccessIf(state == QuestState::Free || state == QuestState::Active || state == QuestState::CanCollect);
    }

    TreeVariable<std::string> _questId;
};

class MetaTutorIsCompleted final : public BaseMetaTutorialAction {
    TaskStatus OnUpdate() override { return SuccessIf(controller->IsCompleted()); }
};

class MetaTutorIsEnoughBattles final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("targetBattles", _targetBattles); }

private:
    // The target itself is enough: with a target of 5, a player with 5 battles passes and one with
    // 4 does not.
    TaskStatus OnUpdate() override { return SuccessIf(Player(*locator).BattlesCount() >= _targetBattles.Value()); }

    TreeVariable<int> _targetBattles;
};

/// The currency is the name of the tree variable that `currencyName` is bound to, not its value: a tree binds it to a
/// variable named after the currency.
class MetaTutorIsEnoughCurrency final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("currencyName", _currencyName);
        fields("targetAmount", _targetAmount);
    }

private:
    TaskStatus OnUpdate() override {
        const Engine::Currency currency = Engine::Currency::ValueOf(_currencyName.Name());
        // Compares the current balance with the target and spends nothing. The bound is included,
        // so a balance of 100 meets a target of 100.
        return SuccessIf(locator->PlayerManager.Wallet().Get(currency) >= _targetAmount.Value());
    }

    TreeVariable<std::string> _currencyName;
    TreeVariable<int> _targetAmount;
};

class MetaTutorIsInBattle final : public BaseMetaTutorialAction {
    // Infers the battle from a service that could not be resolved: the locator holds no
    // `ChangeNicknameController` there. The answer thus depends on what the container binds.
    // Binding that controller for battles too would turn this condition around without any change
    // here.
    TaskStatus OnUpdate() override { return SuccessIf(locator->ChangeNicknameController == nullptr); }
};

// Succeeds while the step is not completed, so a tree can place it in front of the step's tasks as
// a guard. The feature flag picks the record that is asked, and `MetaTutorCompleteStep` uses the
// same flag to pick the record it writes. Both need the same step name for the guard to close.
class MetaTutorShouldExecuteStep final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("stepName", _stepName); }

private:
    TaskStatus OnUpdate() override {
        const std::string& step = _stepName.Value();
        return SuccessIf(IsFeatureTutorial ? !controller->IsFeatureTutorialStepCompleted(step)
                                           : !controller->IsStepCompleted(step));
    }

    TreeVariable<std::string> _stepName;
};

// Waits on the player: Running until the state holds.

class MetaTutorWaitForBattlesCount final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("targetBattles", _targetBattles); }

private:
    // The same comparison as in `MetaTutorIsEnoughBattles`, but a count that is too low gives
    // Running, so the tree stays on this task until enough battles have been played.
    TaskStatus OnUpdate() override {
        return Player(*locator).BattlesCount() >= _targetBattles.Value() ? TaskStatus::Success : TaskStatus::Running;
    }

    TreeVariable<int> _targetBattles;
};

class MetaTutorWaitForQuestStatus final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("questId", _questId);
        fields("targetState", _targetState);
    }

private:
    TaskStatus OnUpdate() override {
        const Maybe<QuestState> state = QuestStateOf(*locator, _questId.Value());
        // Without the quest there is no state to wait for, so the task fails and the tree can take
        // another way.
        if (!state) {
            return TaskStatus::Failure;
        }
        // The match is exact, not "at least". With the target `Active`, a quest that is already in
        // `CanCollect` still gives Running.
        return *state == _targetState ? TaskStatus::Success : TaskStatus::Running;
    }

    TreeVariable<std::string> _questId;
    QuestState _targetState = QuestState::Free;
};

class MetaTutorWaitForItemPurchasing final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("itemId", _itemId);
        fields("requiredAmount", _requiredAmount);
    }

private:
    TaskStatus OnUpdate() override {
        const Model::LumoPlayer& player = Player(*locator);
        const std::string& id = _itemId.Value();
        // Counts the owned copies whose description has the id, among characters and weapons
        // together, since the parameter does not say which kind the item is. Copies owned before
        // the task started count as well. With a required amount of 2, one copy gives Running and
        // a second one gives Success; an amount of 0 succeeds at once.
        const auto count =
            std::ranges::count_if(player.Characters,
                                  [&id](const auto& c) { return c.Description().Id.Value() == id; }) +
            std::ranges::count_if(player.Weapons, [&id](const auto& w) { return w.Description().Id.Value() == id; });
        return count >= _requiredAmount.Value() ? TaskStatus::Success : TaskStatus::Running;
    }

    TreeVariable<std::string> _itemId;
    TreeVariable<int> _requiredAmount;
};

class MetaTutorWaitForItemUpgrade final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("itemId", _itemId);
        fields("requiredLevel", _requiredLevel);
    }

private:
    TaskStatus OnUpdate() override {
        const Model::LumoPlayer& player = Player(*locator);
        const std::string& id = _itemId.Value();
        const int level = _requiredLevel.Value();
        // One single copy has to meet both conditions. With level 3 required, copies at levels 2
        // and 4 succeed through the second one, while two copies at level 2 do not add up to
        // anything.
        const auto reached = [&id, level](const auto& item) {
            return item.Description().Id.Value() == id && item.Level() >= level;
        };
        return std::ranges::any_of(player.Characters, reached) || std::ranges::any_of(player.Weapons, reached)
                   ? TaskStatus::Success
                   : TaskStatus::Running;
    }

    TreeVariable<std::string> _itemId;
    TreeVariable<int> _requiredLevel;
};

class MetaTutorWaitForCharacterEquip final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("characterId", _characterId); }

private:
    // Searches the slots of all drop teams, so it does not matter in which team the player puts
    // the character. One matching slot is enough.
    TaskStatus OnUpdate() override {
        const Model::LumoPlayer& player = Player(*locator);
        for (const Model::PlayerDropTeam& team : player.DropTeams.All()) {
            for (const Model::PlayerDropTeamSlot& slot : team.Slots) {
                const Maybe<Engine::ItemId> equipment = slot.TryGetEquipment();
                // A slot holds the id of an owned item, not the kind of character, so the item is
                // looked up to get its description's id. The test for an empty slot has to stay on
                // the left, because the right side reads the value.
                if (equipment &&
                    player.Characters.GetCharacter(*equipment).Description().Id.Value() == _characterId.Value()) {
                    return TaskStatus::Success;
                }
            }
        }
        return TaskStatus::Running;
    }

    TreeVariable<std::string> _characterId;
};

/// The weapon kind `requiredAmount` times on one robot of the kind.
class MetaTutorWaitForWeaponEquip final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("characterId", _characterId);
        fields("weaponId", _weaponId);
        fields("requiredAmount", _requiredAmount);
    }

private:
    TaskStatus OnUpdate() override {
        const Model::LumoPlayer& player = Player(*locator);
        for (const Model::Character& character : player.Characters) {
            if (character.Description().Id.Value() != _characterId.Value()) {
                continue;
            }
            // Counts down afresh for each robot, so weapons on different robots are not added
            // together. With an amount of 2, two robots carrying one weapon each are left with 1
            // missing and the task keeps running; one robot carrying both reaches 0 and the task
            // succeeds.
            int missing = _requiredAmount.Value();
            for (const Model::CharacterWeaponRef& weapon : character.GetEquippedWeapons()) {
                if (player.Weapons.GetWeapon(weapon.WeaponId).Description().Id.Value() == _weaponId.Value()) {
                    --missing;
                }
            }
            // Below zero counts too: three equipped weapons against an amount of 2 leave -1, which
            // is more than was asked for.
            if (missing <= 0) {
                return TaskStatus::Success;
            }
        }
        return TaskStatus::Running;
    }

    TreeVariable<std::string> _characterId;
    TreeVariable<std::string> _weaponId;
    TreeVariable<int> _requiredAmount = 1;
};

// Waits on the tutorial's events: each run waits for a new one.

template <class Derived, class... Args>
class EventWait : public BaseMetaTutorialAction {
protected:
    // Called from `OnStart` after the base start, so an override may use `locator` to reach its
    // signal.
    virtual Signal<Args...>& Event() = 0;
    // The filter for events that carry data. By default each event counts; an override returns
    // false to let an event pass by and keep waiting.
    virtual bool Accepts(Args...) { return true; }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // Cleared before the subscription is made, so that neither an event from an earlier run
        // nor this reset itself can falsify the result. Events raised before this point are not
        // noticed.
        _receivedEvent = false;
        // The handler only sets the flag; the task finishes at its next update. It captures
        // `this`, so the subscription must not outlast the run, and `OnEnd` disposes of it whether
        // the event came or not.
        _subscription = Event().Subscribe([this](Args... args) {
            if (Accepts(args...)) {
                _receivedEvent = true;
            }
        });
    }
    TaskStatus OnUpdate() override { return _receivedEvent ? TaskStatus::Success : TaskStatus::Running; }
    void OnEnd() override { _subscription.Dispose(); }

    bool _receivedEvent = false;
    Subscription _subscription;
};

class MetaTutorWaitForEvent final : public EventWait<MetaTutorWaitForEvent, const std::string&> {
public:
    void Describe(Fields& fields) override {
        fields("eventKey", _eventKey);
        fields("rawEventName", _rawEventName);
    }

private:
    Signal<const std::string&>& Event() override { return locator->EventsAggregator.OnGeneralEventHappened; }
    // A raw event name goes before the key; the key's enumerator name is used when the raw name is
    // empty and the key is not `None`. With the key `None` and a raw name of `shop_open`, an event
    // called `Shop_Open` is accepted, since case does not matter. The name is worked out for each
    // event, so a change of the tree variable takes effect during the wait.
    bool Accepts(const std::string& name) override {
        const std::string expected = _rawEventName.Value().empty() && _eventKey != MetaTutorialEventsKeys::None
                                         ? std::string(EnumName(_eventKey))
                                         : _rawEventName.Value();
        return Text::EqualsIgnoreCase(name, expected);
    }

    MetaTutorialEventsKeys _eventKey = MetaTutorialEventsKeys::None;
    TreeVariable<std::string> _rawEventName;
};

#define QEL_PLAIN_EVENT_WAIT(TaskName, SignalName) \
    class TaskName final : public EventWait<TaskName> { \
        Signal<>& Event() override { \
            return locator->EventsAggregator.SignalName; \
        } \
    }

// These signals carry no data, so there is nothing to filter, and the first one raised after the
// start ends the wait. They report that something happens, not that it is so: a screen that is
// already open when the task starts does not count.
QEL_PLAIN_EVENT_WAIT(MetaTutorWaitForGoToBattle, OnGoToBattle);
QEL_PLAIN_EVENT_WAIT(MetaTutorWaitForHangarState, OnHangarScreenOpen);
QEL_PLAIN_EVENT_WAIT(MetaTutorWaitForMainScreenOpen, OnMainScreenOpen);
QEL_PLAIN_EVENT_WAIT(MetaTutorWaitForRewardsScreenShowed, OnRewardsScreensShowed);
QEL_PLAIN_EVENT_WAIT(MetaTutorWaitForUpgradeScreen, OnUpgradeWindowOpen);

#undef QEL_PLAIN_EVENT_WAIT

class MetaTutorWaitForLootBoxOpen final : public EventWait<MetaTutorWaitForLootBoxOpen, const std::string&> {
public:
    void Describe(Fields& fields) override { fields("id", _id); }

private:
    Signal<const std::string&>& Event() override { return locator->EventsAggregator.OnLootBoxOpened; }
    // With no id given, whichever loot box is opened first will do. Otherwise the id is compared
    // with the slot id that the event carries, without regard to case.
    bool Accepts(const std::string& slotId) override {
        return _id.Value().empty() || Text::EqualsIgnoreCase(slotId, _id.Value());
    }

    TreeVariable<std::string> _id;
};

/// The factions of the account whose progression is unlocked, within a range.
struct UnlockedFactionsRange {
    TreeVariable<int> minFactionsUnlocked;
    TreeVariable<int> maxFactionsUnlocked;
    // Applies to both ends at once; there is no way to include one bound and not the other. Trees
    // that leave the field out get the open range.
    bool inclusive = false;

    void Describe(Fields& fields) {
        fields("minFactionsUnlocked", minFactionsUnlocked);
        fields("maxFactionsUnlocked", maxFactionsUnlocked);
        fields("inclusive", inclusive);
    }

    bool Holds(MetaTutorialActionsServiceLocator& locator) const {
        const auto& factions = Player(locator).AccountProgression.Factions();
        const auto unlocked = static_cast<int>(
            std::ranges::count_if(factions, [](const auto& entry) { return entry.second.IsUnlocked(); }));
        const int min = minFactionsUnlocked.Value();
        const int max = maxFactionsUnlocked.Value();
        // With a minimum of 1 and a maximum of 3, the inclusive form holds for 1, 2 and 3 unlocked
        // factions, and the other form for 2 alone. When both bounds are equal, only the inclusive
        // form can hold.
        return inclusive ? min <= unlocked && unlocked <= max : min < unlocked && unlocked < max;
    }
};

class MetaTutorCheckForUnlockedFactions final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { _range.Describe(fields); }

private:
    TaskStatus OnUpdate() override { return SuccessIf(_range.Holds(*locator)); }

    UnlockedFactionsRange _range;
};

// The same range as in `MetaTutorCheckForUnlockedFactions`, tested again in each update. A count
// outside the range gives Running here, where the condition gives its answer at once.
class MetaTutorWaitForUnlockedFactions final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { _range.Describe(fields); }

private:
    TaskStatus OnUpdate() override { return _range.Holds(*locator) ? TaskStatus::Success : TaskStatus::Running; }

    UnlockedFactionsRange _range;
};

// Dialogs: Running until the player closes them. Whenever the task stops, it closes what it opened.

class DialogTask : public BaseMetaTutorialAction {
protected:
    // Only records the close; `OnUpdate` turns it into Success later. A derived task may also call
    // it in its own `OnStart`, after the base start, to finish without showing a dialog.
    void MarkClosed() { _isDialogClosed = true; }
    /// Stops listening when the task ends.
    SubscribeAggregator& Listening() { return _listening; }

    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // Resets the flag from an earlier run, without which a repeated task would finish before
        // the player has seen the new dialog. For the same reason a derived start calls this one
        // before it can call `MarkClosed`.
        _isDialogClosed = false;
    }
    TaskStatus OnUpdate() override { return _isDialogClosed ? TaskStatus::Success : TaskStatus::Running; }
    // The handlers capture the task, so they are dropped at the end of each run. A derived `OnEnd`
    // has to call this; a task that opens no dialog of its own can leave it as it is.
    void OnEnd() override { _listening.Unsubscribe(); }

private:
    bool _isDialogClosed = false;
    SubscribeAggregator _listening;
};

class MetaTutorShowPopUp final : public DialogTask {
public:
    void Describe(Fields& fields) override {
        fields("titleLocalizationKey", _titleLocalizationKey);
        fields("messageLocalizationKey", _messageLocalizationKey);
        fields("buttonLocalizationKey", _buttonLocalizationKey);
    }

private:
    void OnStart() override {
        DialogTask::OnStart();
        _dialog = GuiControllerPopUpDialogCompanion::ShowPopup(locator->GUIManager, _titleLocalizationKey.Value(),
                                                               _messageLocalizationKey.Value(),
                                                               _buttonLocalizationKey.Value());
        // The click does not close the dialog here. It lets the task succeed, and `OnEnd` does the
        // closing, so a click and a task that is stopped early take the same way out.
        Listening().ListenEvent(_dialog->OnActionButtonClicked, [this] { MarkClosed(); });
    }
    void OnEnd() override {
        DialogTask::OnEnd();
        GuiHelper::CloseDialog(_dialog);
    }

    TreeVariable<std::string> _titleLocalizationKey;
    TreeVariable<std::string> _messageLocalizationKey;
    TreeVariable<std::string> _buttonLocalizationKey;
    std::shared_ptr<GuiControllerPopUpDialog> _dialog;
};

/// A title, numbered messages and a button.
class MetaTutorShowBlockPopUp final : public DialogTask {
public:
    void Describe(Fields& fields) override {
        fields("titleLocalizationKey", _titleLocalizationKey);
        fields("messages", _messages);
        fields("buttonLocalizationKey", _buttonLocalizationKey);
    }

private:
    void OnStart() override {
        DialogTask::OnStart();
        _dialog = locator->GUIManager.CreateDialog<GuiControllerBlockPopUp>(
            GuiMap::BlockPopUp, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
        _dialog->SetupWithLocalizationKey(_titleLocalizationKey.Value(), _buttonLocalizationKey.Value());
        Listening().ListenEvent(_dialog->OnActionButtonClicked, [this] { MarkClosed(); });
        // Messages are added one by one in the order of the tree's list, after the title and the
        // button are set up. The list may be empty, in which case the loop adds none.
        for (const TreeVariable<std::string>& message : _messages) {
            _dialog->AddMessage(message.Value());
        }
    }
    void OnEnd() override {
        DialogTask::OnEnd();
        GuiHelper::CloseDialog(_dialog);
    }

    TreeVariable<std::string> _titleLocalizationKey;
    std::vector<TreeVariable<std::string>> _messages;
    TreeVariable<std::string> _buttonLocalizationKey;
    std::shared_ptr<GuiControllerBlockPopUp> _dialog;
};

/// The nickname controller closes its own dialog, on a cancel as on a rename.
class MetaTutorShowChangeNickNameDialog final : public DialogTask {
    void OnStart() override {
        DialogTask::OnStart();
        // Without the controller no close event could ever arrive, and the task would run forever.
        // It throws at the start instead, which shows at once that the tree was run in the wrong
        // place.
        if (locator->ChangeNicknameController == nullptr) {
            throw InvalidOperationException("The nickname can only be changed in the lobby");
        }
        // Subscribed before the dialog is opened, so a close that is raised within
        // `ChangeNickName` is not missed.
        Listening().ListenEvent(locator->ChangeNicknameController->OnClose, [this] { MarkClosed(); });
        locator->ChangeNicknameController->ChangeNickName();
    }
};

/// Only a mobile player who is not signed in is asked; anyone else passes at once.
class MetaTutorShowPlatformGamesConnectPopUp final : public DialogTask {
    void OnStart() override {
        DialogTask::OnStart();
        // The order matters: the null test stands before the call through the same pointer. A
        // platform without a social network manager is treated like a player who has nothing to
        // connect.
        if (!PlatformHelper::IsMobilePlatform() || locator->SocialNetworkManager == nullptr ||
            locator->SocialNetworkManager->IsAuthenticated()) {
            // Sets the flag after the base start has cleared it, so the first `OnUpdate` returns
            // Success and no dialog is created on this path.
            MarkClosed();
            return;
        }
        _dialog = locator->GUIManager.CreateDialog<GuiControllerConnectPlatformGamesPopUp>(
            GuiMap::ConnectPlatformGamesPopUp, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
        Listening().ListenEvent(_dialog->OnPopUpClose, [this] { MarkClosed(); });
    }
    void OnEnd() override {
        // Stops listening before the dialog is closed. In the other order, the close made here
        // could raise `OnPopUpClose` and call back into a task that is already ending.
        DialogTask::OnEnd();
        GuiHelper::CloseDialog(_dialog);
    }

    std::shared_ptr<GuiControllerConnectPlatformGamesPopUp> _dialog;
};

/// Shows the tutorial's weapon as received, after whatever reward screens are queued already. It grants nothing:
/// the weapon is the player's by then.
class MetaTutorShowRewards final : public BaseMetaTutorialAction {
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // This check also covers `OnUpdate`, which uses the queue without a test of its own.
        if (locator->RewardScreensQueue == nullptr) {
            throw InvalidOperationException("Rewards can only be shown in the lobby");
        }
        // The wallet is recorded before the reward is queued and goes along with it, so the queue
        // gets the balances as they were at this moment.
        const WalletCache initialWallet = WalletCache::Create(locator->PlayerManager);
        const Maybe<Engine::BlueprintId>& weapon =
            PlayerManagerExtensions::Config(locator->PlayerManager).Tutorial.MetaTutorialWeapon;
        Model::RewardsGroup group;
        // One group with one entry, the unlock of the weapon that the config names. If the config
        // names none, a default blueprint id is shown in its place, and the start does not fail.
        group.Entries.push_back({1, 0, Model::RewardThingWeaponUnlock(weapon.GetOrElse(Engine::BlueprintId()))});
        locator->RewardScreensQueue->ShowRewards(Model::RewardsContainer{"core_tutorial_reward", {group}},
                                                 initialWallet);
    }
    TaskStatus OnUpdate() override {
        // Asks about the whole queue, not about this reward alone. Screens queued earlier, and
        // others added while this one is shown, also keep the task running.
        return locator->RewardScreensQueue->HasScreensInQueue() ? TaskStatus::Running : TaskStatus::Success;
    }
};

/// Frames an element that a view has published in the bus references, until a tree closes the frame by its id.
class ShowSelectionGuiRect final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("rectReferenceId", _rectReferenceId); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        if (locator->References == nullptr) {
            throw InvalidOperationException("Elements can only be selected in the lobby");
        }
        // Looked up by id when the task starts, so the view must have published the element by
        // then. A null here throws with the id in the message, because the frame has nothing to be
        // drawn around.
        RectTransform* rect = locator->References->Get<RectTransform>(_rectReferenceId);
        if (rect == nullptr) {
            throw InvalidOperationException("`" + _rectReferenceId + "` is no element of a screen");
        }
        // The frame goes on the tutorial layer and leaves the other dialogs open; closing them
        // could take away the very screen that holds the element. The task keeps no pointer to the
        // frame, so its own end does not close it. `CloseDialogByReference` can do that with the
        // dialog's id.
        ShowDialogOptions options(UILayers::Tutorial, false, false);
        options.Mode = ShowDialogMode::Cascade;
        options.CloseAllOtherDialogs = false;
        locator->GUIManager
            .CreateDialog<GuiControllerElementSelectionScreen>(GuiMap::SelectionElementScreen, options,
                                                               ResourcesContextsMap::CommonUi)
            ->Select(*rect);
    }

    std::string _rectReferenceId;
};

class CloseDialogByReference final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("dialogReferenceId", _dialogReferenceId); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // Nothing to close is not an error, unlike in `ShowSelectionGuiRect`. A tree can therefore
        // run this as a cleanup step whether or not the dialog was opened, or is still there.
        if (locator->References == nullptr || !locator->References->Has(_dialogReferenceId)) {
            return;
        }
        if (auto* dialog = locator->References->Get<IGuiViewController>(_dialogReferenceId)) {
            dialog->Close();
        }
    }

    std::string _dialogReferenceId;
};

class MetaTutorSetManualTargetLock final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("isEnabled", _isEnabled); }

private:
    // Sets the option and succeeds in the same update, so the setting is written once per run. It
    // stays as set when the task ends; nothing here restores the player's former choice.
    TaskStatus OnUpdate() override {
        locator->ManagerPlayerSettings.SetManualTargetLock(_isEnabled.Value());
        return TaskStatus::Success;
    }

    TreeVariable<bool> _isEnabled;
};

// Progress and settings.

class MetaTutorCompleteStep final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("stepName", _stepName); }

private:
    // Writes to the record that `MetaTutorShouldExecuteStep` reads under the same flag. It
    // succeeds in the same update and does not wait for an answer from the server.
    TaskStatus OnUpdate() override {
        if (IsFeatureTutorial) {
            controller->MarkFeatureTutorialStepCompleted(_stepName.Value());
        } else {
            controller->MarkStepCompleted(_stepName.Value());
        }
        return TaskStatus::Success;
    }

    TreeVariable<std::string> _stepName;
};

class MetaTutorCompleteTutor final : public BaseMetaTutorialAction {
    TaskStatus OnUpdate() override {
        controller->CompleteTutorial();
        return TaskStatus::Success;
    }
};

// Sets the controller's flag and nothing else: no step name is involved and no step is recorded as
// completed. That is the work of `MetaTutorCompleteStep`, so a tree that needs both uses both.
class MetaTutorMarkCurrentStepFinished final : public BaseMetaTutorialAction {
    TaskStatus OnUpdate() override {
        controller->SetIsCurrentStepCompleted(true);
        return TaskStatus::Success;
    }
};

class MetaTutorUnlockContent final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("content", _content); }

private:
    TaskStatus OnUpdate() override {
        locator->LockedContentManager.Unlock(_content);
        return TaskStatus::Success;
    }

    LockableContent _content = LockableContent::Quests;
};

class MetaTutorCompleteQuest final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("questId", _questId); }

private:
    // The claim is sent once, at the start, and the returned task is kept so that `OnUpdate` can
    // poll it without blocking. Sending it from `OnUpdate` would issue a new command on every
    // update.
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        Model::ClaimQuestRewardCommand command;
        command.QuestId = _questId.Value();
        _command = locator->PlayerManager.ExecuteCommand(std::move(command));
    }
    // Waits until the command has completed, so the tree's next task does not start while the
    // claim is still on its way. The command's result is not looked at here.
    TaskStatus OnUpdate() override { return _command.IsCompleted() ? TaskStatus::Success : TaskStatus::Running; }

    TreeVariable<std::string> _questId;
    Task<SharedPlayer> _command;
};

class MetaTutorShowNarrator final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("info", _info); }

private:
    // Adds the narrator and leaves it with the narrator controller, which is reached through the
    // locator. The end of this task does not remove it; `MetaTutorHideNarrator` does, by
    // placement.
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        locator->Narrator.AddNarrator(_info);
    }

    ActiveNarratorInfo _info;
};

class MetaTutorHideNarrator final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("placements", _placements); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // Removes by placement, not by the info with which the narrator was added. Each listed
        // placement is handled in turn, and an empty list removes nothing.
        for (const TreeVariable<std::string>& placement : _placements) {
            locator->Narrator.RemoveNarrator(placement.Value());
        }
    }

    std::vector<TreeVariable<std::string>> _placements;
};

class MetaTutorSetRequiredFactionForBattle final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("factionType", _factionType); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        // Where the container has no `GoToBattleRequirements`, the task does nothing and raises no
        // error, so a tree that also runs there is not interrupted. The reset task follows the
        // same rule.
        if (locator->GoToBattleRequirements != nullptr) {
            locator->GoToBattleRequirements->RequiredFaction.Set(ToFaction(_factionType.Value()));
        }
    }

    SharedFactionType _factionType;
};

class MetaTutorResetRequiredFactionForBattle final : public BaseMetaTutorialAction {
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        if (locator->GoToBattleRequirements != nullptr) {
            // The empty value lifts the requirement. It is cleared whichever faction was required,
            // so the reset needs no parameter.
            locator->GoToBattleRequirements->RequiredFaction.Set({});
        }
    }
};

/// The faction unlocked last is the one of the lowest level.
class MetaTutorSetLastUnlockedFaction final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override { fields("variable", _variable); }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        const Model::FactionProgression* last = nullptr;
        for (const auto& [faction, progression] : Player(*locator).AccountProgression.Factions()) {
            // Locked factions are left out before levels are compared, or a locked one could win
            // with its low level. With factions at level 7 and level 2 unlocked and a third
            // locked, the one at level 2 is chosen. The comparison is strict, so on equal levels
            // the first in the account's order stays.
            if (progression.IsUnlocked() && (last == nullptr || progression.Level() < last->Level())) {
                last = &progression;
            }
        }
        // The variable has no value that would mean "no faction", so the task throws here and does
        // not leave the tree with a stale one.
        if (last == nullptr) {
            throw InvalidOperationException("The player has no unlocked faction");
        }
        // Writes the result into the tree variable. Tasks that take their faction from the same
        // variable, such as `MetaTutorHighlightFaction`, then work with it, so this one has to run
        // before them.
        _variable.SetValue(FactionUtils::ToFactionType(last->Faction()));
    }

    SharedFactionType _variable;
};

class MetaTutorSelectItemsInArmory final : public BaseMetaTutorialAction {
public:
    void Describe(Fields& fields) override {
        fields("tab", _tab);
        fields("itemId", _itemId);
    }

private:
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        if (locator->ArmorySelectionService != nullptr) {
            // Despite its name, `_tab` is a faction and is stored as the predefined faction. Both
            // values are replaced together, so an item id from an earlier selection does not
            // remain next to a new faction. `MetaTutorResetArmoryItems` empties both again.
            locator->ArmorySelectionService->PredefinedFaction = ToFaction(_tab);
            locator->ArmorySelectionService->PredefinedItemId = _itemId.Value();
        }
    }

    FactionType _tab = FactionType::Vezavid;
    TreeVariable<std::string> _itemId;
};

class MetaTutorResetArmoryItems final : public BaseMetaTutorialAction {
    void OnStart() override {
        BaseMetaTutorialAction::OnStart();
        if (locator->ArmorySelectionService != nullptr) {
            locator->ArmorySelectionService->PredefinedFaction = {};
            locator->ArmorySelectionService->PredefinedItemId = {};
        }
    }
};

} // namespace

// One line a task, under the class name by which the trees name it.
void AddMetaTutorialTasks(ContentTypes& types) {
    // Highlights and their resets:
    types.Add<MetaTutorHighlight>("MetaTutorHighlight");
    types.Add<MetaTutorResetHighlight>("MetaTutorResetHighlight");
    // For the tasks made from a row, the text is the sole link between a tree and the type. The
    // C++ types can be renamed freely, but a changed text would leave existing trees naming a task
    // that is no longer registered. A set and its reset must name the same row, or the reset would
    // clear a different property.
    types.Add<SetHighlightTask<NavigateRow>>("MetaTutorNavigateTo");
    types.Add<ResetHighlightTask<NavigateRow>>("MetaTutorResetNavigationHighlight");
    types.Add<SetHighlightTask<QuestsNavigateRow>>("MetaTutorQuestsNavigateTo");
    types.Add<ResetHighlightTask<QuestsNavigateRow>>("MetaTutorResetQuestsNavigationHighlight");
    types.Add<SetHighlightTask<ArmoryBuyRow>>("MetaTutorHighlightArmoryBuyFor");
    types.Add<ResetHighlightTask<ArmoryBuyRow>>("MetaTutorResetArmoryBuyHighlight");
    types.Add<SetHighlightTask<ArmoryTabRow>>("MetaTutorHighlightArmoryTab");
    types.Add<ResetHighlightTask<ArmoryTabRow>>("MetaTutorResetArmoryTabHighlight");
    types.Add<SetHighlightTask<ClaimQuestRow>>("MetaTutorHighlightClaimQuest");
    types.Add<ResetHighlightTask<ClaimQuestRow>>("MetaTutorResetClaimQuestHighlight");
    types.Add<SetHighlightTask<CompletedQuestRow>>("MetaTutorHighlightCompletedQuest");
    types.Add<ResetHighlightTask<CompletedQuestRow>>("MetaTutorResetCompletedQuestHighlight");
    types.Add<SetHighlightTask<NewQuestRow>>("MetaTutorHighlightNewQuest");
    types.Add<ResetHighlightTask<NewQuestRow>>("MetaTutorResetNewQuestHighlight");
    types.Add<SetHighlightTask<EmptySlotRow>>("MetaTutorHighlightEmptySlot");
    types.Add<ResetHighlightTask<EmptySlotRow>>("MetaTutorResetEmptySlotHighlight");
    types.Add<SetHighlightTask<SlotRow>>("MetaTutorHighlightSlot");
    types.Add<ResetHighlightTask<SlotRow>>("MetaTutorResetSlotHighlight");
    types.Add<SetHighlightTask<EquipButtonRow>>("MetaTutorHighlightEquipButtonFor");
    types.Add<ResetHighlightTask<EquipButtonRow>>("MetaTutorResetEquipButtonHighlight");
    types.Add<SetHighlightTask<UpgradeButtonRow>>("MetaTutorHighlightUpgradeButton");
    types.Add<ResetHighlightTask<UpgradeButtonRow>>("MetaTutorResetUpgradeButtonHighlight");
    types.Add<SetHighlightTask<UpgradeLevelRow>>("MetaTutorHighlightUpgradeLevel");
    types.Add<ResetHighlightTask<UpgradeLevelRow>>("MetaTutorResetUpgradeLevelHighlight");
    types.Add<SetHighlightTask<PerksRow>>("MetaTutorHighlightPerksForItem");
    types.Add<ResetHighlightTask<PerksRow>>("MetaTutorResetPerksHighlight");
    types.Add<SetHighlightTask<WeaponSlotRow>>("MetaTutorHighlightWeaponSlot");
    types.Add<ResetHighlightTask<WeaponSlotRow>>("MetaTutorResetWeaponSlotHighlight");
    // This pair uses `WeaponSlotForIdRow` and the pair above uses `WeaponSlotRow`. The names are
    // easily confused, and mixing the rows would still compile.
    types.Add<SetHighlightTask<WeaponSlotForIdRow>>("MetaTutorHighlightWeaponSlotForId");
    types.Add<ResetHighlightTask<WeaponSlotForIdRow>>("MetaTutorResetWeaponSlotForIdHighlight");
    types.Add<SetHighlightTask<WeaponWeightRow>>("MetaTutorHighlightWeaponWeight");
    types.Add<ResetHighlightTask<WeaponWeightRow>>("MetaTutorResetWeaponWeightHighlight");
    types.Add<MetaTutorHighlightFaction>("MetaTutorHighlightFaction");
    types.Add<MetaTutorResetFactionHighlight>("MetaTutorResetFactionHighlight");
    types.Add<MetaTutorHighlightGoToBattleButton>("MetaTutorHighlightGoToBattleButton");
    types.Add<MetaTutorResetGoToBattleButtonHighlight>("MetaTutorResetGoToBattleButtonHighlight");
    types.Add<SetHighlightTask<SquadsRow>>("MetaTutorHighlightSquads");
    types.Add<ResetHighlightTask<SquadsRow>>("MetaTutorResetSquadsHighlight");
    // Conditions and waits:
    types.Add<MetaTutorCheckQuestStatus>("MetaTutorCheckQuestStatus");
    types.Add<MetaTutorHasQuest>("MetaTutorHasQuest");
    types.Add<MetaTutorIsCompleted>("MetaTutorIsCompleted");
    types.Add<MetaTutorIsEnoughBattles>("MetaTutorIsEnoughBattles");
    types.Add<MetaTutorIsEnoughCurrency>("MetaTutorIsEnoughCurrency");
    types.Add<MetaTutorIsInBattle>("MetaTutorIsInBattle");
    types.Add<MetaTutorShouldExecuteStep>("MetaTutorShouldExecuteStep");
    types.Add<MetaTutorWaitForBattlesCount>("MetaTutorWaitForBattlesCount");
    types.Add<MetaTutorWaitForQuestStatus>("MetaTutorWaitForQuestStatus");
    types.Add<MetaTutorWaitForItemPurchasing>("MetaTutorWaitForItemPurchasing");
    types.Add<MetaTutorWaitForItemUpgrade>("MetaTutorWaitForItemUpgrade");
    types.Add<MetaTutorWaitForCharacterEquip>("MetaTutorWaitForCharacterEquip");
    types.Add<MetaTutorWaitForWeaponEquip>("MetaTutorWaitForWeaponEquip");
    types.Add<MetaTutorWaitForEvent>("MetaTutorWaitForEvent");
    types.Add<MetaTutorWaitForGoToBattle>("MetaTutorWaitForGoToBattle");
    types.Add<MetaTutorWaitForHangarState>("MetaTutorWaitForHangarState");
    types.Add<MetaTutorWaitForMainScreenOpen>("MetaTutorWaitForMainScreenOpen");
    types.Add<MetaTutorWaitForRewardsScreenShowed>("MetaTutorWaitForRewardsScreenShowed");
    types.Add<MetaTutorWaitForUpgradeScreen>("MetaTutorWaitForUpgradeScreen");
    types.Add<MetaTutorWaitForLootBoxOpen>("MetaTutorWaitForLootBoxOpen");
    types.Add<MetaTutorCheckForUnlockedFactions>("MetaTutorCheckForUnlockedFactions");
    types.Add<MetaTutorWaitForUnlockedFactions>("MetaTutorWaitForUnlockedFactions");
    // Dialogs, progress and settings:
    types.Add<MetaTutorShowPopUp>("MetaTutorShowPopUp");
    types.Add<MetaTutorShowBlockPopUp>("MetaTutorShowBlockPopUp");
    types.Add<MetaTutorShowChangeNickNameDialog>("MetaTutorShowChangeNickNameDialog");
    types.Add<MetaTutorShowPlatformGamesConnectPopUp>("MetaTutorShowPlatformGamesConnectPopUp");
    types.Add<MetaTutorShowRewards>("MetaTutorShowRewards");
    types.Add<MetaTutorShowNarrator>("MetaTutorShowNarrator");
    types.Add<MetaTutorHideNarrator>("MetaTutorHideNarrator");
    types.Add<MetaTutorCompleteStep>("MetaTutorCompleteStep");
    types.Add<MetaTutorCompleteTutor>("MetaTutorCompleteTutor");
    types.Add<MetaTutorMarkCurrentStepFinished>("MetaTutorMarkCurrentStepFinished");
    types.Add<MetaTutorUnlockContent>("MetaTutorUnlockContent");
    types.Add<MetaTutorCompleteQuest>("MetaTutorCompleteQuest");
    types.Add<MetaTutorSetRequiredFactionForBattle>("MetaTutorSetRequiredFactionForBattle");
    types.Add<MetaTutorResetRequiredFactionForBattle>("MetaTutorResetRequiredFactionForBattle");
    types.Add<MetaTutorSetLastUnlockedFaction>("MetaTutorSetLastUnlockedFaction");
    types.Add<MetaTutorSelectItemsInArmory>("MetaTutorSelectItemsInArmory");
    types.Add<MetaTutorResetArmoryItems>("MetaTutorResetArmoryItems");
    types.Add<MetaTutorSetManualTargetLock>("MetaTutorSetManualTargetLock");
    // These last two are registered without the `MetaTutor` prefix that the other names have, and
    // trees must use them in exactly this form.
    types.Add<ShowSelectionGuiRect>("ShowSelectionGuiRect");
    types.Add<CloseDialogByReference>("CloseDialogByReference");
}

} // namespace Qel::Lumo::Client
