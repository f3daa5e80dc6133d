/*
 * Compares the player's quests at two moments: SaveCurrentQuests stores progress by quest id, and
 * TrackProgress checks the live quests against it. Save first, since with nothing stored each
 * collectable quest is reported with an old progress of 0.
 */
#include "client/meta/changed_quests_tracker.h"

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

void ChangedQuestsTracker::SaveCurrentQuests() {
    _savedProgress.clear();
    for (const Model::PlayerQuest& quest : _playerManager.PlayerState().QuestsManager.Quests().All()) {
        _savedProgress.Add(quest.Id(), quest.Progress());
    }
}

std::vector<ChangedQuestsTracker::ChangedQuestInfo> ChangedQuestsTracker::TrackProgress() const {
    const Model::QuestsCollection& quests = _playerManager.PlayerState().QuestsManager.Quests();
    std::vector<ChangedQuestInfo> changed;
    for (const auto& [id, oldProgress] : _savedProgress) {
        // A remembered quest that is gone is skipped, and so is one without a gain: 3 to 5 is
        // reported, 5 to 5 is not.
        if (const auto quest = quests.TryGetWithId(id); quest && quest->Progress() > oldProgress) {
            changed.push_back({*quest, oldProgress, quest->Progress()});
        }
    }
    for (const Model::PlayerQuest& quest : quests.All()) {
        if (quest.State() == Model::QuestState::CanCollect && !_savedProgress.contains(quest.Id())) {
            changed.push_back({quest, 0, quest.Progress()});
        }
    }
    return changed;
}

} // namespace Qel::Lumo::Client
