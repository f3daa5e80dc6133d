/*
 * Keeps the current highlights as key and value pairs, tells a key's listeners when its value
 * changes or goes away, and records which display groups are taken. Highlight and ResetHighlight
 * change the stored pair before they call the listeners, which therefore read the new state.
 * Listeners and group holders keep a plain pointer to the controller until they are released, so
 * it must outlive any that may still be.
 */
#include "client/screens/content_highlight_controller.h"

#include "base/format.h"
#include "base/text.h"

namespace Qel::Lumo::Client {
namespace {

std::string FullGroupName(const std::string& groupName, const std::string& key) {
    return key + "/" + groupName;
}

} // namespace

std::string HighlightRequiredValue::ToString() const {
    return std::string("HighlightRequiredValue") + " { " + "Value = " + Value.ToString() +
           ", IsAny = " + (IsAny() ? "True" : "False") + " }";
}

void HighlightListener::Unsubscribe() {
    // The pointer is cleared before the call, so a second Unsubscribe finds null and does nothing.
    // The controller's list may hold the last reference to this listener, so no member may be
    // touched after RemoveListener.
    if (auto* controller = std::exchange(_controller, nullptr)) {
        controller->RemoveListener(Key, *this);
    }
}

void HighlightGroupHolder::Release() {
    if (auto* controller = std::exchange(_controller, nullptr)) {
        controller->ReleaseGroup(_group, _key);
    }
}

std::string ContentHighlightController::Fold(const std::string& key) {
    return Text::ToLower(key);
}

bool ContentHighlightController::HasHighlightFor(const std::string& key) const {
    return _highlights.contains(Fold(key));
}

bool ContentHighlightController::IsHighlighted(const std::string& key, const HighlightRequiredValue& required) const {
    const auto found = _highlights.find(Fold(key));
    if (found == _highlights.end()) {
        return false;
    }
    return required.IsAny() || Text::EqualsIgnoreCase(found->second, *required.Value);
}

void ContentHighlightController::Highlight(const std::string& key, const std::string& value) {
    // The same value again, even in another case, calls no listener and leaves the stored
    // spelling; a different value replaces it and notifies.
    if (IsHighlighted(key, HighlightRequiredValue::Specified(value))) {
        return;
    }
    _highlights.insert_or_assign(Fold(key), value);
    // A listener that an earlier callback removes is still called in this round, since the copied
    // list keeps it alive.
    for (const auto& listener : ListenersOf(key)) {
        if (listener->OnHighlighted) {
            listener->OnHighlighted();
        }
    }
}

void ContentHighlightController::ResetHighlight(const std::string& key) {
    if (!_highlights.erase(Fold(key))) {
        return;
    }
    for (const auto& listener : ListenersOf(key)) {
        if (listener->OnHighlightReset) {
            listener->OnHighlightReset();
        }
    }
}

void ContentHighlightController::ResetAllHighlights() {
    // The keys are copied out first because ResetHighlight erases from the map being read. A
    // highlight that a callback adds under a key outside this copy stays set.
    std::vector<std::string> keys;
    for (const auto& [key, value] : _highlights) {
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        ResetHighlight(key);
    }
}

bool ContentHighlightController::IsGroupFree(const std::string& groupName, const std::string& key) const {
    return !_takenGroups.contains(FullGroupName(groupName, key));
}

HighlightGroupHolder ContentHighlightController::TakeGroup(const std::string& groupName, const std::string& key) {
    const std::string fullName = FullGroupName(groupName, key);
    // The insert both checks and takes the name. Case counts here, unlike for highlights:
    // "Shop/panel" and "shop/panel" are two groups.
    if (!_takenGroups.insert(fullName).second) {
        throw ArgumentException("Group(`" + fullName + "`) already taken");
    }
    return {key, groupName, *this};
}

void ContentHighlightController::ReleaseGroup(const std::string& groupName, const std::string& key) {
    _takenGroups.erase(FullGroupName(groupName, key));
}

std::shared_ptr<HighlightListener>
ContentHighlightController::AddListener(const std::string& key, Action<> onHighlighted, Action<> onHighlightReset) {
    auto listener =
        std::make_shared<HighlightListener>(key, std::move(onHighlighted), std::move(onHighlightReset), *this);
    _listeners.try_emplace(Fold(key)).first->second.push_back(listener);
    return listener;
}

void ContentHighlightController::RemoveListener(const std::string& key, const HighlightListener& listener) {
    if (auto* listeners = _listeners.Find(Fold(key))) {
        std::erase_if(*listeners, [&](const auto& each) { return each.get() == &listener; });
    }
}

ContentHighlightController::Listeners ContentHighlightController::ListenersOf(const std::string& key) const {
    const auto found = _listeners.find(Fold(key));
    return found == _listeners.end() ? Listeners() : found->second;
}

namespace TabHighlightHelper {

bool IsHighlighted(const LobbyMenuTab& tab, const Maybe<LobbyMenuTab>& highlightedTab) {
    if (!highlightedTab) {
        return false;
    }
    // These rules work one way: highlighted quests light the main screen here and the quests tab
    // by the last comparison, but a highlighted main screen does not light the quests tab.
    if (*highlightedTab == LobbyMenuTab::Quests && tab == LobbyMenuTab::MainScreen) {
        return true;
    }
    if ((*highlightedTab == LobbyMenuTab::ArmoryWeapons || *highlightedTab == LobbyMenuTab::ArmoryCharacters) &&
        tab == LobbyMenuTab::Hangar) {
        return true;
    }
    return *highlightedTab == tab;
}

} // namespace TabHighlightHelper

} // namespace Qel::Lumo::Client
