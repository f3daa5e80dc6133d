/*
 * Decides when the quests of a configured group are granted, claimed and returned to the pool.
 * PlayerQuestGroup chooses one behaviour from the group's description at construction and leaves
 * the group's rules to it. BaseBehavior supplies the shared steps and keeps the last generation
 * time and the re-rolled ids in the group's own player item. A scheduled or event generation runs
 * in a fixed order: settle the old quests, grant new ones, then store the time. The behaviours
 * work on a shared QuestsCollection, where a grant must enter the uniqueness lock and a plain
 * return to the pool must leave it.
 */
#include "meta_model/liveops/quests/quest_group.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/economy/weighted_draw.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const BundleKey LastGenerationAtKey{"generated_at"};
const BundleKey ReRolledQuestsKey{"re_rolled_quests"};

/// What a grant asks of the running operation.
struct GrantServices {
    IScriptEngine& scriptEngine;
    IQuestLifecycleContext& lifecycleContext;
    IMetaAnalytics& analytics;
};

/// Answers as a group without a schedule does, and holds the steps that the behaviours share.
class BaseBehavior : public IGroupBehavior {
public:
    // `_backedBundle` is initialised from `_parts`, directly and through Group(), so `_parts` must
    // stay declared before it.
    explicit BaseBehavior(QuestGroupParts parts)
        : _parts(std::move(parts)), _backedBundle(_parts.Player.Items(), ItemId(Group().Id)) {}

    Maybe<DateTime> NextGeneration(DateTime) const override { return {}; }
    bool IsCurrentGenerationExpired(DateTime) const override { return false; }
    bool ReturnClaimedQuestToPool() const override { return true; }
    void OnQuestClaimed(PlayerSessionData&, PlayerSessionData&, const PlayerQuest&) override {}
    Model::QuestType QuestType() const override { return QuestType::Unique; }
    Maybe<Model::ReRollsUsage> ReRollsUsage() const override { return {}; }

    void ReRoll(PlayerQuest, IScriptEngine&, IQuestLifecycleContext&, IMetaAnalytics&) override {
        throw InvalidOperationException("Quests re-roll in groups without schedule is not supported");
    }

protected:
    const QuestGroupDescription& Group() const { return *_parts.Description; }
    QuestsCollection& Quests() const { return *_parts.Quests; }
    StoredQuestIds ReRolledQuests() const { return {_backedBundle, ReRolledQuestsKey}; }
    Maybe<DateTime> LastGenerationAt() const {
        return BundleValueProviderCompanion::FindAsDateTime(_backedBundle, LastGenerationAtKey);
    }

    // Returns false, with the quest unchanged, when it is not Free, has used up its grants, fails
    // its condition or is shut out by its uniqueness group. With a GrantsLimit of 2, a third grant
    // is refused. The script runs after the cheap checks and is skipped when one of them fails.
    bool TryGrantQuestToPlayer(PlayerQuest quest, const Tag& bagTag, const GrantServices& services,
                               const Maybe<std::string>& replacedId = {}) {
        const QuestDescription& description = quest.Description();
        if (quest.State() != QuestState::Free ||
            (description.GrantsLimit && quest.GrantsCount() >= *description.GrantsLimit) ||
            !services.scriptEngine.EvalExpressionAsBool(description.GrantCondition, services.lifecycleContext)) {
            return false;
        }
        const bool isActive =
            services.scriptEngine.EvalExpressionAsBool(description.ActivateCondition, services.lifecycleContext);
        // Entered after the other checks, because a refusal past this point would leave the lock
        // held with no quest granted.
        if (!Quests().UniquenessLock.TryEnterLock(description)) {
            return false;
        }
        const auto reason = replacedId ? QuestAnalyticsReason::ReRoll(*replacedId) : QuestAnalyticsReason::Receive();
        quest.GrantToPlayer(Group().Id, QuestType(), bagTag, isActive, services.analytics, reason);
        return true;
    }

