#pragma once

#include <cstdint>
#include <string>

#include "base/enum_names.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// The tab and the rhythm that a quest belongs to.
enum class QuestType : std::int32_t { Unique = 1, Daily = 2, Weekly = 3 };
QEL_ENUM_NAMES(QuestType, Unique, Daily, Weekly);

inline std::string AnalyticsNameOf(QuestType questType) {
    return Text::ToLower(EnumName(questType));
}

} // namespace Qel::Lumo::Meta::Model
