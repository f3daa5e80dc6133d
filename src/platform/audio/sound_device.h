#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/pose.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace Qel::Platform {

/// How a voice is heard now.
struct VoiceMix {
    float gain = 1;
    float pitch = 1;
    float treble = 1;  ///< The share of the high frequencies that is left.
    Vector3 direction; ///< From the listener, in the listener's axes; zero for a sound without a place.
};

/// The speakers, as a fixed number of voices that each play one clip. At most one device is open at a time.
class SoundDevice {
public:
    static constexpr std::size_t VoiceCount = 96;

    /// Nothing when the machine has no working sound output.
    static std::unique_ptr<SoundDevice> OpenSpeakers();
    /// A device that plays only into `Render`.
    static std::unique_ptr<SoundDevice> OpenLoopback();

    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Keeps mono samples as a clip and returns its name.
    unsigned AddClip(std::span<const float> samples);

    void Start(std::size_t voice, unsigned clip, bool loop, const VoiceMix& mix);
    void Adjust(std::size_t voice, const VoiceMix& mix);
    void Stop(std::size_t voice);

    /// The next frames of a loopback device, left and right in turn.
    std::vector<float> Render(int frames);

private:
    static std::unique_ptr<SoundDevice> Adopt(ALCdevice_struct* device, std::vector<int> attributes);
    SoundDevice(ALCdevice_struct* device, ALCcontext_struct* context);

    ALCdevice_struct* _device;
    ALCcontext_struct* _context;
    std::vector<unsigned> _sources;
    std::vector<unsigned> _clips;
    unsigned _lowPass = 0; ///< A source copies its settings when it is attached.
};

} // namespace Qel::Platform
