/*
 * Counts what waits for the player and shows it on badges. A view learns an id from its tracker
 * and asks its resolver, through the service, for that id's count whenever the id changes or the
 * service announces a change. Tree resolvers find the node with the id and add up the trackers of
 * its subtree; those read quests or calendars, or ask another resolver. Some resolvers answer
 * certain ids straight from the player's state, and a locked feature gives zero. Resolvers and
 * nodes keep their services as plain pointers, so Inject has to run before the first count.
 */
#include "client/lobby/guidance/attention_markers.h"

#include "client/core/locked_content.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/view_model.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/shops/loot_box_shop.h"
#include "meta_model/liveops/quests/quest_group.h"
#include "platform/assets/content_types.h"
#include "platform/services/di_container.h"
#include "platform/ui/label.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

using Model::QuestState;
using Model::QuestType;

// A claimable reward is enough by itself. Without one, the helper's notification counts only if
// the calendar has no event or its event is running.
bool HasCalendarNotification(const IPlayerManagerHighLevel& playerManager, const CalendarNotificationsHelper& helper,
                             const Model::PlayerWeeklyCalendar& calendar) {
    if (SubscriptionCalendarExtensions::CanClaimCalendarReward(playerManager, calendar)) {
        return true;
    }
    const Maybe<std::string>& event = calendar.Description().Event;
    return (!event || PlayerManagerExtensions::EventIsActive(playerManager, *event)) &&
           helper.HasNotification(calendar);
}

// A finished quest that requires a subscription counts only while the player has an active one.
bool CanClaimQuest(const IPlayerManagerHighLevel& playerManager, const Model::PlayerQuest& quest) {
    return quest.State() == QuestState::CanCollect &&
           (!quest.Description().SubscriptionRequired || PlayerManagerExtensions::HasActiveSubscription(playerManager));
}

// Each node must name a tracker, which is why a mere grouping node uses the empty one. Leaving out
// `nodes` makes a leaf.
void AttentionMarkerNode::Describe(Fields& fields) {
    fields.Required("id", id);
    fields.Required("actionTracker", actionTracker);
    fields("nodes", nodes);
}

// Searches depth first, a parent before its children, and stops at the first match, so a later
// node with the same id is not reached. The result points into the tree and lives only as long as
// the tree does.
const AttentionMarkerNode* AttentionMarkerTreeViewConfig::TryGetRootNode(const std::string& nodeId,
                                                                         const AttentionMarkerNode& inNode) {
    if (inNode.id == nodeId) {
        return &inNode;
    }
    for (const AttentionMarkerNode& child : inNode.nodes) {
        if (const AttentionMarkerNode* found = TryGetRootNode(nodeId, child)) {
            return found;
        }
    }
    return nullptr;
}

// Appends without clearing, the node's own tracker before those of its children. A root with
// children A and B, where A has a child C, gives root, A, C, B. The nodes keep ownership of the
// trackers.
void AttentionMarkerTreeViewConfig::GetSubNodeDependency(const AttentionMarkerNode& inNode,
                                                         std::vector<IAttentionMarkerTracker*>& out) {
    out.push_back(inNode.actionTracker.Get());
    for (const AttentionMarkerNode& child : inNode.nodes) {
        GetSubNodeDependency(child, out);
    }
}

bool AttentionMarkerTreeViewConfig::TryFillTrackers(const std::string& id,
                                                    std::vector<IAttentionMarkerTracker*>& trackers) const {
    const AttentionMarkerNode* found = TryGetRootNode(id, node);
    if (found == nullptr) {
        return false;
    }
    // Cleared only after a hit: an unknown id leaves the caller's list as it was.
    trackers.clear();
    GetSubNodeDependency(*found, trackers);
    return true;
}

void AttentionMarkerTreeViewConfig::Inject(DiContainer& container) {
    InjectSubtree(node, container);
}

void AttentionMarkerTreeViewConfig::InjectSubtree(const AttentionMarkerNode& inNode, DiContainer& container) {
    std::vector<IAttentionMarkerTracker*> all;
    GetSubNodeDependency(inNode, all);
    for (IAttentionMarkerTracker* tracker : all) {
        // The cast is unchecked and relies on every tracker in a tree deriving from
        // BaseAttentionMarkerLogicNode, as the node types below do. A tracker of another base must
        // not be put in a tree.
        static_cast<BaseAttentionMarkerLogicNode*>(tracker)->Inject(container);
    }
}

