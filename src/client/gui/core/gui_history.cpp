/*
 * Keeps the open dialogs in one common list and in a list per layer, and raises its signals after
 * both have changed, so listeners see the new state.
 */
#include "client/gui/core/gui_history.h"

namespace Qel::Lumo::Client {

GUIHistoryModel::GUIHistoryModel() {
    // Gives each layer an empty list, so that `at` finds one before any dialog opens there.
    for (const auto& layer : EnumEntries<UILayers>()) {
        _historyLayersMap.try_emplace(layer.value);
    }
}

void GUIHistoryModel::AddHistory(DialogHistoryEntry entry) {
    _historyLayersMap.at(entry->ShowOptions.Layer).push_back(entry);
    _all.push_back(entry);
    OnAddHistory.Raise(*entry);
}

void GUIHistoryModel::RemoveHistory(DialogHistoryEntry entry) {
    const auto found = std::ranges::find(_all, entry);
    // Taken before the erase: with A, B and C open, removing B reports 1.
    const int index = found == _all.end() ? 0 : static_cast<int>(found - _all.begin());
    std::erase(_all, entry);
    std::erase(_historyLayersMap.at(entry->ShowOptions.Layer), entry);
    OnRemoveHistory.Raise(*entry, index);
}

void GUIHistoryModel::UpdateHistory(DialogHistoryEntry entry) const {
    if (std::ranges::count(_all, entry) > 0) {
        OnUpdateHistory.Raise(*entry);
    }
}

void GUIHistoryModel::ClearAllHistory() {
    _all.clear();
    for (auto& [layer, history] : _historyLayersMap) {
        history.clear();
    }
    OnAllHistoryClear.Raise();
}

} // namespace Qel::Lumo::Client
