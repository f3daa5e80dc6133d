// No upload of any kind crashes a room or lets its sender touch another player's robot.
#include <fuzzer/FuzzedDataProvider.h>

#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/server_uploads.h"

using namespace Qel::Lumo::Shared;

namespace {

// The actor and the uploaded message carry the same id, which ties the upload to actor 1.
const PlayerId Sender("sender");

// The owner's number serves as actor id and as replication id, so the robots made for 1 and 2
// differ in both.
ServerEntity& AddRobot(ServerContext& server, int owner) {
    ServerEntity& robot = server.CreateEntity();
    robot.AddCharacter({});
    robot.AddOwnerId({RukActorId(owner)});
    robot.AddReplication({});
    robot.AddReplicationId({static_cast<std::uint32_t>(owner)});
    return robot;
}

} // namespace

// Sets up a small world with a sender who owns robot 1 and a foreign robot 2, lets the sender
// upload arbitrary bytes, and aborts if the foreign robot's set of components has changed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Contexts contexts;
    // Made once, like the contexts it refers to; Reset clears the world between inputs instead.
    static AutoReplication<ServerEntity> rules(contexts.server());
    contexts.Reset();
    ServerContext& server = contexts.server();
    server.SetGame({});
    ServerEntity& actor = server.CreateEntity();
    actor.AddActor({RukActorId(1)});
    actor.AddSrvPlayerIdentity({Sender});
    AddRobot(server, 1);
    const ServerEntity& foreign = AddRobot(server, 2);
    rules.ApplyAutoReplications();
    // Taken after the replication rules have run, so that what they add to the robot doesn't count
    // as a change.
    const ComponentMask before = foreign.Components();

    Systems readers;
    readers.Add<ReflectMetaDataOnServerSystem>(contexts);
    readers.Add<ReplicateClientStateOnServerSystem>(contexts);
    FuzzedDataProvider input(data, size);
    NetSyncState state;
    // Part 1 of 1, so the upload is complete in itself and waits for no further parts.
    state.partsCount = state.partNumber = 1;
    state.channel = input.ConsumeIntegralInRange<std::uint8_t>(0, 4);
    state.entitiesCount = input.ConsumeIntegralInRange<std::uint32_t>(0, 8);
    // Must be read last, since it takes all that is left. The count above is drawn separately and
    // may disagree with these bytes.
    state.entitiesStateBytes = input.ConsumeRemainingBytes<std::uint8_t>();
    NetworkEntity& message = contexts.network().CreateEntity();
    message.AddSrvNetworkMessage({Sender, nullptr});
    message.AddNetworkMessage({MakeMessage(std::move(state))});
    try {
        readers.Execute();
    } catch (const Qel::Exception&) {
        // A malformed upload. The pipeline logs that.
    }
    // Stands after the try, so a refused upload is checked too: a reader may have changed
    // something before it threw.
    if (foreign.Components() != before) {
        std::abort();
    }
    return 0;
}
