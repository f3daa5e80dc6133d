/*
 * Moves quests through their life from the pool to a claimed reward, and finds them for the
 * groups. A quest pairs a shared description with the player item that stores its state, and a
 * change of state is checked before anything is written. A grant leads to Disabled or Active,
 * counted changes lead from Active to CanCollect, and a claim leads to Collected, Active or Free.
 * SetState keeps the stored counter and group data in step with the state. UniquenessLock holds
 * its counts in memory, so QuestsCollection rebuilds them from the stored states when it is
 * constructed.
 */
#include "meta_model/liveops/quests/player_quest.h"

#include <algorithm>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/within.h"

namespace Qel::Lumo::Meta::Model {

namespace {

// Values already stored are found by these names. Under a changed name State() would read 0, which
// is Free, and the quest could be granted again.
const BundleKey StateKey{"state"};
const BundleKey GroupIdKey{"group_id"};
const BundleKey BagTagKey{"bag_tag"};
const BundleKey GrantsCountKey{"grants_count"};
const BundleKey CurrentCounterValueKey{"counter"};
const BundleKey CompletesCountKey{"completes_count"};
const ItemId MiscItemId{"quests_misc"};
const BundleKey AutoClaimedQuestsKey{"auto_claimed_quests"};

template <class TPredicate>
std::vector<PlayerQuest> Those(const std::vector<PlayerQuest>& quests, TPredicate matches) {
    std::vector<PlayerQuest> found;
    std::ranges::copy_if(quests, std::back_inserter(found), matches);
    return found;
}

} // namespace

// The item id is read from `_description`, as `description` has been moved from by then. This
// relies on `_description` being declared before `_backedBundle`.
PlayerQuest::PlayerQuest(const Player& player, std::shared_ptr<const QuestDescription> description)
    : _description(std::move(description)), _backedBundle(player.Items(), ItemId(_description->Id)) {}

// A quest with nothing stored reads 0 and so is Free. The enumerators' numbers are what is stored,
// so they must keep their values.
QuestState PlayerQuest::State() const {
    return static_cast<QuestState>(_backedBundle.GetAsInt(StateKey, 0));
}

Maybe<std::string> PlayerQuest::GroupId() const {
    return _backedBundle.FindAsString(GroupIdKey);
}

Maybe<Tag> PlayerQuest::BagTag() const {
    return _backedBundle.TryGetAsTag(BagTagKey);
}

// Outlives a return to the pool, because SetState(Free) leaves this key alone. That lets
// GrantsLimit count over repeated grants.
int PlayerQuest::GrantsCount() const {
    return _backedBundle.GetAsInt(GrantsCountKey, 0);
}

int PlayerQuest::CounterValue() const {
    return _backedBundle.GetAsInt(CurrentCounterValueKey, 0);
}

int PlayerQuest::CompletesCount() const {
    return _backedBundle.GetAsInt(CompletesCountKey, 0);
}

float PlayerQuest::Progress() const {
    return static_cast<float>(CounterValue()) / static_cast<float>(_description->CounterTarget);
}

// Does not touch the uniqueness lock, which the caller must have entered. The counter needs no
// reset here, since it was removed when the quest last became Free.
void PlayerQuest::GrantToPlayer(const std::string& questGroupId, QuestType questType, const Tag& bagTag,
                                bool grantInActiveState, IMetaAnalytics& analytics,
                                const QuestAnalyticsReason& reason) {
    const QuestState target = grantInActiveState ? QuestState::Active : QuestState::Disabled;
    EnsureTransition(State() == QuestState::Free, target);
    SetState(target);
    _backedBundle.Set(GrantsCountKey, GrantsCount() + 1);
    _backedBundle.Set(GroupIdKey, questGroupId);
    _backedBundle.Set(BagTagKey, bagTag);
    TrackQuest(analytics, questType, reason);
}

void PlayerQuest::Activate() {
    EnsureTransition(State() == QuestState::Disabled, QuestState::Active);
    SetState(QuestState::Active);
}

void PlayerQuest::TryActivate(IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) {
    if (State() == QuestState::Disabled &&
        scriptEngine.EvalExpressionAsBool(_description->ActivateCondition, lifecycleContext)) {
        Activate();
    }
}

void PlayerQuest::UpdateProgress(IScriptEngine& scriptEngine, IQuestCounterContext& counterContext,
                                 PlayerSessionData& sessionData, QuestType questType, IMetaAnalytics& analytics) {
    if (State() != QuestState::Active) {
        return;
    }
    const int oldValue = CounterValue();
    const int newValue =
        ApplyCounterChange(oldValue, scriptEngine.EvalExpressionAsInt(_description->CounterSource, counterContext));
    if (newValue == oldValue) {
        return;
    }
    // With the Sum type, an old value of 8 and a change of 5 give 13. If the target is 10,
    // Complete() is called and SetState stores 10, so the overshoot is not kept.
    if (newValue < _description->CounterTarget) {
        _backedBundle.Set(CurrentCounterValueKey, newValue);
    } else {
        Complete(sessionData, questType, analytics);
    }
}

void PlayerQuest::Complete(PlayerSessionData& sessionData, QuestType questType, IMetaAnalytics& analytics) {
    EnsureTransition(State() == QuestState::Active, QuestState::CanCollect);
    SetState(QuestState::CanCollect);
    QuestsPlayerContextDataCompanion::SetQuestTrigger(sessionData, QuestTrigger::QuestCompleted);
    TrackQuest(analytics, questType, QuestAnalyticsReason::Complete());
}

void PlayerQuest::ClaimRewards(IRewardsGranter& rewardsGranter, bool returnToPool, QuestType questType,
                               IMetaAnalytics& analytics) {
    // A return to the pool wins over IsUnlimited: with `returnToPool` the quest ends Free,
    // otherwise an unlimited quest ends Active and another one Collected.
    const QuestState kept = _description->IsUnlimited.GetOrElse(false) ? QuestState::Active : QuestState::Collected;
    const QuestState target = returnToPool ? QuestState::Free : kept;
    EnsureTransition(State() == QuestState::CanCollect, target);
    // Comes after the check, or a quest already claimed would pay again, and before the change of
    // state, so that the quest is still CanCollect if Grant throws.
    rewardsGranter.Grant(_description->Rewards);
    SetState(target);
    if (target == QuestState::Active) {
        // SetState(Active) leaves the counter at its target. Without this reset, a target of 10
        // and a change of 1 would give 11 and complete the quest again at once.
        _backedBundle.Set(CurrentCounterValueKey, 0);
    }
    TrackQuest(analytics, questType, QuestAnalyticsReason::Claim());
}

// Without `force`, this is legal from Disabled, Active and Collected. With it, a quest that is
// already Free is left as it is.
void PlayerQuest::ReturnToPool(bool force) {
    const QuestState state = State();
    EnsureTransition(force || (state != QuestState::Free && state != QuestState::CanCollect), QuestState::Free);
    if (state != QuestState::Free) {
        SetState(QuestState::Free);
    }
}

void PlayerQuest::SetState(QuestState state) {
    _backedBundle.Set(StateKey, static_cast<int>(state));
    if (state == QuestState::Free) {
        _backedBundle.Remove(CurrentCounterValueKey);
        _backedBundle.Remove(GroupIdKey);
        _backedBundle.Remove(BagTagKey);
    } else if (state == QuestState::CanCollect) {
        // UpdateProgress does not store the value that reached the target, and Complete() can be
        // called with a lower counter, so the counter is set here.
        _backedBundle.Set(CurrentCounterValueKey, _description->CounterTarget);
        _backedBundle.Set(CompletesCountKey, CompletesCount() + 1);
    }
}

void PlayerQuest::EnsureTransition(bool isLegal, QuestState target) const {
    if (!isLegal) {
        throw InvalidOperationException(Format("Invalid state transition from {0} to {1}", State(), target));
    }
}

int PlayerQuest::ApplyCounterChange(int oldValue, int change) const {
    const auto type = _description->CounterAccumulateType.GetOrElse(CounterAccumulateType::Sum);
    switch (type) {
    case CounterAccumulateType::Sum:
        // Added as doubles, since the sum of two ints can overflow: 2147483647 + 1 becomes
        // 2147483648.0 before SaturatingCast turns it back into an int.
        return SaturatingCast(static_cast<double>(oldValue) + change);
    case CounterAccumulateType::Max:
        return std::max(oldValue, change);
    }
    throw ArgumentOutOfRangeException(Format("Unsupported counter accumulate type: {0}", type));
}

void PlayerQuest::TrackQuest(IMetaAnalytics& analytics, QuestType questType, const QuestAnalyticsReason& reason) const {
    const Bundle attributes(BundleSnapshot{{"sub_type", AnalyticsNameOf(questType)}, {"quest_id", Id()}});
    reason.FillAnalyticsEventAttrs(attributes);
    analytics.Track("quest", attributes);
}

// A Collected quest counts too: it keeps its place in the uniqueness group until it returns to the
// pool.
void UniquenessLock::Inc(const PlayerQuest& quest) {
    if (quest.Description().UniquenessGroup && quest.State() != QuestState::Free) {
        ++CountOf(quest.Description());
    }
}

// With nonUniq at 2, an ordinary quest enters and makes it 3, while one for subscribers is
// refused. With uniq at 1, both are refused. A quest without a uniqueness group enters freely and
// is not counted.
bool UniquenessLock::TryEnterLock(const QuestDescription& questDescription) {
    if (!questDescription.UniquenessGroup) {
        return true;
    }
    const Counts& counts = _counts[*questDescription.UniquenessGroup];
    if (counts.uniq > 0 || (questDescription.SubscriptionRequired && counts.nonUniq != 0)) {
        return false;
    }
    ++CountOf(questDescription);
    return true;
}

void UniquenessLock::ExitLock(const QuestDescription& questDescription) {
    if (!questDescription.UniquenessGroup) {
        return;
    }
    int& count = CountOf(questDescription);
    if (count == 0) {
        throw InvalidOperationException(Format("There are no acquired {0} locks for uniqueness group {1}",
                                               questDescription.SubscriptionRequired ? "uniq" : "non uniq",
                                               *questDescription.UniquenessGroup));
    }
    --count;
}

// Callers must have checked that UniquenessGroup is set. A group not seen before gets zero counts
// here.
int& UniquenessLock::CountOf(const QuestDescription& questDescription) {
    Counts& counts = _counts[*questDescription.UniquenessGroup];
    return questDescription.SubscriptionRequired ? counts.uniq : counts.nonUniq;
}

QuestsCollection::QuestsCollection(const Player& player, const std::shared_ptr<const QuestsConfig>& config) {
    _quests.reserve(config->Quests.size());
    for (const QuestDescription& description : config->Quests) {
        UniquenessLock.Inc(_quests.emplace_back(player, Within(config, description)));
    }
}

std::vector<PlayerQuest> QuestsCollection::WithTag(const Tag& tag) const {
    return Those(_quests, [&tag](const PlayerQuest& quest) { return quest.Description().Tags.contains(tag); });
}

// A Free quest has no stored group id and so is in no group, whereas WithTag also finds Free
// quests.
std::vector<PlayerQuest> QuestsCollection::InGroup(const std::string& groupId) const {
    return Those(_quests, [&groupId](const PlayerQuest& quest) { return quest.GroupId() == groupId; });
}

PlayerQuest QuestsCollection::WithId(const std::string& questId) const {
    auto quest = TryGetWithId(questId);
    if (!quest) {
        throw InvalidOperationException("Quest not exist: " + questId);
    }
    return *std::move(quest);
}

Maybe<PlayerQuest> QuestsCollection::TryGetWithId(const std::string& questId) const {
    const auto found = std::ranges::find(_quests, questId, &PlayerQuest::Id);
    return found != _quests.end() ? Some(*found) : std::nullopt;
}

std::vector<std::string> StoredQuestIds::Get() const {
    return _item.Find(_key).Map(BundleValueCompanion::AsStringList).GetOrElse(std::vector<std::string>());
}

// Uses the current length as the next key: with two ids stored, the new one goes under 2. An id
// added twice is listed twice.
void StoredQuestIds::Add(const std::string& questId) const {
    LazyBundle(_item, _key).Set(static_cast<int>(Get().size()), questId);
}

StoredQuestIds AutoClaimedQuests(const Player& player) {
    return {LazyBundle(player.Items(), MiscItemId), AutoClaimedQuestsKey};
}

} // namespace Qel::Lumo::Meta::Model