void BaseAttentionMarkerResolver::Describe(Fields& fields) {
    fields.Required("name", name);
}

// The result tells an unknown id (false) from a known one with nothing waiting (true and 0). The
// value is the whole subtree's sum: trackers that give 1, 0 and 2 make 3.
bool BaseAttentionMarkerResolver::TryGetByTreeView(const AttentionMarkerTreeViewConfig& tree, const std::string& id,
                                                   int& value) {
    // A list of its own for each call: a node may ask another resolver, or this one, while the sum is taken.
    std::vector<IAttentionMarkerTracker*> trackers;
    value = 0;
    if (!tree.TryFillTrackers(id, trackers)) {
        return false;
    }
    for (const IAttentionMarkerTracker* tracker : trackers) {
        value += tracker->GetAttentionsCount();
    }
    return true;
}

namespace {

/// A resolver over a tree, optionally shut while a feature is locked.
class TreeResolver : public BaseAttentionMarkerResolver {
public:
    void Describe(Fields& fields) override {
        BaseAttentionMarkerResolver::Describe(fields);
        fields.Required("resolverTree", _resolverTree);
    }

    // The accessors below dereference these pointers without a check, so a resolver must not be
    // asked before this has run. The tree's trackers get their services in the same call.
    void Inject(DiContainer& container) override {
        _playerManager = &container.Resolve<IPlayerManagerHighLevel>();
        _lockedContent = &container.Resolve<ITutorialLockedContentManager>();
        _resolverTree.Inject(container);
    }

protected:
    // Here an unknown id and a known one with nothing waiting both come out as 0.
    int TreeValue(const std::string& id) const {
        int value = 0;
        return TryGetByTreeView(_resolverTree, id, value) ? value : 0;
    }
    bool IsLocked(LockableContent content) const { return _lockedContent->IsLocked(content); }
    const IPlayerManagerHighLevel& PlayerManager() const { return *_playerManager; }

private:
    AttentionMarkerTreeViewConfig _resolverTree;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    ITutorialLockedContentManager* _lockedContent = nullptr;
};

// Has no lock check of its own. A node that asks another resolver still gets the zero which that
// resolver gives while its feature is locked.
class LobbyMenuTabsAttentionMarkerResolver final : public TreeResolver {
public:
    int Get(const std::string& id) const override { return TreeValue(id); }
};

class QuestsAttentionMarkerResolver final : public TreeResolver {
public:
    // The id may be a quest's or a tree node's. Quests are tried first, so a quest hides a node
    // with the same id; the lock comes before both.
    int Get(const std::string& id) const override {
        if (IsLocked(LockableContent::Quests)) {
            return 0;
        }
        const Maybe<Model::PlayerQuest> quest = PlayerManager().PlayerState().QuestsManager.Quests().TryGetWithId(id);
        if (quest) {
            // A quest that is found settles the answer, even with 0; the tree is not asked as
            // well.
            return CanClaimQuest(PlayerManager(), *quest) ? 1 : 0;
        }
        return TreeValue(id);
    }
};

class ShopAttentionMarkerResolver final : public TreeResolver {
public:
    int Get(const std::string& id) const override { return IsLocked(LockableContent::Shop) ? 0 : TreeValue(id); }
};

class WeeklyCalendarAttentionMarkerResolver final : public TreeResolver {
public:
    void Inject(DiContainer& container) override {
        // Without the base call the tree and the player manager would stay without their services.
        TreeResolver::Inject(container);
        _calendars = std::make_shared<CalendarNotificationsHelper>(container.Resolve<IPlayerManagerHighLevel>(),
                                                                   container.Resolve<VisitedCalendarsStorage>());
    }

    int Get(const std::string& id) const override {
        if (IsLocked(LockableContent::WeeklyCalendar)) {
            return 0;
        }
        // A calendar's id gives 1 or 0 for that calendar alone; any other id is looked up in the
        // tree.
        for (const Model::PlayerWeeklyCalendar& calendar : PlayerManager().PlayerState().WeeklyCalendars) {
            if (calendar.Id() == id) {
                return HasCalendarNotification(PlayerManager(), *_calendars, calendar) ? 1 : 0;
            }
        }
        return TreeValue(id);
    }

private:
    std::shared_ptr<CalendarNotificationsHelper> _calendars;
};

/// The loot boxes that can still be had today for nothing or for an ad: one slot's, or every slot's for any other id.
class ChestsAttentionMarkerResolver final : public BaseAttentionMarkerResolver {
public:
    void Inject(DiContainer& container) override {
        _dateTimeProvider = &container.Resolve<IDateTimeProvider>();
        _playerManager = &container.Resolve<IPlayerManagerHighLevel>();
        _lockedContent = &container.Resolve<ITutorialLockedContentManager>();
    }

