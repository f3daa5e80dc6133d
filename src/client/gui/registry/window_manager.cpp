/*
 * Loads a named pack of window templates, keeps a hidden instance of each and shows or closes them
 * on request. Loading is a routine spread over frames: it destroys the old windows, unloads unused
 * assets, waits for the pack and then adds one window per frame. _windows holds the loaded windows
 * and _openedWindows those shown through ShowWindow. Close through CloseWindow, because
 * BaseWindow::Close alone leaves the window in the second list.
 */
#include "client/gui/registry/window_manager.h"

#include "platform/assets/assets.h"

namespace Qel::Lumo::Client {

void BaseWindow::Show(const std::any& showParams) {
    Object().SetSiblingIndex(-1);
    if (!Object().IsActiveInHierarchy()) {
        Object().SetActive(true);
        OnWindowShow(showParams);
    }
    // Runs at every Show, while OnWindowShow is skipped for a window that is already active in the
    // hierarchy.
    OnWindowActivate(showParams);
}

void BaseWindow::Close() {
    if (Object().IsActive()) {
        Object().SetActive(false);
        OnWindowClose();
    }
}

void WindowsPackSettings::Describe(Fields& fields) {
    fields("windows", windows);
    fields("startWindow", startWindow);
}

WindowManager& WindowManager::Instance(SceneWorld& world) {
    auto* manager = world.FindFirst<WindowManager>();
    if (!manager) {
        throw InvalidOperationException("No scene has a WindowManager.");
    }
    return *manager;
}

Routine WindowManager::LoadWindowsPackWithDelay(std::string packName, bool autoShowMainWindow) {
    Assets& assets = World().Get<Assets>();
    // Stays false until the last window is added, so a load that ends early never reports itself
    // ready.
    _ready = false;
    _readyProgress = 0;
    CloseAndDestroyAllWindows();
    co_yield NextFrame;
    for (const float progress : {0.05F, 0.1F}) {
        _readyProgress = progress;
        assets.UnloadUnused();
        co_yield NextFrame;
    }

    const auto request = assets.Request<ContentRecord>("UI/" + packName + "WindowsPack");
    while (!request->isDone) {
        co_yield NextFrame;
    }
    if (!request->Succeeded()) {
        LogSink::WriteException("Window asset is empty", request->error);
        co_return;
    }
    const auto pack = std::dynamic_pointer_cast<WindowsPackSettings>(request->asset);
    if (!pack) {
        co_return;
    }
    if (!pack->windows) {
        LogSink::Write(LogLevel::Error, "Template Windows are empty");
        co_return;
    }

    for (const Ref<BaseWindow>& windowTemplate : *pack->windows) {
        BaseWindow& window = AddWindow(*windowTemplate);
        if (windowTemplate == pack->startWindow) {
            _startWindow = window;
        }
        // AddWindow has already counted this window: with 4 in the pack, the first gives Lerp(0.5,
        // 1, 0.25) = 0.625 and the last gives 1.
        _readyProgress = Lerp(0.5F, 1, static_cast<float>(_windows.size()) / static_cast<float>(pack->windows->size()));
        co_yield NextFrame;
    }
    _ready = true;
    _readyProgress = 1;
    if (autoShowMainWindow) {
        ShowStartWindow();
    }
}

BaseWindow& WindowManager::AddWindow(const BaseWindow& windowTemplate) {
    SceneObject& instance = World().Instantiate(windowTemplate.Object(), &Object());
    instance.SetName(windowTemplate.Object().Name());
    BaseWindow& window = *_windows.emplace_back(instance.Get<BaseWindow>());
    // Hides the new instance until it is shown. If the template was active, OnWindowClose runs
    // here before any OnWindowShow.
    window.Close();
    LogSink::Write(LogLevel::Debug, "Loaded window " + instance.Name());
    return window;
}

void WindowManager::CloseAndDestroyAllWindows() {
    if (_windows.empty()) {
        return;
    }
    // The list is emptied before the loop, so code run by a closing window finds no windows
    // through FindWindow.
    for (const Ref<BaseWindow>& window : std::exchange(_windows, {})) {
        if (window) {
            CloseWindow(*window);
            window->Object().Destroy();
        }
    }
    _openedWindows.clear();
    _startWindow = nullptr;
    LogSink::Write(LogLevel::Debug, "Close And Destroy All Windows");
}

void WindowManager::ShowWindow(BaseWindow& window, const std::any& showParams) {
    window.Show(showParams);
    // Showing an open window again must not list it twice.
    if (std::ranges::count(_openedWindows, Ref<BaseWindow>(window)) == 0) {
        _openedWindows.emplace_back(window);
    }
}

void WindowManager::ShowStartWindow() {
    if (_startWindow) {
        ShowWindow(*_startWindow);
    }
}

void WindowManager::CloseWindow(BaseWindow& window) {
    window.Close();
    std::erase(_openedWindows, Ref<BaseWindow>(window));
}

BaseWindow* WindowManager::FindWindow(Kind kind) const {
    const auto found = std::ranges::find_if(_windows, kind, &Ref<BaseWindow>::Get);
    return found != _windows.end() ? found->Get() : nullptr;
}

void WindowManager::CloseOthers(Kind kept, bool forceClose) {
    // Loops over a copy, because CloseWindow erases from _openedWindows.
    for (const Ref<BaseWindow>& window : std::vector(_openedWindows)) {
        if (window && !kept(window.Get()) && (forceClose || !window->ignoreAutoClose)) {
            CloseWindow(*window);
        }
    }
}

} // namespace Qel::Lumo::Client
