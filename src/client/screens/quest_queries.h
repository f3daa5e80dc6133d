#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "client/screens/lobby_state_ids.h"
#include "meta_model/items/faction.h"
#include "meta_model/liveops/quests/activity_reward.h"
#include "meta_model/liveops/quests/quests_manager.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class LastBattleInfoProvider;

/// Where a quest's "go to" button leads: nowhere without a state.
struct QuestRedirectInfo {
    Maybe<LobbyStateId> StateForRedirect;
    /// The faction the hangar shows on arrival.
    Maybe<Model::Faction> SelectedFaction;

    static QuestRedirectInfo None() { return {}; }
    static QuestRedirectInfo ToState(LobbyStateId state) { return {.StateForRedirect = state}; }
};

/// The order of the quest screen and of a battle's quest preview: quests to collect first, then by the subscription
/// they need and by progress. Null is an absent quest, which sorts first. Use it with a stable sort.
class QuestsComparerBySubscription {
public:
    explicit QuestsComparerBySubscription(const IPlayerManagerHighLevel& playerManager)
        : _playerManager(playerManager) {}

    int Compare(const Model::PlayerQuest* x, const Model::PlayerQuest* y) const;
    bool operator()(const Model::PlayerQuest& x, const Model::PlayerQuest& y) const { return Compare(&x, &y) < 0; }

private:
    const IPlayerManagerHighLevel& _playerManager;
};

/// The order that picks the main screen's quest: by priority, then the last battle's faction first.
class QuestsComparerByPriority {
public:
    explicit QuestsComparerByPriority(LastBattleInfoProvider& lastBattleInfoProvider)
        : _lastBattleInfoProvider(lastBattleInfoProvider) {}

    int Compare(const Model::PlayerQuest* x, const Model::PlayerQuest* y) const;
    bool operator()(const Model::PlayerQuest& x, const Model::PlayerQuest& y) const { return Compare(&x, &y) < 0; }

private:
    LastBattleInfoProvider& _lastBattleInfoProvider;
};

namespace PlayerQuestExtensions {

/// Without a configured priority, the largest: such quests come last.
int GetPriority(const Model::PlayerQuest& quest);
QuestRedirectInfo GetStateForRedirect(const Model::PlayerQuest& quest);

} // namespace PlayerQuestExtensions

namespace QuestsManagerExtensions {

using TypePredicate = std::function<bool(Model::QuestType)>;
using FactionPredicate = std::function<bool(const Maybe<Model::Faction>&)>;
using StatePredicate = std::function<bool(Model::QuestState)>;
using EventPredicate = std::function<bool(const Maybe<std::string>&)>;

Maybe<Model::PlayerQuestGroup> GetGroup(const Model::QuestsManager& manager, const TypePredicate& typePredicate);
/// In the order of the groups and of their quests.
std::vector<Model::PlayerQuest> GetQuests(const Model::QuestsManager& manager, const TypePredicate& typePredicate,
                                          const FactionPredicate& factionPredicate, const StatePredicate& validStates,
                                          const EventPredicate& eventPredicate);
/// The quests of the groups of that event, whatever their type.
std::vector<Model::PlayerQuest> GetEventQuests(const Model::QuestsManager& manager, const StatePredicate& validStates,
                                               const std::string& eventId);
/// Only by the quest's own group id.
Maybe<Model::PlayerQuestGroup> GetQuestGroup(const Model::QuestsManager& manager, const Model::PlayerQuest& quest);

} // namespace QuestsManagerExtensions

namespace ActivityRewardStateExtensions {

/// From 0 to 1 while the step is not reached.
float Progress(const Model::ActivityRewardState& state);

} // namespace ActivityRewardStateExtensions

} // namespace Qel::Lumo::Client
