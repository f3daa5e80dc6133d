#include "platform/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <cstdio>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include "base/exceptions.h"
#include "base/log_sink.h"
#include "base/shared_library.h"
#include "platform/audio/synthesiser.h"

namespace Qel::Platform {
namespace {

/// The sound library and its back ends report on standard error while they look for a device, a dozen lines on a
/// machine without one. What they say goes to the log at debug level instead.
template <class Open>
auto WithStandardErrorLogged(Open open) {
    std::FILE* said = std::tmpfile();
    const int terminal = said != nullptr ? dup(STDERR_FILENO) : -1;
    if (terminal < 0) {
        if (said != nullptr) {
            std::fclose(said);
        }
        return open();
    }
    std::fflush(stderr);
    dup2(fileno(said), STDERR_FILENO);
    auto opened = open();
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
    std::rewind(said);
    char line[512];
    while (std::fgets(line, sizeof line, said) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        LogSink::Write(LogLevel::Debug, text);
    }
    std::fclose(said);
    return opened;
}

/// The calls of the sound library, which is loaded with the first device: a program that opens none, such as a
/// battle played headless, keeps it and the libraries of sound servers under it out of memory.
struct SoundCalls {
    SharedLibrary library{"libopenal.so.1"};
#define QEL_SOUND_CALL(name) decltype(&::name) name = library.Find<decltype(&::name)>(#name)
    QEL_SOUND_CALL(alBufferData);
    QEL_SOUND_CALL(alDeleteBuffers);
    QEL_SOUND_CALL(alDeleteFilters);
    QEL_SOUND_CALL(alDeleteSources);
    QEL_SOUND_CALL(alDistanceModel);
    QEL_SOUND_CALL(alFilterf);
    QEL_SOUND_CALL(alFilteri);
    QEL_SOUND_CALL(alGenBuffers);
    QEL_SOUND_CALL(alGenFilters);
    QEL_SOUND_CALL(alGenSources);
    QEL_SOUND_CALL(alSource3f);
    QEL_SOUND_CALL(alSourcePlay);
    QEL_SOUND_CALL(alSourceStop);
    QEL_SOUND_CALL(alSourcef);
    QEL_SOUND_CALL(alSourcei);
    QEL_SOUND_CALL(alcCloseDevice);
    QEL_SOUND_CALL(alcCreateContext);
    QEL_SOUND_CALL(alcDestroyContext);
    QEL_SOUND_CALL(alcLoopbackOpenDeviceSOFT);
    QEL_SOUND_CALL(alcMakeContextCurrent);
    QEL_SOUND_CALL(alcOpenDevice);
    QEL_SOUND_CALL(alcRenderSamplesSOFT);
#undef QEL_SOUND_CALL
};

/// Loads the library on the first call; null when it is missing, which is as good as a machine without sound.
const SoundCalls* Library() {
    static const std::unique_ptr<SoundCalls> calls = [] {
        try {
            return std::make_unique<SoundCalls>();
        } catch (const IOException& error) {
            LogSink::Write(LogLevel::Debug, error.what());
            return std::unique_ptr<SoundCalls>();
        }
    }();
    return calls.get();
}

/// Once a device is open.
const SoundCalls& Al() {
    return *Library();
}

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::OpenSpeakers() {
    if (Library() == nullptr) {
        return nullptr;
    }
    return Adopt(WithStandardErrorLogged([] { return Al().alcOpenDevice(nullptr); }), {});
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback() {
    if (Library() == nullptr) {
        return nullptr;
    }
    return Adopt(
        Al().alcLoopbackOpenDeviceSOFT(nullptr),
        {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, SampleRate});
}

std::unique_ptr<SoundDevice> SoundDevice::Adopt(ALCdevice* device, std::vector<int> attributes) {
    if (device == nullptr) {
        return nullptr;
    }
    // Without the limiter, which is off by default for float output, several blasts at once would clip.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
    ALCcontext* context = Al().alcCreateContext(device, attributes.data());
    if (context == nullptr) {
        Al().alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(device, context));
}

SoundDevice::SoundDevice(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context), _sources(VoiceCount) {
    Al().alcMakeContextCurrent(_context);
    // The listener stays at the origin: distance is already in each voice's gain.
    Al().alDistanceModel(AL_NONE);
    Al().alGenSources(VoiceCount, _sources.data());
    Al().alGenFilters(1, &_lowPass);
    Al().alFilteri(_lowPass, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
}

SoundDevice::~SoundDevice() {
    Al().alDeleteSources(VoiceCount, _sources.data());
    Al().alDeleteFilters(1, &_lowPass);
    Al().alDeleteBuffers(static_cast<ALsizei>(_clips.size()), _clips.data());
    Al().alcMakeContextCurrent(nullptr);
    Al().alcDestroyContext(_context);
    Al().alcCloseDevice(_device);
}

unsigned SoundDevice::AddClip(std::span<const float> samples) {
    unsigned& clip = _clips.emplace_back();
    Al().alGenBuffers(1, &clip);
    Al().alBufferData(clip, AL_FORMAT_MONO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                      SampleRate);
    return clip;
}

void SoundDevice::Start(std::size_t voice, unsigned clip, bool loop, const VoiceMix& mix) {
    Stop(voice);
    Adjust(voice, mix);
    const unsigned source = _sources.at(voice);
    Al().alSourcei(source, AL_BUFFER, static_cast<ALint>(clip));
    Al().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Al().alSourcePlay(source);
}

void SoundDevice::Adjust(std::size_t voice, const VoiceMix& mix) {
    const unsigned source = _sources.at(voice);
    Al().alSourcef(source, AL_GAIN, mix.gain);
    Al().alSourcef(source, AL_PITCH, mix.pitch);
    Al().alFilterf(_lowPass, AL_LOWPASS_GAINHF, mix.treble);
    Al().alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(_lowPass));
    // OpenAL is right-handed.
    Al().alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
}

void SoundDevice::Stop(std::size_t voice) {
    Al().alSourceStop(_sources.at(voice));
}

std::vector<float> SoundDevice::Render(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    Al().alcRenderSamplesSOFT(_device, samples.data(), frames);
    return samples;
}

} // namespace Qel::Platform
