#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/handle.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Analytics::Client {
class IAnalyticsClient;
}

namespace Qel::Lumo::Shared {

class ISoundService;

enum class SoundEvents : std::int32_t;

/// Where the battle's analytics events go.
struct AnalyticsClientComponent {
    Analytics::Client::IAnalyticsClient* analyticsClient = nullptr;
};

/// Where the events of the battle tutorial go.
struct ServiceLocatorAnalyticsClientComponent {
    Analytics::Client::IAnalyticsClient* analyticsClient = nullptr;
};

/// The battle's sound service.
struct SoundServiceComponent {
    ISoundService* value = nullptr;
};

/// The object that emits the entity's sounds, and the names of those sounds.
struct SoundMapComponent {
    Handle<SceneObject> go;
    std::map<SoundEvents, std::string> eventMaps;
    std::map<std::string, std::string> customEventMaps;
};

/// Seconds until a released emitter is unregistered, so that its last sound can end.
struct UnregisterSoundTimerComponent {
    float timer = 0;
    Handle<SceneObject> target;
};

} // namespace Qel::Lumo::Shared
