#pragma once

#include <string>
#include <variant>

#include "base/maybe.h"
#include "meta_model/items/faction.h"
#include "meta_model/liveops/quests/quest_type.h"

namespace Qel::Lumo::Client {

/// One tab of the quests screen: a faction, or a text id. A live event's tab is its event id with a postfix.
class QuestTab {
public:
    static constexpr const char* TabPostFix = "_quests_event_tab";

    static QuestTab Main() { return QuestTab(std::string("quests_window_main_tab")); }
    static QuestTab Daily() { return QuestTab(std::string("quests_window_daily_tab")); }
    static QuestTab Weekly() { return QuestTab(std::string("quests_window_weekly_tab")); }
    static QuestTab EventTab(const std::string& eventId) { return QuestTab(eventId + TabPostFix); }

    explicit QuestTab(Model::Faction faction) : _id(faction) {}
    explicit QuestTab(std::string id) : _id(std::move(id)) {}

    /// The faction's name for a faction tab.
    std::string Id() const;
    Maybe<Model::Faction> GetFaction() const;

    static bool IsEventTab(const QuestTab& tab);
    /// The event whose tab it is: the id without the postfix.
    static std::string QuestTabToEventId(const QuestTab& tab);

    std::size_t GetHashCode() const;
    bool operator==(const QuestTab&) const = default;

private:
    std::variant<Model::Faction, std::string> _id;
};

namespace QuestTabExtensions {

/// Event tabs list unique quests, as the main tab does.
Model::QuestType GetQuestTypeFromTab(const QuestTab& tab);
/// Throws for a type that has no tab.
QuestTab ToQuestTab(Model::QuestType questType);

} // namespace QuestTabExtensions

/// The tabs of the quests screen's upper bar.
enum class QuestsNavigationTab : std::int32_t { Quests = 0 };
QEL_ENUM_NAMES(QuestsNavigationTab, Quests);

} // namespace Qel::Lumo::Client
