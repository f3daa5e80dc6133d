#pragma once

#include <map>

#include "base/signal.h"
#include "client/gui/core/dialog_options.h"
#include "platform/scene/ref.h"

namespace Qel::Lumo::Client {

class GUIWidget;
class IGuiViewController;

/// One open dialog.
struct DialogHistoryContainer {
    /// As it was asked for, before any variant was chosen.
    ViewDescription Description;
    std::shared_ptr<IGuiViewController> Controller;
    Ref<GUIWidget> View;
    ShowDialogOptions ShowOptions;
};

using DialogHistoryEntry = std::shared_ptr<const DialogHistoryContainer>;
/// Oldest first.
using ControllersHistory = std::vector<DialogHistoryEntry>;

/// The open dialogs: all of them in one list, and each in the list of its layer.
class GUIHistoryModel {
public:
    GUIHistoryModel();

    const ControllersHistory& AllControllersHistory() const { return _all; }
    const ControllersHistory& HistoryOf(UILayers layer) const { return _historyLayersMap.at(layer); }

    void AddHistory(DialogHistoryEntry entry);
    void RemoveHistory(DialogHistoryEntry entry);
    void UpdateHistory(DialogHistoryEntry entry) const;
    void ClearAllHistory();

    Signal<const DialogHistoryContainer&> OnAddHistory;
    /// With the place that the entry had among all dialogs.
    Signal<const DialogHistoryContainer&, int> OnRemoveHistory;
    Signal<const DialogHistoryContainer&> OnUpdateHistory;
    Signal<> OnAllHistoryClear;

private:
    ControllersHistory _all;
    std::map<UILayers, ControllersHistory> _historyLayersMap;
};

} // namespace Qel::Lumo::Client
