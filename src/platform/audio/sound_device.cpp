#include "platform/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <cstdio>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include "base/log_sink.h"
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

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::OpenSpeakers() {
    return Adopt(WithStandardErrorLogged([] { return alcOpenDevice(nullptr); }), {});
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback() {
    return Adopt(alcLoopbackOpenDeviceSOFT(nullptr), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                      ALC_FLOAT_SOFT, ALC_FREQUENCY, SampleRate});
}

std::unique_ptr<SoundDevice> SoundDevice::Adopt(ALCdevice* device, std::vector<int> attributes) {
    if (device == nullptr) {
        return nullptr;
    }
    // Without the limiter, which is off by default for float output, several blasts at once would clip.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(device, context));
}

SoundDevice::SoundDevice(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context), _sources(VoiceCount) {
    alcMakeContextCurrent(_context);
    // The listener stays at the origin: distance is already in each voice's gain.
    alDistanceModel(AL_NONE);
    alGenSources(VoiceCount, _sources.data());
    alGenFilters(1, &_lowPass);
    alFilteri(_lowPass, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
}

SoundDevice::~SoundDevice() {
    alDeleteSources(VoiceCount, _sources.data());
    alDeleteFilters(1, &_lowPass);
    alDeleteBuffers(static_cast<ALsizei>(_clips.size()), _clips.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

unsigned SoundDevice::AddClip(std::span<const float> samples) {
    unsigned& clip = _clips.emplace_back();
    alGenBuffers(1, &clip);
    alBufferData(clip, AL_FORMAT_MONO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size_bytes()), SampleRate);
    return clip;
}

void SoundDevice::Start(std::size_t voice, unsigned clip, bool loop, const VoiceMix& mix) {
    Stop(voice);
    Adjust(voice, mix);
    const unsigned source = _sources.at(voice);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(clip));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void SoundDevice::Adjust(std::size_t voice, const VoiceMix& mix) {
    const unsigned source = _sources.at(voice);
    alSourcef(source, AL_GAIN, mix.gain);
    alSourcef(source, AL_PITCH, mix.pitch);
    alFilterf(_lowPass, AL_LOWPASS_GAINHF, mix.treble);
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(_lowPass));
    // OpenAL is right-handed.
    alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
}

void SoundDevice::Stop(std::size_t voice) {
    alSourceStop(_sources.at(voice));
}

std::vector<float> SoundDevice::Render(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    alcRenderSamplesSOFT(_device, samples.data(), frames);
    return samples;
}

} // namespace Qel::Platform