    /// Offers every quest of every bag that `accepts` takes, whatever the bags' capacities.
    void GrantAll(const QuestUpdate& update, IMetaAnalytics& analytics,
                  const std::function<bool(const PlayerQuest&)>& accepts) {
        for (const auto& bag : Group().Bags) {
            // A quest with the tags of two bags goes to the first that grants it. At the second it
            // is no longer Free and is refused.
            for (const PlayerQuest& quest : Quests().WithTag(bag.AssociatedQuestsTag)) {
                if (accepts(quest)) {
                    TryGrantQuestToPlayer(quest, bag.AssociatedQuestsTag,
                                          {update.ScriptEngine, update.LifecycleContext, analytics});
                }
            }
        }
    }

    void ReturnToPool(PlayerQuest& quest) {
        // Throws for a quest that is Free or CanCollect, and so has to come before the lock is
        // released.
        quest.ReturnToPool(false);
        Quests().UniquenessLock.ExitLock(quest.Description());
    }

    /// Claims what is completed and returns the rest to the pool. A subscriber's reward waits for a subscription.
    void AutoClaimQuests(const QuestUpdate& update, IMetaAnalytics& analytics) {
        const auto type = Group().QuestType.GetOrElse(QuestType());
        // The list is a copy, so quests may leave the group during the loop. Free quests are not
        // in it, having no group id, so ReturnToPool meets only Disabled, Active and Collected
        // ones.
        for (PlayerQuest& quest : Quests().InGroup(Group().Id)) {
            if (quest.State() != QuestState::CanCollect) {
                ReturnToPool(quest);
            } else if (update.HasSubscription || !quest.Description().SubscriptionRequired) {
                quest.ClaimRewards(*update.RewardsGranter(quest, type), true, type, analytics);
                AutoClaimedQuests(_parts.Player).Add(quest.Id());
            }
        }
    }

    // Called last in a generation, so an exception while settling or granting leaves the old time
    // in place. Clearing the re-rolled ids sets the re-roll usage back to 0.
    void BeginGeneration(DateTime now) {
        _backedBundle.Set(LastGenerationAtKey, now);
        ReRolledQuests().Clear();
        if (_parts.ActivityReward) {
            _parts.ActivityReward->Reset();
        }
    }

private:
    QuestGroupParts _parts;
    LazyBundle _backedBundle;
};

/// Draws new quests by weight whenever its schedule says so, and lets the player re-roll them.
class ScheduledBehavior final : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;

    Maybe<DateTime> NextGeneration(DateTime now) const override {
        return Group().Schedule->NextGeneration(now, LastGenerationAt());
    }
    bool IsCurrentGenerationExpired(DateTime now) const override {
        return Group().Schedule->IsGenerationTime(now, LastGenerationAt());
    }
    bool ReturnClaimedQuestToPool() const override { return false; }
    Model::QuestType QuestType() const override { return Group().Schedule->QuestType(); }

    Maybe<Model::ReRollsUsage> ReRollsUsage() const override {
        // The usage is the length of the stored list: after two re-rolls with MaxReRolls at 3, it
        // is 2 of 3. Without MaxReRolls there is no usage, and ReRoll throws.
        return Group().MaxReRolls.Map(
            [this](int total) { return Model::ReRollsUsage{static_cast<int>(ReRolledQuests().Get().size()), total}; });
    }

    void Update(const QuestUpdate& update, IMetaAnalytics& analytics) override {
        if (!IsCurrentGenerationExpired(update.Now)) {
            return;
        }
        // Comes before the draw, so that quests returned to the pool are Free again and can be
        // drawn for the new generation.
        AutoClaimQuests(update, analytics);
        for (const auto& bag : Group().Bags) {
            // Only successful grants are deducted: with a capacity of 3, refused candidates are
            // passed over until 3 are granted or the draw runs out. A completed quest that still
            // waits for a subscription takes no place from this count.
            int remaining = bag.Capacity;
            for (const PlayerQuest& candidate : Draw(bag.AssociatedQuestsTag)) {
                if (remaining > 0 && TryGrantQuestToPlayer(candidate, bag.AssociatedQuestsTag,
                                                           {update.ScriptEngine, update.LifecycleContext, analytics})) {
                    --remaining;
                }
            }
        }
        BeginGeneration(update.Now);
    }

    void ReRoll(PlayerQuest quest, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext,
                IMetaAnalytics& analytics) override {
        const auto usage = ReRollsUsage();
        Ensure::That(usage.HasValue(), "Re-roll is not configured in group " + Group().Id);
        Ensure::That(usage->Remains() > 0,
                     Format("Re-rolls count reached max value ({0}) in group {1}", usage->TotalCount, Group().Id));
        const auto bagTag = quest.BagTag();
        Ensure::That(bagTag.HasValue(), "Bag tag is not specified for quest");

        const auto replacedIds = ReRolledQuests().Get();
        // The substitute is granted while the old quest still holds its state and lock. The old
        // quest therefore cannot be drawn as its own substitute, and if nothing fits, the player
        // keeps it and no re-roll is counted.
        for (const PlayerQuest& candidate : Draw(*bagTag)) {
            if (std::ranges::count(replacedIds, candidate.Id()) == 0 &&
                TryGrantQuestToPlayer(candidate, *bagTag, {scriptEngine, lifecycleContext, analytics}, quest.Id())) {
                ReRolledQuests().Add(quest.Id());
                ReturnToPool(quest);
                return;
            }
        }
        throw InvalidOperationException(
            Format("Not found suitable substitute for quest {0} in group {1}", quest.Id(), Group().Id));
    }

