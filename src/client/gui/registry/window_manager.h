#pragma once

#include <any>

#include "platform/assets/content_types.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/routine.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A window that is instantiated once, with its pack, and then shown and closed by type.
class BaseWindow : public SceneComponent {
public:
    /// Stays open when another window is shown in place of the others.
    bool ignoreAutoClose = false;

    void Describe(Fields& fields) override { fields("ignoreAutoClose", ignoreAutoClose); }

    void Show(const std::any& showParams = {});
    virtual void Close();

protected:
    virtual void OnWindowClose() {}
    /// Only when it was hidden.
    virtual void OnWindowShow(const std::any&) {}
    /// At every `Show`.
    virtual void OnWindowActivate(const std::any&) {}
};

/// The window templates of one pack, in the file "UI/<pack>WindowsPack".
struct WindowsPackSettings final : ContentRecord {
    Maybe<std::vector<Ref<BaseWindow>>> windows;
    Ref<BaseWindow> startWindow;

    void Describe(Fields& fields) override;
};

/// Holds the windows of the loaded pack as its children. The GUI root carries the world's one manager.
class WindowManager final : public SceneComponent {
public:
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* Battle = "Battle";
    static constexpr const char* EndBattle = "EndBattle";

    /// Throws when the world has none.
    static WindowManager& Instance(SceneWorld& world);

    /// Destroys the windows of the previous pack, then makes this one's, one a frame.
    Routine LoadWindowsPackWithDelay(std::string packName, bool autoShowMainWindow);
    bool IsReady() const { return _ready; }
    float ReadyProgress() const { return _readyProgress; }
    void CloseAndDestroyAllWindows();

    /// Null when the pack has no such window.
    template <class T>
    T* GetWindowInstance() const {
        return dynamic_cast<T*>(FindWindow(&Is<T>));
    }

    template <class T>
    T* ShowWindow(bool closeOther = false, bool forceClose = false, const std::any& showParams = {}) {
        T* window = GetWindowInstance<T>();
        if (window) {
            if (closeOther) {
                CloseOthers(&Is<T>, forceClose);
            }
            ShowWindow(*window, showParams);
        }
        return window;
    }

    template <class T>
    void CloseWindow() {
        if (T* window = GetWindowInstance<T>()) {
            CloseWindow(*window);
        }
    }

    void ShowWindow(BaseWindow& window, const std::any& showParams = {});
    void ShowStartWindow();
    void CloseWindow(BaseWindow& window);

private:
    using Kind = bool (*)(const BaseWindow*);

    template <class T>
    static bool Is(const BaseWindow* window) {
        return dynamic_cast<const T*>(window) != nullptr;
    }

    BaseWindow* FindWindow(Kind kind) const;
    void CloseOthers(Kind kept, bool forceClose);
    BaseWindow& AddWindow(const BaseWindow& windowTemplate);

    std::vector<Ref<BaseWindow>> _windows;
    std::vector<Ref<BaseWindow>> _openedWindows;
    Ref<BaseWindow> _startWindow;
    float _readyProgress = 0;
    bool _ready = false;
};

} // namespace Qel::Lumo::Client
