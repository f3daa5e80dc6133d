#pragma once

#include <vector>

#include "client/meta/player_facade.h"
#include "meta_model/liveops/quests/player_quest.h"

namespace Qel::Lumo::Client {

/// Remembers the player's quests before a battle, to tell afterwards which have advanced.
class ChangedQuestsTracker {
public:
    struct ChangedQuestInfo {
        Model::PlayerQuest Quest;
        float OldProgress = 0;
        float NewProgress = 0;

        const Model::QuestDescription& Description() const { return Quest.Description(); }
        const std::string& Id() const { return Quest.Id(); }
    };

    explicit ChangedQuestsTracker(IPlayerManagerHighLevel& playerManager) : _playerManager(playerManager) {}

    void SaveCurrentQuests();
    /// The remembered quests that have advanced, then the collectable ones that were not remembered.
    std::vector<ChangedQuestInfo> TrackProgress() const;

private:
    IPlayerManagerHighLevel& _playerManager;
    OrderedMap<std::string, float> _savedProgress;
};

} // namespace Qel::Lumo::Client
