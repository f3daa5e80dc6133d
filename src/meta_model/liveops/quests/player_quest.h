#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meta_model/config/lazy_bundle.h"
#include "meta_model/economy/meta_analytics.h"
#include "meta_model/liveops/quests/quest_descriptions.h"
#include "meta_model/liveops/quests/script_contexts.h"

namespace Qel::Lumo::Meta::Model {

/// `Free` is in the pool; `Disabled` is granted but waits for its activation condition.
enum class QuestState : std::int32_t { Free, Disabled, Active, CanCollect, Collected };
QEL_ENUM_NAMES(QuestState, Free, Disabled, Active, CanCollect, Collected);

/// The step that a quest's analytics event reports.
class QuestAnalyticsReason : public AnalyticsReason {
public:
    static QuestAnalyticsReason Receive() { return QuestAnalyticsReason({{"action", "receive"}}); }
    static QuestAnalyticsReason Complete() { return QuestAnalyticsReason({{"action", "complete"}}); }
    static QuestAnalyticsReason Claim() { return QuestAnalyticsReason({{"action", "claim"}}); }
    static QuestAnalyticsReason ReRoll(const std::string& questId) {
        return QuestAnalyticsReason({{"action", "reroll"}, {"replaced_quest_id", questId}});
    }

private:
    explicit QuestAnalyticsReason(BundleSnapshot attributes) : AnalyticsReason(std::move(attributes)) {}
};

/// One quest of one player. This is a view: copies are the same quest. An illegal change of state throws.
class PlayerQuest {
public:
    PlayerQuest(const Player& player, std::shared_ptr<const QuestDescription> description);

    const QuestDescription& Description() const { return *_description; }
    const std::string& Id() const { return _description->Id; }
    QuestState State() const;
    /// Both are absent while the quest is free.
    Maybe<std::string> GroupId() const;
    Maybe<Tag> BagTag() const;
    int GrantsCount() const;
    int CounterValue() const;
    int CompletesCount() const;
    /// From 0 to 1.
    float Progress() const;

    void GrantToPlayer(const std::string& questGroupId, QuestType questType, const Tag& bagTag, bool grantInActiveState,
                       IMetaAnalytics& analytics, const QuestAnalyticsReason& reason);
    void Activate();
    void TryActivate(IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext);
    void UpdateProgress(IScriptEngine& scriptEngine, IQuestCounterContext& counterContext,
                        PlayerSessionData& sessionData, QuestType questType, IMetaAnalytics& analytics);
    void Complete(PlayerSessionData& sessionData, QuestType questType, IMetaAnalytics& analytics);
    void ClaimRewards(IRewardsGranter& rewardsGranter, bool returnToPool, QuestType questType,
                      IMetaAnalytics& analytics);
    /// Only with `force` may a completed quest lose its reward.
    void ReturnToPool(bool force);

private:
    void SetState(QuestState state);
    void EnsureTransition(bool isLegal, QuestState target) const;
    int ApplyCounterChange(int oldValue, int change) const;
    void TrackQuest(IMetaAnalytics& analytics, QuestType questType, const QuestAnalyticsReason& reason) const;

    std::shared_ptr<const QuestDescription> _description;
    LazyBundle _backedBundle;
};

/// Keeps quests apart: a uniqueness group holds any number of ordinary quests, or one for subscribers, never both.
class UniquenessLock {
public:
    /// Counts a quest that is already granted, without a check.
    void Inc(const PlayerQuest& quest);
    bool TryEnterLock(const QuestDescription& questDescription);
    void ExitLock(const QuestDescription& questDescription);

private:
    struct Counts {
        int nonUniq = 0;
        int uniq = 0;
    };

    int& CountOf(const QuestDescription& questDescription);

    std::map<int, Counts> _counts;
};

/// Every configured quest of one player. Ids are compared exactly, and lists are in configured order.
class QuestsCollection {
public:
    QuestsCollection(const Player& player, const std::shared_ptr<const QuestsConfig>& config);

    const std::vector<PlayerQuest>& All() const { return _quests; }
    std::vector<PlayerQuest> WithTag(const Tag& tag) const;
    std::vector<PlayerQuest> InGroup(const std::string& groupId) const;
    PlayerQuest WithId(const std::string& questId) const;
    Maybe<PlayerQuest> TryGetWithId(const std::string& questId) const;

    Model::UniquenessLock UniquenessLock;

private:
    std::vector<PlayerQuest> _quests;
};

/// A list of quest ids under one key of a player's item.
class StoredQuestIds {
public:
    StoredQuestIds(LazyBundle item, BundleKey key) : _item(std::move(item)), _key(std::move(key)) {}

    std::vector<std::string> Get() const;
    void Add(const std::string& questId) const;
    void Clear() const { _item.Remove(_key); }

private:
    LazyBundle _item;
    BundleKey _key;
};

/// The quests that were claimed for the player when their time ran out, kept until the player has been told.
StoredQuestIds AutoClaimedQuests(const Player& player);

} // namespace Qel::Lumo::Meta::Model