    int Get(const std::string& id) const override {
        // Until this content is unlocked the count is 0 for every id, a single slot's included.
        if (_lockedContent->IsLocked(LockableContent::MetaTutorialFinished)) {
            return 0;
        }
        const Model::PlayerLootBoxShop& shop = _playerManager->PlayerState().LootBoxShop;
        if (const Model::PlayerLootBoxShopSlot* slot = shop.Slots().Find(id)) {
            return AvailableCount(*slot);
        }
        // An id that no slot has is not an error here: it asks for the whole shop.
        return GetAllAvailableCount(shop);
    }

private:
    int AvailableCount(const Model::PlayerLootBoxShopSlot& slot) const {
        const Maybe<Model::DailyLimitState> limit = slot.DailyLimit(_dateTimeProvider->Now());
        // A slot without a daily limit adds nothing, so it does not count as unlimited.
        return limit ? limit->TotalAvailableCount() : 0;
    }

    // Sums boxes and not slots: slots with 2 boxes, no limit and 1 box give 3.
    int GetAllAvailableCount(const Model::PlayerLootBoxShop& shop) const {
        int count = 0;
        for (const auto& [slotId, slot] : shop.Slots()) {
            count += AvailableCount(slot);
        }
        return count;
    }

    IDateTimeProvider* _dateTimeProvider = nullptr;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    ITutorialLockedContentManager* _lockedContent = nullptr;
};

// For a node that only groups others: its badge then shows just the sum of its children.
class EmptyAttentionMarkerLogicNode final : public BaseAttentionMarkerLogicNode {
public:
    int GetAttentionsCount() const override { return 0; }
};

/// Asks a resolver of the collection, found by name, with no check of its registration.
class CallResolverAttentionMarkerLogicNode final : public BaseAttentionMarkerLogicNode {
public:
    void Describe(Fields& fields) override {
        fields.Required("resolver", _resolverName);
        fields("id", _id);
    }
    // Only the service is fetched here. The resolver is looked up by name at each count, so the
    // order in which the collection registers its resolvers does not matter.
    void Inject(DiContainer& container) override { _service = &container.Resolve<IAttentionMarkerService>(); }
    // An unknown name gives 0, where a view with an unknown name throws. The asked resolver may
    // run a tree with such nodes too, so the names and ids must not lead back to this node, or the
    // count would never end.
    int GetAttentionsCount() const override {
        const IAttentionMarkerResolver* resolver = _service->FindResolver(_resolverName);
        return resolver != nullptr ? resolver->Get(_id) : 0;
    }

private:
    std::string _resolverName;
    std::string _id;
    IAttentionMarkerService* _service = nullptr;
};

// Shares the player manager among the nodes that read the player's state. A subclass that
// overrides Inject has to call this one.
class PlayerNode : public BaseAttentionMarkerLogicNode {
public:
    void Inject(DiContainer& container) override { _playerManager = &container.Resolve<IPlayerManagerHighLevel>(); }

protected:
    const IPlayerManagerHighLevel& PlayerManager() const { return *_playerManager; }
    // Gives 1 or 0 so that callers can add it up. The quest must be in the asked state and also
    // pass CanClaimQuest, which asks for CanCollect and, where needed, a subscription.
    int CountClaimable(const Model::PlayerQuest& quest, QuestState state) const {
        return quest.State() == state && CanClaimQuest(PlayerManager(), quest) ? 1 : 0;
    }

private:
    IPlayerManagerHighLevel* _playerManager = nullptr;
};

// Goes through all the player's quests, whatever their group, and filters them by faction. The
// flags start as false, so a template names the factions it wants.
class QuestAttentionMarkerLogicNode final : public PlayerNode {
public:
    void Describe(Fields& fields) override {
        fields("includeVezavid", _includeVezavid);
        fields("includeHermit", _includeHermit);
        fields("includeEmpyreal", _includeEmpyreal);
        fields("includeWithoutFaction", _includeWithoutFaction);
        fields("questState", _questState);
    }

