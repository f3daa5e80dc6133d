/*
 * Gives UI tests a fixture that turns YAML into live objects on a canvas and finds them by name.
 * Show swaps the whole tree and runs the frames that settle it, after which the lookups search
 * beneath the current root.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/support/content_sandbox.h"
#include "platform/support/ui_driver.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_content.h"
#include "platform/ui/ui_system.h"
#include "support/log_guard.h"

namespace Qel::Platform {

/// A world with the shipped kit and theme, and a canvas whose units are pixels.
class UiStage : public testing::Test {
protected:
    UiStage() { AddUiContent(assets.Types()); }

    /// Replaces what is shown by the children listed in `yaml`.
    void Show(const std::string& yaml) {
        // The pointer is cleared before the new content is built, because building may throw and
        // the next Show must not destroy the old tree again.
        if (root != nullptr) {
            std::exchange(root, nullptr)->Destroy();
        }
        // The counter gives each asset a name of its own.
        root = &assets.Instantiate(content.Add(Format("Stage{0}", ++shown), "Canvas: {}\nchildren:\n" + yaml));
        player.Frames();
    }

    SceneObject& Named(std::string_view name) const { return *Ref<SceneObject>(root->FindDescendant(name)); }
    RectTransform& ElementOf(std::string_view name) const { return RectTransform::Of(Named(name)); }
    Rect RectOf(std::string_view name) const { return ElementOf(name).ScreenRect(); }
    Vector2 CenterOf(std::string_view name) const { return RectOf(name).Center(); }

    Testing::LogGuard log;
    Testing::ContentSandbox content;
    SceneWorld world;
    // The members below use the world, so it has to be declared before them.
    Assets& assets = Assets::Install(world, content.Folder(), {});
    Testing::UiDriver player{world};
    UiSystem& ui = world.Get<UiSystem>();
    SceneObject* root = nullptr;
    int shown = 0;
};

// googletest finds this overload by itself when a comparison of rectangles fails.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.Min() << " sized " << rect.Size();
}

} // namespace Qel::Platform
