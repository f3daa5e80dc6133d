#pragma once

#include <filesystem>
#include <memory>

#include "backend/host/game_meta.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"

namespace Qel::Lumo::Backend {

/// The meta server of a game that has no other. Every login gives the one player saved in `dataFolder`, and every
/// request is answered inside its call. Configuration versions count from 1 in each folder, so a client must not
/// cache them together with another server's. The games that it matches name `battleHost`, where the client plays
/// them itself.
std::shared_ptr<Engine::TestKitGatewayTransport> OpenLocalGateway(const std::filesystem::path& dataFolder,
                                                                  const GameMeta& game,
                                                                  const std::string& battleHost = "127.0.0.1");

} // namespace Qel::Lumo::Backend
