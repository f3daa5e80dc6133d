/*
 * Reads a tab whose id is either a faction or a text, and converts between tabs, event ids and
 * quest types. An event tab is told apart by the postfix in its id alone. Quest types map only to
 * the three fixed text tabs.
 */
#include "client/screens/quest_tab.h"

#include "base/exceptions.h"
#include "base/text.h"

namespace Qel::Lumo::Client {

std::string QuestTab::Id() const {
    if (const auto* faction = std::get_if<Model::Faction>(&_id)) {
        return faction->Name();
    }
    return std::get<std::string>(_id);
}

Maybe<Model::Faction> QuestTab::GetFaction() const {
    if (const auto* faction = std::get_if<Model::Faction>(&_id)) {
        return *faction;
    }
    return {};
}

bool QuestTab::IsEventTab(const QuestTab& tab) {
    return tab.Id().find(TabPostFix) != std::string::npos;
}

std::string QuestTab::QuestTabToEventId(const QuestTab& tab) {
    // The id `winter_quests_event_tab` gives `winter`; an id without the postfix comes back
    // unchanged.
    return Text::Replace(tab.Id(), TabPostFix, "");
}

// Hashes whichever alternative is held, in step with the defaulted equality that compares the same
// variant.
std::size_t QuestTab::GetHashCode() const {
    if (const auto* faction = std::get_if<Model::Faction>(&_id)) {
        return faction->GetHashCode();
    }
    return std::hash<std::string>()(std::get<std::string>(_id));
}

namespace QuestTabExtensions {

Model::QuestType GetQuestTypeFromTab(const QuestTab& tab) {
    if (tab == QuestTab::Daily()) {
        return Model::QuestType::Daily;
    }
    if (tab == QuestTab::Weekly()) {
        return Model::QuestType::Weekly;
    }
    return Model::QuestType::Unique;
}

QuestTab ToQuestTab(Model::QuestType questType) {
    switch (questType) {
    case Model::QuestType::Unique:
        return QuestTab::Main();
    case Model::QuestType::Daily:
        return QuestTab::Daily();
    case Model::QuestType::Weekly:
        return QuestTab::Weekly();
    }
    throw ArgumentOutOfRangeException("tab");
}

} // namespace QuestTabExtensions

} // namespace Qel::Lumo::Client
