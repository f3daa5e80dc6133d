#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta_model/liveops/events.h"
#include "meta_model/liveops/quests/activity_reward.h"
#include "meta_model/liveops/quests/player_quest.h"

namespace Qel::Lumo::Meta::Model {

/// How many re-rolls of the current generation are spent.
struct ReRollsUsage {
    int UsedCount = 0;
    int TotalCount = 0;

    int Remains() const { return TotalCount - UsedCount; }
};

/// Makes the granter of one quest's reward.
using QuestGranterFactory = std::function<std::unique_ptr<IRewardsGranter>(const PlayerQuest&, QuestType)>;

/// What the groups need of the running operation in order to hand out quests.
struct QuestUpdate {
    DateTime Now;
    bool HasSubscription;
    QuestGranterFactory RewardsGranter;
    IScriptEngine& ScriptEngine;
    IQuestLifecycleContext& LifecycleContext;
    PlayerSessionData& SessionData;
    PlayerSessionData& TempData;
};

/// Decides when a group grants which quests, and what becomes of them afterwards.
class IGroupBehavior {
public:
    virtual ~IGroupBehavior() = default;

    virtual void Update(const QuestUpdate& update, IMetaAnalytics& analytics) = 0;
    virtual Maybe<DateTime> NextGeneration(DateTime now) const = 0;
    virtual bool IsCurrentGenerationExpired(DateTime now) const = 0;
    virtual bool ReturnClaimedQuestToPool() const = 0;
    virtual void OnQuestClaimed(PlayerSessionData& sessionData, PlayerSessionData& tempData,
                                const PlayerQuest& claimedQuest) = 0;
    virtual Model::QuestType QuestType() const = 0;
    virtual Maybe<Model::ReRollsUsage> ReRollsUsage() const = 0;
    virtual void ReRoll(PlayerQuest quest, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext,
                        IMetaAnalytics& analytics) = 0;
};

/// The pieces of a player that one quest group works on.
struct QuestGroupParts {
    Engine::Player Player;
    std::shared_ptr<const QuestGroupDescription> Description;
    std::shared_ptr<QuestsCollection> Quests;
    Maybe<PlayerActivityReward> ActivityReward;
};

/// One enabled quest group of one player. This is a view: copies are the same group.
class PlayerQuestGroup {
public:
    PlayerQuestGroup(QuestGroupParts parts, const EventDescriptions& events);

    const QuestGroupDescription& Description() const { return *_parts.Description; }
    std::vector<PlayerQuest> Quests() const { return _parts.Quests->InGroup(Description().Id); }
    Model::QuestType QuestType() const { return Description().QuestType.GetOrElse(_behavior->QuestType()); }
    const Maybe<PlayerActivityReward>& ActivityReward() const { return _parts.ActivityReward; }
    Maybe<DateTime> GetNextGenerationTime(DateTime now) const { return _behavior->NextGeneration(now); }
    bool IsCurrentGenerationExpired(DateTime now) const { return _behavior->IsCurrentGenerationExpired(now); }
    Maybe<Model::ReRollsUsage> ReRollsUsage() const { return _behavior->ReRollsUsage(); }

    void TryGenerate(const QuestUpdate& update, IMetaAnalytics& analytics) { _behavior->Update(update, analytics); }
    /// Also earns an activity point.
    void ClaimRewards(const std::string& questId, IRewardsGranter& rewardsGranter, IMetaAnalytics& analytics,
                      PlayerSessionData& sessionData, PlayerSessionData& tempData);
    void ReRoll(const PlayerQuest& quest, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext,
                IMetaAnalytics& analytics) {
        _behavior->ReRoll(quest, scriptEngine, lifecycleContext, analytics);
    }

private:
    QuestGroupParts _parts;
    std::shared_ptr<IGroupBehavior> _behavior;
};

} // namespace Qel::Lumo::Meta::Model
