#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "base/enum_names.h"
#include "meta_engine/server/context.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// What a triggered quest waits for. `Any` is never raised, and always counts as raised.
enum class QuestTrigger : std::int32_t { PlayerCreated, QuestCompleted, Any, FactionUnlocked };
QEL_ENUM_NAMES(QuestTrigger, PlayerCreated, QuestCompleted, Any, FactionUnlocked);

/// The triggers raised so far in one operation.
namespace QuestsPlayerContextDataCompanion {

inline constexpr std::string_view TriggerKey = "quest_trigger";

inline void SetQuestTrigger(PlayerSessionData& data, QuestTrigger trigger) {
    if (auto* raised = data.TryGet<std::set<QuestTrigger>>(TriggerKey)) {
        raised->insert(trigger);
    } else {
        data.Set(TriggerKey, std::set{trigger});
    }
}

inline bool HasQuestTrigger(PlayerSessionData& data, QuestTrigger trigger) {
    const auto* raised = data.TryGet<std::set<QuestTrigger>>(TriggerKey);
    return raised != nullptr && raised->contains(trigger);
}

} // namespace QuestsPlayerContextDataCompanion

} // namespace Qel::Lumo::Meta::Model
