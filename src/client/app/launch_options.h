#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/maybe.h"
#include "client/analytics/analytics_client.h"
#include "client/app/quick_start.h"
#include "shared/namespaces.h"

namespace Qel::Meta::Engine {
class IGatewayTransport;
}

namespace Qel::Lumo::Client {

/// What the program that starts the game decides. Every step and state can resolve it.
struct LaunchOptions {
    /// Preferences, caches and the saved player. It is made if it is missing.
    std::filesystem::path dataFolder;
    /// Empty for the game's own.
    std::filesystem::path contentFolder;
    /// Logs in with this identity in place of the device's.
    Maybe<std::string> playerId;
    /// For a run with nobody at the controls: the terms count as accepted.
    bool acceptsTerms = false;
    /// Asks for a battle at the first entry into the lobby, for runs with nobody at the controls. Without it the player
    /// starts on the lobby's main screen.
    bool goesToBattle = false;
    /// For runs about something else: a new player skips both tutorials, as the environments' `skipTutor` and
    /// `skipMetaTutor` would have it.
    bool skipsTutorials = false;
    QuickStart quickStart;
    /// For developers: battles hosted in this process honour the developer console's battle commands in every mode,
    /// not only in the tutorial.
    bool allowsBattleCheats = false;
    Analytics::Client::AnalyticsSinks analyticsSinks;
    /// For tools: stands between the client and the in-process meta server, and may answer in its place.
    std::function<std::shared_ptr<Engine::IGatewayTransport>(std::shared_ptr<Engine::IGatewayTransport>)>
        interceptsLocalGateway;
};

} // namespace Qel::Lumo::Client
