#pragma once

#include "base/ordered_map.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/core/gui_manager.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// A screen that can be hidden without being closed.
class ICacheScreen {
public:
    virtual ~ICacheScreen() = default;
    virtual void SetActive(bool isActive) = 0;
};

/// Keeps screens that are costly to build open but hidden, and hands the same controllers out again.
class GuiScreensCache final : public IDisposable {
public:
    explicit GuiScreensCache(IGuiManager& guiManager) : _guiManager(guiManager) {}

    /// Opens the main screen and the armory shop, hidden, as the lobby is entered. Twice fails: they are cached.
    /// It lives with the lobby's screens, which it names.
    void Init();

    /// Opens the screen on first use. The caller switches it on.
    template <std::derived_from<ICacheScreen> TScreen>
    TScreen& Get(const ViewDescription& screenDescription) {
        const auto* cached = _cache.Find(screenDescription.PathToTemplate());
        if (!cached) {
            return LoadScreen<TScreen>(screenDescription);
        }
        auto* screen = dynamic_cast<TScreen*>(cached->get());
        if (!screen) {
            throw InvalidCastException(screenDescription.PathToTemplate() + " is cached as another kind of screen");
        }
        return *screen;
    }

    template <std::derived_from<ICacheScreen> TScreen>
    TScreen& LoadScreen(const ViewDescription& screenDescription) {
        const auto screen = _guiManager.CreateDialog<TScreen>(screenDescription, ShowDialogOptions::DefaultScreenOption,
                                                              ResourcesContextsMap::CommonUi);
        screen->SetActive(false);
        _cache.Add(screenDescription.PathToTemplate(), screen);
        return *screen;
    }

    /// Closes every cached screen.
    void Dispose() override {
        for (const auto& [path, screen] : std::exchange(_cache, {})) {
            screen->Close();
        }
    }

private:
    IGuiManager& _guiManager;
    OrderedMap<std::string, std::shared_ptr<IGuiViewController>> _cache;
};

} // namespace Qel::Lumo::Client
