/*
 * Passes each report on to the handlers of its signal and keeps their exceptions away from the
 * service that raised it. The public methods only pair a signal with the name to log, and one
 * shared template does the raising and catching. A failed raise therefore looks to the caller like
 * a successful one.
 */
#include "client/core/application_callbacks.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.Flow.ApplicationCallbacks");

template <class TSignal, class... TArgs>
void Raise(std::string_view callbackName, const TSignal& handlers, const TArgs&... arguments) {
    try {
        handlers.Raise(arguments...);
    } catch (...) {
        // Only the quality change passes two arguments, so it alone logs the first wording; the
        // others pass one or three.
        Log.Error(std::current_exception(),
                  sizeof...(arguments) == 2 ? "Error on raise '{0}' application callback"
                                            : "Error on raise application callback: '{0}'",
                  callbackName);
    }
}

} // namespace

void ApplicationCallbacks::RaisePlayerAuthorized(const Model::LumoPlayer& player) const {
    Raise("OnPlayerAuthorized", OnPlayerAuthorized, player);
}

void ApplicationCallbacks::RaiseGameQualityChanged(int oldQualityLevel, int newQualityLevel) const {
    Raise("OnGameQualityChanged", OnGameQualityChanged, oldQualityLevel, newQualityLevel);
}

void ApplicationCallbacks::RaiseLoadProcessStepStarted(const std::string& stepName) const {
    Raise("OnLoadProcessStepStarted", OnLoadProcessStepStarted, stepName);
}

void ApplicationCallbacks::RaiseLoadProcessStepUpdate(const std::string& stepName, TimeSpan elapsed,
                                                      const std::string& reason) const {
    Raise("OnLoadProcessStepUpdate", OnLoadProcessStepUpdate, stepName, elapsed, reason);
}

// Reached through RaiseGameSettingChanged, which has already compared the typed values and turned
// them into text.
void ApplicationCallbacks::RaiseSettingTexts(const std::string& settingName, const std::string& oldValue,
                                             const std::string& newValue) const {
    Raise("OnGameSettingChanged", OnGameSettingChanged, settingName, oldValue, newValue);
}

} // namespace Qel::Lumo::Client