    int GetAttentionsCount() const override {
        int count = 0;
        for (const Model::PlayerQuest& quest : PlayerManager().PlayerState().QuestsManager.Quests().All()) {
            if (Included(quest.Description().Faction)) {
                count += CountClaimable(quest, _questState);
            }
        }
        return count;
    }

private:
    // With only the Hermit flag set, a Hermit quest counts, while a Vezavid quest and one without
    // a faction do not. A faction not named here passes regardless of the flags, so a new one is
    // counted until it gets a flag of its own.
    bool Included(const Maybe<Model::Faction>& faction) const {
        if (!faction) {
            return _includeWithoutFaction;
        }
        if (*faction == Model::Faction::Vezavid) {
            return _includeVezavid;
        }
        if (*faction == Model::Faction::Hermit) {
            return _includeHermit;
        }
        return *faction == Model::Faction::Empyreal ? _includeEmpyreal : true;
    }

    bool _includeVezavid = false;
    bool _includeHermit = false;
    bool _includeEmpyreal = false;
    bool _includeWithoutFaction = false;
    QuestState _questState = QuestState::CanCollect;
};

// Filters by the type of the group and ignores factions. Several groups of the same type are added
// together.
class QuestAttentionMarkerLogicNodeByGroupType final : public PlayerNode {
public:
    void Describe(Fields& fields) override {
        fields.Required("questType", _type);
        fields("questState", _questState);
    }

    int GetAttentionsCount() const override {
        int count = 0;
        for (const Model::PlayerQuestGroup& group : PlayerManager().PlayerState().QuestsManager.Groups()) {
            if (group.QuestType() == _type) {
                for (const Model::PlayerQuest& quest : group.Quests()) {
                    count += CountClaimable(quest, _questState);
                }
            }
        }
        return count;
    }

private:
    QuestType _type = QuestType::Unique;
    QuestState _questState = QuestState::CanCollect;
};

// Counts groups and not quests: each group of the type adds 1 when its activity reward can be
// claimed, however many of its quests are done.
class ActivityRewardAttentionMarkerNode final : public PlayerNode {
public:
    void Describe(Fields& fields) override { fields.Required("questType", _type); }

    int GetAttentionsCount() const override {
        int count = 0;
        for (const Model::PlayerQuestGroup& group : PlayerManager().PlayerState().QuestsManager.Groups()) {
            // The test for a reward has to stand before its use, since a group may have none.
            if (group.QuestType() == _type && group.ActivityReward() &&
                group.ActivityReward()->GetCurrentState().IsClaimAvailable()) {
                ++count;
            }
        }
        return count;
    }

private:
    QuestType _type = QuestType::Daily;
};

// Applies the same test as the calendar resolver does for a single id, so this count equals the
// sum of the single calendars' badges.
class WeeklyAllCalendarsAttentionMarkerLogicNode final : public PlayerNode {
public:
    void Inject(DiContainer& container) override {
        // Sets the player manager that the count reads; the helper below is an addition to it.
        PlayerNode::Inject(container);
        _calendars = std::make_shared<CalendarNotificationsHelper>(container.Resolve<IPlayerManagerHighLevel>(),
                                                                   container.Resolve<VisitedCalendarsStorage>());
    }

    int GetAttentionsCount() const override {
        const auto& calendars = PlayerManager().PlayerState().WeeklyCalendars;
        return static_cast<int>(std::ranges::count_if(calendars, [this](const Model::PlayerWeeklyCalendar& calendar) {
            return HasCalendarNotification(PlayerManager(), *_calendars, calendar);
        }));
    }

private:
    std::shared_ptr<CalendarNotificationsHelper> _calendars;
};

/// The subtree of the id's node, added to what the caller has listed already.
class TreeTrackResolver final : public NewActionTrackerResolver {
public:
    void Describe(Fields& fields) override { fields.Required("node", _node); }
    void Inject(DiContainer& container) override { AttentionMarkerTreeViewConfig::InjectSubtree(_node, container); }

    bool TryResolveId(const std::string& id, std::vector<IAttentionMarkerTracker*>& trackers) const override {
        // Looks in the whole tree, the top node included. On a miss the caller's list is left
        // alone, so the caller can go on to another resolver with it.
        const AttentionMarkerNode* found = AttentionMarkerTreeViewConfig::TryGetRootNode(id, _node);
        if (found == nullptr) {
            return false;
        }
        AttentionMarkerTreeViewConfig::GetSubNodeDependency(*found, trackers);
        return true;
    }

private:
    AttentionMarkerNode _node;
};

/// Knows the ids of the player's weekly calendars, and tracks nothing for them.
class DirectCalendarIdTrackResolver final : public NewActionTrackerResolver {
public:
    void Inject(DiContainer& container) override { _playerManager = &container.Resolve<IPlayerManagerHighLevel>(); }

