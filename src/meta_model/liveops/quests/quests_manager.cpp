/*
 * Builds a player's quests, tracks and groups from the config and passes each operation on to the
 * quest or group concerned. From creates the quests and tracks before the groups that refer to
 * them, and the other methods work on what it built. Where an operation needs the group of a
 * quest, FindGroupOf reports a missing one as null, while GroupOf treats it as an error.
 */
#include "meta_model/liveops/quests/quests_manager.h"

#include <algorithm>
#include <utility>

#include "meta_model/economy/within.h"

namespace Qel::Lumo::Meta::Model {

QuestsManager QuestsManager::From(const Player& player, std::shared_ptr<const QuestsConfig> config,
                                  std::shared_ptr<const EventDescriptions> events, IMetaAnalytics& analytics,
                                  bool readonly) {
    // With no config the rest runs on an empty one, so the manager ends up with no groups and no
    // tracks.
    if (!config) {
        config = std::make_shared<const QuestsConfig>();
    }
    QuestsManager manager(player, analytics);
    manager._events = std::move(events);
    manager._quests = std::make_shared<QuestsCollection>(player, config);
    for (const auto& [id, description] : config->ActivityRewards) {
        manager._activityRewards.try_emplace(id, player, Within(config, description));
    }
    for (const QuestGroupDescription& group : config->Groups) {
        if (!group.Disabled) {
            // The loop above has to have filled the tracks for this lookup to find them. A group
            // that names no track gets none.
            const auto track = group.ActivityRewardDescriptionId.FlatMap(
                [&](const std::string& id) { return FindBy(manager._activityRewards, id); });
            manager._groups.emplace_back(QuestGroupParts{player, Within(config, group), manager._quests, track},
                                         *manager._events);
        } else if (!readonly) {
            // This changes the player's items, so it is left out for a read-only player. The
            // disabled group stays out of _groups either way.
            manager.DropDisabledGroup(group.Id);
        }
    }
    return manager;
}

std::vector<QuestDescription> QuestsManager::GetUnclaimedQuests() const {
    std::vector<QuestDescription> descriptions;
    for (const std::string& id : AutoClaimedQuests(_player).Get()) {
        // An id that _quests does not know is skipped, so the result can be shorter than the
        // stored list.
        if (const auto quest = _quests->TryGetWithId(id)) {
            descriptions.push_back(quest->Description());
        }
    }
    return descriptions;
}

void QuestsManager::UpdateStates(const QuestUpdate& update, IQuestCounterContext& counterContext) {
    for (const PlayerQuestGroup& group : _groups) {
        auto quests = group.Quests();
        for (PlayerQuest& quest : quests) {
            quest.UpdateProgress(update.ScriptEngine, counterContext, update.TempData, group.QuestType(), _analytics);
        }
        // Activation waits until progress has been counted for the whole group, so a quest
        // activated here was still inactive when this update was counted.
        for (PlayerQuest& quest : quests) {
            quest.TryActivate(update.ScriptEngine, update.LifecycleContext);
        }
    }
    for (PlayerQuestGroup& group : _groups) {
        group.TryGenerate(update, _analytics);
    }
}

void QuestsManager::DoReBalance(PlayerSessionData& tempData) {
    for (PlayerQuest quest : _quests->All()) {
        // A quest with counter 7 whose target went from 10 to 5 is completed, and so is one whose
        // counter equals the target.
        if (quest.State() != QuestState::Active || quest.CounterValue() < quest.Description().CounterTarget) {
            continue;
        }
        // A quest whose group is not in _groups, for instance because it is disabled, is skipped
        // and does not stop the pass.
        if (const PlayerQuestGroup* group = FindGroupOf(quest)) {
            quest.Complete(tempData, group->QuestType(), _analytics);
        }
    }
}

void QuestsManager::ClaimRewards(const std::string& questId, bool hasSubscription,
                                 const QuestGranterFactory& rewardsGranter, PlayerSessionData& sessionData,
                                 PlayerSessionData& tempData) {
    const PlayerQuest quest = GetQuest(questId);
    PlayerQuestGroup& group = GroupOf(quest);
    // Checked before the granter is made and the group is asked to claim, so a refused claim
    // grants nothing.
    Ensure::That(hasSubscription || !quest.Description().SubscriptionRequired, "No subscription");
    group.ClaimRewards(questId, *rewardsGranter(quest, group.QuestType()), _analytics, sessionData, tempData);
}

void QuestsManager::CompleteQuest(const std::string& questId, PlayerSessionData& sessionData) {
    PlayerQuest quest = GetQuest(questId);
    quest.Complete(sessionData, GroupOf(quest).QuestType(), _analytics);
}

void QuestsManager::ReRoll(const std::string& questId, IScriptEngine& scriptEngine,
                           IQuestLifecycleContext& lifecycleContext) {
    const PlayerQuest quest = GetQuest(questId);
    GroupOf(quest).ReRoll(quest, scriptEngine, lifecycleContext, _analytics);
}

void QuestsManager::GrantQuest(const std::string& questId) {
    PlayerQuest quest = GetQuest(questId);
    // Searches from the last group to the first, so when several have a bag for one of the quest's
    // tags, the one latest in the config wins. Within a group the first matching bag is taken.
    for (auto group = _groups.rbegin(); group != _groups.rend(); ++group) {
        for (const auto& bag : group->Description().Bags) {
            if (quest.Description().Tags.contains(bag.AssociatedQuestsTag)) {
                quest.GrantToPlayer(group->Description().Id, group->QuestType(), bag.AssociatedQuestsTag, true,
                                    _analytics, QuestAnalyticsReason::Receive());
                return;
            }
        }
    }
    throw InvalidOperationException("Not found suitable quests group");
}

void QuestsManager::DropDisabledGroup(const std::string& groupId) {
    const ItemId itemId(groupId);
    // The group's item marks that there is something to drop. Once it has been removed, a later
    // call for the same group ends here.
    if (!_player.Items().FindById(itemId)) {
        return;
    }
    _player.Items().Remove(itemId);
    for (PlayerQuest& quest : _quests->InGroup(groupId)) {
        quest.ReturnToPool(true);
    }
}

PlayerQuestGroup* QuestsManager::FindGroupOf(const PlayerQuest& quest) {
    const auto groupId = quest.GroupId();
    const auto found = std::ranges::find_if(
        _groups, [&groupId](const PlayerQuestGroup& group) { return groupId == group.Description().Id; });
    return found != _groups.end() ? &*found : nullptr;
}

PlayerQuestGroup& QuestsManager::GroupOf(const PlayerQuest& quest) {
    Ensure::That(quest.GroupId().HasValue(), Format("Quest {0} is not granted", quest.Id()));
    PlayerQuestGroup* group = FindGroupOf(quest);
    // The message is built even when the check passes, so *quest.GroupId() relies on the check
    // above having ruled out an absent id.
    Ensure::That(group != nullptr,
                 Format("Quest {0} is belongs to not existed group {1}", quest.Id(), *quest.GroupId()));
    return *group;
}

} // namespace Qel::Lumo::Meta::Model
