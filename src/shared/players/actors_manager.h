/*
 * Declares how a room obtains its bot and player actors, as an interface that systems can depend
 * on and the implementation that fills the server context.
 */
#pragma once

#include <string>

#include "base/maybe.h"
#include "shared/foundation/team.h"
#include "shared/netcode/srv_actor.h"

namespace Qel::Lumo::Shared {

// A forward declaration is enough, as the constructor only binds a reference; the source file
// includes the full type to read the time.
class ITimeService;

/// Makes the actors of a room, each with empty statistics.
class IActorsManager {
public:
    virtual ~IActorsManager() = default;

    virtual SrvActor CreateBotActor(Team team, Maybe<std::string> dropTeamName) = 0;
    virtual SrvActor CreatePlayerActor(const PlayerId& playerId, Team team) = 0;
};

/// Numbers them from 1.
class ActorsManager final : public IActorsManager {
public:
    ActorsManager(Contexts& contexts, const ITimeService& time) : _contexts(contexts), _time(time) {}

    SrvActor CreateBotActor(Team team, Maybe<std::string> dropTeamName) override;
    SrvActor CreatePlayerActor(const PlayerId& playerId, Team team) override;

private:
    ServerEntity& CreateActor();

    // Contexts and clock are held by reference and must outlive the manager.
    Contexts& _contexts;
    const ITimeService& _time;
    DefaultActorIdentityFactory _actorIdentity;
};

} // namespace Qel::Lumo::Shared
