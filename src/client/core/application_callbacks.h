#pragma once

#include <string>

#include "base/date_time.h"
#include "base/format.h"
#include "base/signal.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

/// What services report without knowing who listens: `world.Get<ApplicationCallbacks>()`. A handler that throws is
/// logged, and ends that raise.
class ApplicationCallbacks {
public:
    Signal<const Model::LumoPlayer&> OnPlayerAuthorized;
    /// The old level and the new one.
    Signal<int, int> OnGameQualityChanged;
    /// The setting's name, and the texts of its old and new values.
    Signal<const std::string&, const std::string&, const std::string&> OnGameSettingChanged;
    Signal<const std::string&> OnLoadProcessStepStarted;
    /// The step's name, how long it has run, and how it stands.
    Signal<const std::string&, TimeSpan, const std::string&> OnLoadProcessStepUpdate;

    void RaisePlayerAuthorized(const Model::LumoPlayer& player) const;
    void RaiseGameQualityChanged(int oldQualityLevel, int newQualityLevel) const;
    void RaiseLoadProcessStepStarted(const std::string& stepName) const;
    void RaiseLoadProcessStepUpdate(const std::string& stepName, TimeSpan elapsed, const std::string& reason) const;

    /// Raises nothing when the values are equal.
    template <class T>
    void RaiseGameSettingChanged(const std::string& settingName, const T& oldValue, const T& newValue) const {
        if (oldValue != newValue) {
            RaiseSettingTexts(settingName, ToText(oldValue), ToText(newValue));
        }
    }

private:
    void RaiseSettingTexts(const std::string& settingName, const std::string& oldValue,
                           const std::string& newValue) const;
};

} // namespace Qel::Lumo::Client