private:
    std::vector<PlayerQuest> Draw(const Tag& bagTag) const {
        const auto candidates = Quests().WithTag(bagTag);
        const auto order = InDrawOrder(candidates, Random::Shared(),
                                       [](const PlayerQuest& quest) { return quest.Description().Weight; });
        return Mapped(order, [](const PlayerQuest* quest) { return *quest; });
    }
};

/// Keeps its bags full: every few minutes, and at once after a claim.
class RecyclingBehavior final : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;

    void Update(const QuestUpdate& update, IMetaAnalytics& analytics) override {
        Generations& generations = GenerationsIn(update.SessionData);
        // Exactly 5 minutes is still too early: after a refill at 12:00:00, an update at 12:05:00
        // does nothing and a later one refills.
        if (const auto last = FindBy(generations, Group().Id); last && update.Now <= *last + Cooldown) {
            return;
        }
        generations[Group().Id] = update.Now;
        for (const auto& bag : Group().Bags) {
            Refill(bag, update, analytics);
        }
    }

    void OnQuestClaimed(PlayerSessionData& sessionData, PlayerSessionData& tempData,
                        const PlayerQuest& claimedQuest) override {
        // With its time erased, the group refills at its next Update. The claimed id goes into the
        // temporary data so that a refill reading the same data does not hand that quest straight
        // back.
        GenerationsIn(sessionData).erase(Group().Id);
        tempData.Set(LastClaimedQuestKey, claimedQuest.Id());
    }

private:
    using Generations = std::map<std::string, DateTime>;

    static constexpr TimeSpan Cooldown = TimeSpan::FromMinutes(5);
    static constexpr std::string_view LastGenerationsKey = "recyclingGroupLastGenerations";
    static constexpr std::string_view LastClaimedQuestKey = "lastClaimedQuest";

    static Generations& GenerationsIn(PlayerSessionData& sessionData) {
        if (sessionData.TryGet<Generations>(LastGenerationsKey) == nullptr) {
            sessionData.Set(LastGenerationsKey, Generations());
        }
        return sessionData.Get<Generations>(LastGenerationsKey);
    }

    void Refill(const QuestGroupDescription::BagDescription& bag, const QuestUpdate& update,
                IMetaAnalytics& analytics) {
        const auto* lastClaimedId = update.TempData.TryGet<std::string>(LastClaimedQuestKey);
        auto candidates = Quests().WithTag(bag.AssociatedQuestsTag);
        Random::Shared().Shuffle(candidates);
        // Counted over this bag's candidates, so each bag is filled by itself. With a capacity of
        // 3 and 2 held, one successful grant makes `held` 3 and the remaining candidates are
        // passed over.
        auto held = std::ranges::count_if(candidates,
                                          [this](const PlayerQuest& quest) { return quest.GroupId() == Group().Id; });
        for (const PlayerQuest& candidate : candidates) {
            const bool wasJustClaimed = lastClaimedId != nullptr && candidate.Id() == *lastClaimedId;
            if (held < bag.Capacity && !wasJustClaimed &&
                TryGrantQuestToPlayer(candidate, bag.AssociatedQuestsTag,
                                      {update.ScriptEngine, update.LifecycleContext, analytics})) {
                ++held;
            }
        }
    }
};

