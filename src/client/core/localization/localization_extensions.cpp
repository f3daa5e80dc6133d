#include "client/core/localization/localization_extensions.h"

#include "base/numbers.h"

namespace Qel::Lumo::Client {

std::string LocalizationExtensions::GetGameModeName(const ILocalizationManager& localization,
                                                    const Qel::Lumo::Meta::Model::GameMode& mode) {
    return localization.GetTranslate("mode_" + mode.Code());
}

std::string LocalizationExtensions::GetTimerText(const ILocalizationManager& localization, TimeSpan timespan,
                                                 bool useLongFormat) {
    const auto text = [&](const char* longKey, const char* shortKey, double total) {
        return localization.GetTranslate(useLongFormat ? longKey : shortKey, CeilToInt(total));
    };
    if (timespan.Days() >= 1) {
        return text("timer_days", "timer_d", timespan.TotalDays());
    }
    if (timespan.Hours() >= 1) {
        return text("timer_hours", "timer_h", timespan.TotalHours());
    }
    if (timespan.Minutes() >= 1) {
        return text("timer_minutes", "timer_m", timespan.TotalMinutes());
    }
    return text("timer_seconds", "timer_s", timespan.TotalSeconds());
}

}
