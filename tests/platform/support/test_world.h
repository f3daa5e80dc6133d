#pragma once

#include <string>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "support/log_guard.h"

namespace Qel::Testing {

/// A headless world over an empty content folder, which the test fills. An unexpected logged error fails the test.
struct TestWorld {
    static constexpr float FrameSeconds = 1.0F / 60;

    LogGuard log;
    TemporaryFolder folder;
    Platform::SceneWorld world;
    Platform::Assets& assets = Platform::Assets::Install(world, folder.Path(), Platform::PlatformContent());

    void Write(const std::string& path, const std::string& yaml) const {
        Files::WriteAtomically(folder.Path() / (path + ".yaml"), yaml);
    }

    /// Writes a template under a new name and instantiates it.
    Platform::SceneObject& Spawn(const std::string& yaml) {
        const std::string path = Format("Spawned{0}", assets.List().size());
        Write(path, yaml);
        return assets.Instantiate(path);
    }

    void Pass(float seconds) {
        for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) {
            world.Tick(FrameSeconds);
        }
    }
};

} // namespace Qel::Testing
