#pragma once

#include "base/date_time.h"
#include "client/core/localization/localization_manager.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Client {

/// The key patterns by which screens name the things of the game.
namespace LocalizationExtensions {

std::string GetGameModeName(const ILocalizationManager& localization, const Qel::Lumo::Meta::Model::GameMode& mode);

/// The span in its largest unit, rounded up: "2h", or in the long format "2 hours".
std::string GetTimerText(const ILocalizationManager& localization, TimeSpan timespan, bool useLongFormat = false);

}

}