/// Grants all its quests once in each run of a live event, and settles them after it.
class EventBehavior final : public BaseBehavior {
public:
    // Needs a group that names an event, which ChooseBehavior sees to. If no event has that id,
    // `_event` stays empty and Update does nothing.
    EventBehavior(QuestGroupParts parts, const EventDescriptions& events) : BaseBehavior(std::move(parts)) {
        if (const auto found = std::ranges::find(events, *Group().Event, &EventDescription::Id);
            found != events.end()) {
            _event = *found;
        }
    }

    void Update(const QuestUpdate& update, IMetaAnalytics& analytics) override {
        if (!_event) {
            return;
        }
        const auto generatedAt = LastGenerationAt();
        // True once in a run. If the event starts on day 10, a generation from day 3 lies before
        // the start and a new one is made. Its time is then day 10 or later, so further updates
        // skip this branch.
        if (_event->IsActive(update.Now) && (!generatedAt || *generatedAt < _event->StartDate)) {
            AutoClaimQuests(update, analytics);
            GrantAll(update, analytics, [](const PlayerQuest&) { return true; });
            BeginGeneration(update.Now);
        } else if (_event->IsAfterEvent(update.Now) && generatedAt) {
            // Repeated at each update after the event, so a reward that was waiting is claimed
            // once there is a subscription. Quests already settled are no longer in the group.
            AutoClaimQuests(update, analytics);
        }
    }

private:
    Maybe<EventDescription> _event;
};

/// Grants the quests whose trigger was raised in this operation.
class TriggeredBehavior final : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;

    void Update(const QuestUpdate& update, IMetaAnalytics& analytics) override {
        // A quest without a trigger is never granted here. One with Any is offered at every
        // update, and just the checks in TryGrantQuestToPlayer hold it back.
        GrantAll(update, analytics, [&update](const PlayerQuest& quest) {
            const auto trigger = quest.Description().GrantTrigger;
            return trigger && (*trigger == QuestTrigger::Any ||
                               QuestsPlayerContextDataCompanion::HasQuestTrigger(update.TempData, *trigger));
        });
    }
};

// The order decides: a group with both an event and a schedule follows its event.
// ScheduledBehavior reads Schedule without a check, so it may be chosen only when that is set.
std::shared_ptr<IGroupBehavior> ChooseBehavior(const QuestGroupParts& parts, const EventDescriptions& events) {
    if (parts.Description->Event) {
        return std::make_shared<EventBehavior>(parts, events);
    }
    if (parts.Description->Schedule) {
        return std::make_shared<ScheduledBehavior>(parts);
    }
    if (parts.Description->BehaviorType == GroupBehaviorType::Recycling) {
        return std::make_shared<RecyclingBehavior>(parts);
    }
    return std::make_shared<TriggeredBehavior>(parts);
}

} // namespace

PlayerQuestGroup::PlayerQuestGroup(QuestGroupParts parts, const EventDescriptions& events)
    : _parts(std::move(parts)), _behavior(ChooseBehavior(_parts, events)) {}

void PlayerQuestGroup::ClaimRewards(const std::string& questId, IRewardsGranter& rewardsGranter,
                                    IMetaAnalytics& analytics, PlayerSessionData& sessionData,
                                    PlayerSessionData& tempData) {
    PlayerQuest quest = _parts.Quests->WithId(questId);
    // Throws unless the quest is CanCollect, so the behaviour is told, and the activity track gets
    // its point, only after a claim that succeeded.
    quest.ClaimRewards(rewardsGranter, _behavior->ReturnClaimedQuestToPool(), QuestType(), analytics);
    _behavior->OnQuestClaimed(sessionData, tempData, quest);
    if (_parts.ActivityReward) {
        _parts.ActivityReward->GrantPoints(1);
    }
}

} // namespace Qel::Lumo::Meta::Model
