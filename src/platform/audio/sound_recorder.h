#pragma once

#include <filesystem>
#include <span>
#include <vector>

namespace Qel::Platform {

class SceneWorld;
class SoundDevice;

/// Takes the place of a world's speakers, and keeps what they would have played. Sounds that are playing stop.
class SoundRecorder {
public:
    explicit SoundRecorder(SceneWorld& world);

    /// Call it after each frame, with that frame's length.
    void Record(float seconds);
    /// Left and right in turn, at `SampleRate`.
    std::span<const float> Samples() const { return _samples; }
    void SaveWav(const std::filesystem::path& path) const;

private:
    SoundDevice* _device;
    std::vector<float> _samples;
    double _seconds = 0;
};

} // namespace Qel::Platform
