/*
 * Swaps a loopback device into the world's sound engine, then pulls audio out of it frame by
 * frame. The engine owns that device, and the recorder keeps a plain pointer that holds only while
 * the engine keeps it. Samples pile up in memory until they are written as 16-bit stereo.
 */
#include "platform/audio/sound_recorder.h"

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/audio/sound_engine.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

SoundRecorder::SoundRecorder(SceneWorld& world) {
    auto device = SoundDevice::OpenLoopback();
    if (!device) {
        throw InvalidOperationException("The sound library has no loopback device");
    }
    _device = device.get();
    world.Get<SoundEngine>().SetDevice(std::move(device));
}

void SoundRecorder::Record(float seconds) {
    _seconds += seconds;
    // Counting from the total time stops rounding from adding up: steps of 1/60 s give 533, 533,
    // then 534 frames. Each frame is two samples.
    const auto frames = static_cast<std::size_t>(_seconds * SampleRate) - _samples.size() / 2;
    const std::vector<float> heard = _device->Render(static_cast<int>(frames));
    _samples.insert(_samples.end(), heard.begin(), heard.end());
}

void SoundRecorder::SaveWav(const std::filesystem::path& path) const {
    constexpr int Pcm = 1;
    constexpr int Channels = 2;
    constexpr int SampleBytes = 2;
    constexpr int FormatBytes = 16;
    constexpr int HeaderBytes = 36;

    std::string file;
    // Low byte first, as the format demands on any machine.
    const auto put = [&file](std::int64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file += static_cast<char>(value >> (8 * i));
        }
    };
    const std::int64_t dataBytes = std::ssize(_samples) * SampleBytes;
    file += "RIFF";
    put(HeaderBytes + dataBytes, 4);
    file += "WAVEfmt ";
    put(FormatBytes, 4);
    put(Pcm, 2);
    put(Channels, 2);
    put(SampleRate, 4);
    put(SampleRate * Channels * SampleBytes, 4);
    put(Channels * SampleBytes, 2);
    put(SampleBytes * 8, 2);
    file += "data";
    put(dataBytes, 4);
    for (const float sample : _samples) {
        // Without the clamp a loud sample would wrap round to the opposite sign.
        put(std::lround(std::clamp(sample, -1.0F, 1.0F) * std::numeric_limits<std::int16_t>::max()), SampleBytes);
    }
    Files::WriteAtomically(path, file);
}

} // namespace Qel::Platform
