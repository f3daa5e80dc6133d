#include "platform/audio/audio_content.h"

#include "platform/assets/assets.h"
#include "platform/audio/sound_engine.h"

namespace Qel::Platform {

void AddAudioContent(ContentTypes& types) {
    types.Add<SoundEmitter>("SoundEmitter");
    // The files name each other's events, so they are sound only together, as the engine reads them.
    types.AddFormat("Sounds", [](Assets& assets, const std::string&) { assets.World().Get<SoundEngine>(); });
}

} // namespace Qel::Platform