    bool TryResolveId(const std::string& id, std::vector<IAttentionMarkerTracker*>&) const override {
        return std::ranges::any_of(_playerManager->PlayerState().WeeklyCalendars,
                                   [&id](const Model::PlayerWeeklyCalendar& calendar) { return calendar.Id() == id; });
    }

private:
    IPlayerManagerHighLevel* _playerManager = nullptr;
};

} // namespace

void GuiAttentionMarkerView::Describe(Fields& fields) {
    fields.Required("idTracker", idTracker);
    fields.Required("idResolver", idResolver);
}

void GuiAttentionMarkerView::Inject(DiContainer& container) {
    // May be null where the service is not bound. Init then does nothing, and the badge stays as
    // its template has it.
    _attentionMarkerService = container.TryResolve<IAttentionMarkerService>();
}

void GuiAttentionMarkerView::Init(IProcessAggregator&) {
    // The service is tested first, so without one the flag stays false and Uninit has nothing to
    // undo. The exchange turns a repeated Init into a no-op.
    if (_attentionMarkerService == nullptr || std::exchange(_isInitialized, true)) {
        return;
    }
    _resolver = _attentionMarkerService->FindResolver(idResolver);
    // A wrong name in the template stops here instead of passing for a badge with nothing to show.
    // The pointer kept in `_resolver` is owned by the service's list.
    if (_resolver == nullptr) {
        throw Exception("AttentionMarkerService. " + idResolver + " is not registered");
    }
    // The tracker starts before anyone listens to it, so an id it sets right away raises no
    // recount. The call at the end picks that id up.
    idTracker->Init();
    _subscriptions.ListenEvent(idTracker->TrackId, [this] { Recount(); });
    _subscriptions.ListenEvent(_attentionMarkerService->OnChangeAttentions(), [this] { Recount(); });
    Recount();
}

// Runs for a new id as well as for a change announced by the service. Without an id the count is
// 0, which hides the badge in both views below.
void GuiAttentionMarkerView::Recount() {
    const Maybe<std::string>& id = idTracker->TrackId.Value();
    UpdateView(id ? _attentionMarkerService->GetAttentionsCount(*_resolver, *id) : 0);
}

void GuiAttentionMarkerView::Uninit() {
    // Pairs with Init: a second call, or one without an Init that took effect, does nothing. After
    // it the view can be initialised again.
    if (!std::exchange(_isInitialized, false)) {
        return;
    }
    // Stops listening before the tracker is disposed, so nothing the tracker does at its end can
    // start a recount.
    _subscriptions.Unsubscribe();
    if (idTracker) {
        idTracker->Dispose();
    }
}

void StaticAttentionMarkerView::Describe(Fields& fields) {
    GuiAttentionMarkerView::Describe(fields);
    fields.Required("viewRoot", viewRoot);
}

// Shows only that something waits; the number itself is dropped.
void StaticAttentionMarkerView::UpdateView(int count) {
    viewRoot->SetActive(count > 0);
}

void DigitalAttentionMarkerView::Describe(Fields& fields) {
    GuiAttentionMarkerView::Describe(fields);
    fields.Required("label", label);
    fields.Required("viewRoot", viewRoot);
}

// The text is written for 0 too, but the root is switched off then, so the player sees no zero.
void DigitalAttentionMarkerView::UpdateView(int count) {
    label->SetText(std::to_string(count));
    viewRoot->SetActive(count > 0);
}

void TabsAttentionMarkerIdTracker::Describe(Fields& fields) {
    fields.Required("tab", tab);
}

// Follows the tab's id, so a tab that is given another id moves its badge to that id's count.
void TabsAttentionMarkerIdTracker::Init() {
    _subscription.ListenEvent(
        tab->ViewModel().ID, [this](const GenericEventArg<std::string>& id) { TrackId.Set(id.Value); }, true);
}

void TabsAttentionMarkerIdTracker::Dispose() {
    _subscription.Unsubscribe();
}

void ComponentIdAttentionTracker::Describe(Fields& fields) {
    fields("id", id);
    fields.Required("view", view);
}

