#pragma once

#include <filesystem>
#include <memory>

#include "backend/host/game_meta.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"

namespace Qel::Lumo::Backend {

/// The meta server of a game that has no other. Every login gives the one player saved in `dataFolder`, and every
/// request is answered inside its call. Configuration versions count from 1 in each folder, so a client must not
/// cache them together with another server's.
std::shared_ptr<Engine::TestKitGatewayTransport> OpenLocalGateway(const std::filesystem::path& dataFolder,
                                                                  const GameMeta& game);

} // namespace Qel::Lumo::Backend
