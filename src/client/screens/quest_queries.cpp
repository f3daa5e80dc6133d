/*
 * Sorts quests and looks them up. One comparer orders by readiness, subscription and progress, the
 * other by configured priority and the last battle's faction; both share the helpers that put
 * absent quests first and express a preference as -1, 0 or 1. The lookups walk a manager's groups
 * in order, filter them by predicate or id, and give an empty result when nothing matches. Another
 * function turns a quest's redirect type into a lobby state.
 */
#include "client/screens/quest_queries.h"

#include <limits>
#include <stdexcept>

#include "client/meta/player_providers.h"
#include "client/meta/player_queries.h"

namespace Qel::Lumo::Client {

namespace {

/// -1 when only `x` holds, 1 when only `y` does: the one that holds comes first.
int HoldsFirst(bool x, bool y) {
    return x == y ? 0 : (x ? -1 : 1);
}

/// The same quest is equal to itself; an absent quest sorts first.
int ComparePresence(const Model::PlayerQuest* x, const Model::PlayerQuest* y) {
    // Callers come here only when the pointers are equal or one is null, so past the first test
    // exactly one is null.
    return x == y ? 0 : HoldsFirst(x == nullptr, y == nullptr);
}

bool CanCollect(const Model::PlayerQuest& quest) {
    return quest.State() == Model::QuestState::CanCollect;
}

} // namespace

int QuestsComparerBySubscription::Compare(const Model::PlayerQuest* x, const Model::PlayerQuest* y) const {
    if (x == y || x == nullptr || y == nullptr) {
        return ComparePresence(x, y);
    }
    const bool xNeedsSubscription = x->Description().SubscriptionRequired;
    const bool yNeedsSubscription = y->Description().SubscriptionRequired;
    // Neither can be collected: those that need a subscription come first, then the higher
    // progress, so 0.8 goes before 0.3.
    if (!CanCollect(*x) && !CanCollect(*y)) {
        if (const int bySubscription = HoldsFirst(xNeedsSubscription, yNeedsSubscription)) {
            return bySubscription;
        }
        const float xProgress = x->Progress();
        const float yProgress = y->Progress();
        return xProgress == yProgress ? 0 : (xProgress > yProgress ? -1 : 1);
    }
    if (CanCollect(*x) != CanCollect(*y)) {
        return HoldsFirst(CanCollect(*x), CanCollect(*y));
    }
    // Both can be collected: what a subscriber may collect comes first, what others may not comes last.
    const Maybe<Model::ActiveSubscription> active = PlayerManagerExtensions::GetActiveSubscription(_playerManager);
    // The subscription counts only if its bonuses include additional quests; any other leaves the
    // player in the non-subscriber order.
    const bool subscriberFirst = active && Model::HasAdditionalQuests(active->Bonuses);
    const int needsFirst = HoldsFirst(xNeedsSubscription, yNeedsSubscription);
    // When only x needs a subscription, needsFirst is -1: a subscriber keeps it and sees x first,
    // anyone else gets 1 and sees x last.
    return subscriberFirst ? needsFirst : -needsFirst;
}

int QuestsComparerByPriority::Compare(const Model::PlayerQuest* x, const Model::PlayerQuest* y) const {
    if (x == y || x == nullptr || y == nullptr) {
        return ComparePresence(x, y);
    }
    const int xPriority = PlayerQuestExtensions::GetPriority(*x);
    const int yPriority = PlayerQuestExtensions::GetPriority(*y);
    if (xPriority != yPriority) {
        // The smaller number wins: priority 1 goes before 5.
        return xPriority < yPriority ? -1 : 1;
    }
    const Maybe<LastBattleInfo>& lastBattle = _lastBattleInfoProvider.GetInfo();
    // Without a last battle equal priorities stay tied, so a stable sort keeps their given order.
    if (!lastBattle) {
        return 0;
    }
    const Maybe<Model::Faction> played = lastBattle->Faction;
    return HoldsFirst(x->Description().Faction == played, y->Description().Faction == played);
}

namespace PlayerQuestExtensions {

int GetPriority(const Model::PlayerQuest& quest) {
    return quest.Description().Priority.GetOrElse(std::numeric_limits<int>::max());
}

QuestRedirectInfo GetStateForRedirect(const Model::PlayerQuest& quest) {
    const Model::QuestDescription& description = quest.Description();
    if (!description.RedirectType) {
        return QuestRedirectInfo::None();
    }
    switch (*description.RedirectType) {
    case Model::QuestRedirectType::LootBoxes:
        return QuestRedirectInfo::ToState(LobbyStateId::LootBoxesShopState);
    case Model::QuestRedirectType::Hangar:
        return QuestRedirectInfo::ToState(LobbyStateId::HangarState);
    case Model::QuestRedirectType::HangarForQuestFaction:
        return {.StateForRedirect = LobbyStateId::HangarState, .SelectedFaction = description.Faction};
    }
    // The switch has no default, so a value outside the listed cases ends here instead of passing
    // for a quest without a redirect.
    throw std::out_of_range(
        Format("Quest '{0}' has an unknown redirect {1}", quest.Id(), static_cast<int>(*description.RedirectType)));
}

} // namespace PlayerQuestExtensions

namespace QuestsManagerExtensions {

Maybe<Model::PlayerQuestGroup> GetGroup(const Model::QuestsManager& manager, const TypePredicate& typePredicate) {
    for (const Model::PlayerQuestGroup& group : manager.Groups()) {
        if (typePredicate(group.QuestType())) {
            return group;
        }
    }
    return {};
}

std::vector<Model::PlayerQuest> GetQuests(const Model::QuestsManager& manager, const TypePredicate& typePredicate,
                                          const FactionPredicate& factionPredicate, const StatePredicate& validStates,
                                          const EventPredicate& eventPredicate) {
    std::vector<Model::PlayerQuest> quests;
    for (const Model::PlayerQuestGroup& group : manager.Groups()) {
        // Type and event belong to the group, so one test rejects all its quests at once; faction
        // and state are tested per quest.
        if (!typePredicate(group.QuestType()) || !eventPredicate(group.Description().Event)) {
            continue;
        }
        for (Model::PlayerQuest& quest : group.Quests()) {
            if (factionPredicate(quest.Description().Faction) && validStates(quest.State())) {
                quests.push_back(std::move(quest));
            }
        }
    }
    return quests;
}

std::vector<Model::PlayerQuest> GetEventQuests(const Model::QuestsManager& manager, const StatePredicate& validStates,
                                               const std::string& eventId) {
    std::vector<Model::PlayerQuest> quests;
    for (const Model::PlayerQuestGroup& group : manager.Groups()) {
        // A group without an event does not equal the wrapped id, so ordinary groups are left out.
        if (group.Description().Event != Maybe<std::string>(eventId)) {
            continue;
        }
        for (Model::PlayerQuest& quest : group.Quests()) {
            if (validStates(quest.State())) {
                quests.push_back(std::move(quest));
            }
        }
    }
    return quests;
}

Maybe<Model::PlayerQuestGroup> GetQuestGroup(const Model::QuestsManager& manager, const Model::PlayerQuest& quest) {
    const Maybe<std::string> groupId = quest.GroupId();
    if (!groupId) {
        return {};
    }
    for (const Model::PlayerQuestGroup& group : manager.Groups()) {
        if (group.Description().Id == *groupId) {
            return group;
        }
    }
    // Reached when the quest names a group the manager does not hold; as with no group id,
    // InitQuest then shows an empty group name and `common_state`.
    return {};
}

} // namespace QuestsManagerExtensions

namespace ActivityRewardStateExtensions {

float Progress(const Model::ActivityRewardState& state) {
    // The casts make this a float division, so 3 of 4 points gives 0.75. Nothing is clamped: 6 of
    // 4 gives 1.5.
    return static_cast<float>(state.CurrentPoints) / static_cast<float>(state.TargetPoints);
}

} // namespace ActivityRewardStateExtensions

} // namespace Qel::Lumo::Client
