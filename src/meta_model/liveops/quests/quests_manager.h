#pragma once

#include <memory>
#include <string>
#include <vector>

#include "meta_model/liveops/quests/quest_group.h"

namespace Qel::Lumo::Meta::Model {

/// All of one player's quests, groups and activity tracks.
class QuestsManager {
public:
    using ActivityRewardsById = OrderedMap<std::string, PlayerActivityReward, Text::IgnoreCase, Text::IgnoreCase>;

    /// `config` is null on a battle server. A writable player loses the quests of groups that have been disabled.
    static QuestsManager From(const Player& player, std::shared_ptr<const QuestsConfig> config,
                              std::shared_ptr<const EventDescriptions> events, IMetaAnalytics& analytics,
                              bool readonly);

    const std::vector<PlayerQuestGroup>& Groups() const { return _groups; }
    const QuestsCollection& Quests() const { return *_quests; }
    const ActivityRewardsById& ActivityRewards() const { return _activityRewards; }
    const EventDescriptions& Events() const { return *_events; }
    PlayerQuest GetQuest(const std::string& questId) const { return _quests->WithId(questId); }
    /// The quests that were claimed automatically and that the player has not yet been shown.
    std::vector<QuestDescription> GetUnclaimedQuests() const;

    /// Counts what `counterContext` describes, activates what waited, and only then lets the groups grant more.
    void UpdateStates(const QuestUpdate& update, IQuestCounterContext& counterContext);
    /// Completes the quests whose target has been lowered to their counter or below.
    void DoReBalance(PlayerSessionData& tempData);
    void ClaimRewards(const std::string& questId, bool hasSubscription, const QuestGranterFactory& rewardsGranter,
                      PlayerSessionData& sessionData, PlayerSessionData& tempData);
    void CompleteQuest(const std::string& questId, PlayerSessionData& sessionData);
    void ReRoll(const std::string& questId, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext);
    /// Passes over every condition and limit.
    void GrantQuest(const std::string& questId);

private:
    QuestsManager(const Player& player, IMetaAnalytics& analytics) : _player(player), _analytics(analytics) {}

    void DropDisabledGroup(const std::string& groupId);
    PlayerQuestGroup* FindGroupOf(const PlayerQuest& quest);
    PlayerQuestGroup& GroupOf(const PlayerQuest& quest);

    Player _player;
    IMetaAnalytics& _analytics;
    std::shared_ptr<const EventDescriptions> _events;
    std::shared_ptr<QuestsCollection> _quests;
    ActivityRewardsById _activityRewards;
    std::vector<PlayerQuestGroup> _groups;
};

} // namespace Qel::Lumo::Meta::Model
