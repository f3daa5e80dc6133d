/*
 * A test fixture that joins a scene world to a sandbox of content, so a test can show templates,
 * look up components by object name and let time pass in fixed frames.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "platform/support/content_sandbox.h"
#include "support/log_guard.h"

namespace Qel::Testing {

/// A world with the shipped content and every component of the platform.
class Stage : public testing::Test {
protected:
    /// Instantiates a template written in place.
    Platform::SceneObject& Show(const std::string& yaml) {
        return assets.Instantiate(content.Add(Format("Stage{0}", ++_shown), yaml));
    }

    template <class T>
    T& Part(std::string_view objectName) const {
        return Platform::Ref<Platform::SceneObject>(world.FindObject(objectName))->Get<T>();
    }

    void Run(float seconds) {
        constexpr float FrameSeconds = 0.02F;
        // Stopping at half a frame absorbs rounding: 0.1 s gives five ticks, whatever tiny
        // remainder is left.
        for (float left = seconds; left > FrameSeconds / 2; left -= FrameSeconds) {
            world.Tick(FrameSeconds);
        }
    }

    LogGuard log;
    ContentSandbox content;
    Platform::SceneWorld world;
    // Installed from the world and the content folder, so both must be declared above it.
    Platform::Assets& assets = Platform::Assets::Install(world, content.Folder(), Platform::PlatformContent());

private:
    int _shown = 0;
};

} // namespace Qel::Testing