// The wanted text may be in the model already or arrive later. Listening covers the later case and
// the loop at the end the earlier one; both go through Offer, which picks out the right entry.
void ComponentIdAttentionTracker::Init() {
    const SharedModels& models = view->Model();
    // Without a model there is nothing to follow, and the id stays unset.
    if (!models) {
        return;
    }
    auto& dictionary = models->ComponentsModels;
    using Entry = GenericPairEventArgs<std::string, std::shared_ptr<ModelComponentBase>>;
    for (auto* event : {&dictionary.OnElementChange, &dictionary.OnAddItem}) {
        _dictionarySubscription.ListenEvent(*event, [this](const Entry& entry) { Offer(entry.Key, entry.Value); });
    }
    // A range arrives as one event with many entries, so each is offered by itself.
    _dictionarySubscription.ListenEvent(dictionary.OnAddRange, [this](const auto& range) {
        for (const auto& [key, component] : range.Value) {
            Offer(key, component);
        }
    });
    for (const std::string& key : dictionary.Keys()) {
        if (const auto component = dictionary.TryGetValue(key)) {
            Offer(key, *component);
        }
    }
}

// Takes a component only if it has the wanted key and is a text. The cast gives null for another
// kind and for an empty pointer, so both are passed over.
void ComponentIdAttentionTracker::Offer(const std::string& key, const std::shared_ptr<ModelComponentBase>& component) {
    auto* text = dynamic_cast<ModelComponentText*>(component.get());
    if (key != id || text == nullptr) {
        return;
    }
    // A new component under the same key replaces the old one, whose text must no longer change
    // the id. This subscription has an aggregator of its own, so dropping it leaves the listeners
    // on the dictionary in place.
    _textSubscription.Unsubscribe();
    // A text without a value clears the id, and the view then counts 0.
    _textSubscription.ListenEvent(
        text->Text, [this](const GenericEventArg<Maybe<std::string>>& changed) { TrackId.Set(changed.Value); }, true);
}

// Both aggregators have to be dropped: one follows the dictionary, the other the text found in it.
void ComponentIdAttentionTracker::Dispose() {
    _dictionarySubscription.Unsubscribe();
    _textSubscription.Unsubscribe();
}

void ComponentIdAttentionTracker::PrintCurrentId() const {
    Logger("Qel.Lumo.Client.NewActions.ComponentIdAttentionTracker")
        .Info("{0}. Id: {1}", Object().Name(), TrackId.Value().GetOrElse(""));
}

// The strings are the names under which content refers to these types. Renaming a class must leave
// its string alone, or existing assets would no longer match, and a new resolver, node or view
// needs a line here before an asset can use it.
void AddAttentionMarkerContent(ContentTypes& types) {
    types.Add<AttentionMarkerCollection>("AttentionMarkerCollection");
    types.Add<LobbyMenuTabsAttentionMarkerResolver>("LobbyMenuTabsAttentionMarkerResolver");
    types.Add<QuestsAttentionMarkerResolver>("QuestsAttentionMarkerResolver");
    types.Add<ShopAttentionMarkerResolver>("ShopAttentionMarkerResolver");
    types.Add<WeeklyCalendarAttentionMarkerResolver>("WeeklyCalendarAttentionMarkerResolver");
    types.Add<ChestsAttentionMarkerResolver>("ChestsAttentionMarkerResolver");
    types.Add<TreeTrackResolver>("TreeTrackResolver");
    types.Add<DirectCalendarIdTrackResolver>("DirectCalendarIdTrackResolver");
    types.Add<EmptyAttentionMarkerLogicNode>("EmptyAttentionMarkerLogicNode");
    types.Add<CallResolverAttentionMarkerLogicNode>("CallResolverAttentionMarkerLogicNode");
    types.Add<QuestAttentionMarkerLogicNode>("QuestAttentionMarkerLogicNode");
    types.Add<QuestAttentionMarkerLogicNodeByGroupType>("QuestAttentionMarkerLogicNodeByGroupType");
    types.Add<ActivityRewardAttentionMarkerNode>("ActivityRewardAttentionMarkerNode");
    types.Add<WeeklyAllCalendarsAttentionMarkerLogicNode>("WeeklyAllCalendarsAttentionMarkerLogicNode");
    types.Add<StaticAttentionMarkerView>("StaticAttentionMarkerView");
    types.Add<DigitalAttentionMarkerView>("DigitalAttentionMarkerView");
    types.Add<ComponentIdAttentionTracker>("ComponentIdAttentionTracker");
    types.Add<TabsAttentionMarkerIdTracker>("TabsAttentionMarkerIdTracker");
}

} // namespace Qel::Lumo::Client
