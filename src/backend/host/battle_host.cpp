/*
 * Receives datagrams from battle clients, takes the clients into rooms and runs the rooms at a
 * fixed frame rate. A join spans several frames: BeginJoin checks the request and starts a player
 * lookup at the meta server, ServiceClient sees the lookup complete, and FinishJoin admits and
 * binds the peer. From then on, Handle uses the binding to pass messages to the room. The
 * callbacks and the frame share _clients, whose entries are made on connection and erased at the
 * end of a frame.
 */
#include "backend/host/battle_host.h"

#include <algorithm>
#include <chrono>

#include "ecs_world/contexts.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Backend {

using namespace Shared;

namespace {

const Logger Log("BattleHost");

/// What a client sends to measure its distance: two zeros, a series and an index.
bool IsPing(ByteSpan datagram) {
    // Only the length and the two zeros are checked; the other four bytes can hold anything.
    return datagram.size() == 6 && datagram[0] == 0 && datagram[1] == 0;
}

} // namespace

// Waits for the game config, since the rooms can't be built without it. Listening comes before the
// announcement because, with port 0, the real port is known only once the socket is open.
BattleHost::BattleHost(BattleMetaClient& metaServer, const UdpEndpoint& endpoint)
    : _metaServer(metaServer), _schemaCheckSum(Contexts().GetContextsCheckSum()),
      _rooms(metaServer.GetGameConfig().Result(), metaServer, &metaServer.Teams()) {
    _socket.Listen(endpoint, ClientConnectionKey::Value, MaxPeers, MaxPeersPerAddress);
    metaServer.AnnounceGameServer(endpoint.address, Port()).Result();
}

void BattleHost::Run(const std::stop_token& stop) {
    using Steady = std::chrono::steady_clock;
    // 1000 / 20 gives 50 ms a frame.
    constexpr std::chrono::milliseconds FrameTime(1000 / FramesPerSecond);

    // What a room awaits of the meta server resumes here, between frames.
    TaskContext tasks;
    for (Steady::time_point nextFrame = Steady::now(); !stop.stop_requested();) {
        // Rounded up, so that 0.3 ms left becomes a wait of 1 ms and not a run of polls with no
        // wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextFrame - Steady::now());
        try {
            Poll(TimeSpan::FromMilliseconds(static_cast<double>(left.count())));
            // Poll can return early when something arrives, so the time is checked again. If a
            // frame was due at 100 ms and it is now 103, the next is due at 150; if it is now 170,
            // the next is due at 170, and the missed one is skipped. The due time moves on before
            // the work, so a frame that throws is not repeated at once.
            if (const Steady::time_point now = Steady::now(); now >= nextFrame) {
                // A late frame is not made up for.
                nextFrame = std::max(nextFrame + FrameTime, now);
                tasks.RunPending();
                Service();
            }
        } catch (...) {
            // The loop goes on after a failed poll or frame, so one exception does not end the
            // battles of the other rooms.
            Log.Error(std::current_exception(), "Unexpected error in the battle host");
        }
    }
}

// Clients come first, so that a player whose join finishes in this frame already counts as present
// when the rooms run.
void BattleHost::Service() {
    BattleRooms::Attendance present;
    for (auto& [connection, client] : _clients) {
        ServiceClient(client);
        if (const Maybe<NetworkPeerGameBinding> binding = client.peer->Binding(); binding && client.peer->Connected()) {
            present.emplace(binding->GameId.Value, binding->PlayerId.Value);
        }
    }
    _rooms.Service(present);
    // Erasing waits until the loop above is done, as it would otherwise invalidate that loop's
    // iterator. A room that still shares the peer keeps it alive.
    std::erase_if(_clients, [](const auto& entry) { return !entry.second.peer->Connected(); });
}

void BattleHost::OnPeerConnected(NetPeer& connection) {
    const auto peer = std::make_shared<BattlePeer>(connection, _messageMap, _lines);
    // This creates the entry, and with it starts the stopwatch that JoinTimeout is measured
    // against. The other callbacks look the connection up with at(), which throws for an unknown
    // one.
    _clients[&connection].peer = peer;
    peer->SendReliable(NetworkMessageFactory::FrameGreeting(_messageMap));
}

void BattleHost::OnPeerDisconnected(NetPeer& connection, DisconnectReason reason) {
    // The key holds the reason but not the address, so peers that leave for the same reason count
    // as repeats of one line.
    if (const Maybe<std::string> line =
            _lines.Let(Format("disconnected:{0}", reason),
                       Format("Peer disconnected (peer_address={0},reason={1},dropped_datagrams={2})",
                              connection.Endpoint(), reason, _clients.at(&connection).droppedDatagrams))) {
        Log.Info(*line);
    }
}

void BattleHost::OnNetworkReceive(NetPeer& connection, ByteSpan datagram) {
    Client& client = _clients.at(&connection);
    // The 256th datagram of a frame is still handled and the 257th is dropped. ServiceClient sets
    // the count back to zero.
    if (++client.datagramsInFrame > MaxDatagramsInFrame) {
        Drop(client, "it sends too much");
        return;
    }
    try {
        // The try covers decoding and handling alike, so an exception from a room's handler also
        // costs just this datagram.
        Handle(client, NetworkMessageFactory::CreateMessage(_messageMap, datagram));
    } catch (const std::exception& error) {
        Drop(client, "it can't be read", error.what());
    }
}

void BattleHost::OnNetworkReceiveUnconnected(const UdpEndpoint& sender, ByteSpan datagram) {
    if (IsPing(datagram)) {
        _socket.SendUnconnected(sender, datagram);
    }
}

void BattleHost::OnNetworkError(std::string_view error) {
    // Any stranger can cause one, with a datagram that is too long.
    Log.Debug("Network error: {0}", error);
}

void BattleHost::Handle(Client& client, MessagePtr message) {
    if (const auto* request = message->As<JoinRequest>()) {
        // A room would also take further requests, for bots of the sender's choosing. Only scenarios need those.
        if (client.joinRequest != nullptr) {
            Drop(client, "it has asked to join already");
            return;
        }
        // Moving the pointer leaves the message where it is, so `request` stays valid in the next
        // line. The client keeps the message because FinishJoin needs it frames later.
        client.joinRequest = std::move(message);
        BeginJoin(client, *request);
        return;
    }
    // A returning client goes on uploading while its join is under way.
    const Maybe<NetworkPeerGameBinding> binding = client.peer->Binding();
    // Messages from a peer that is not bound, or whose room is gone, are ignored without a log
    // line.
    if (Room* room = binding ? _rooms.Find(binding->GameId) : nullptr) {
        room->Handle(client.peer, std::move(message));
    }
}

// The first failed check decides the answer. A refusal leaves `player` empty and `joinRequest`
// set, so the client can't ask again on this connection and is disconnected once JoinTimeout has
// passed.
void BattleHost::BeginJoin(Client& client, const JoinRequest& request) {
    // The room checks both sums too, but by then the sender would hold a place in it.
    if (request.MsgCheckSum != JoinRequestCheckSum::Calc(request)) {
        Refuse(client, JoinErrors::WrongMessageCheckSum, "the request is damaged");
    } else if (request.CheckSum != _schemaCheckSum) {
        Refuse(client, JoinErrors::WrongCheckSum, "the client is of another build");
    } else if (request.Bot || Text::IsBlank(request.PlayerId)) {
        Refuse(client, JoinErrors::InternalError, "the request is not a player's");
    } else {
        // Only starts the lookup; waiting here would hold up the other peers and rooms on this
        // thread.
        client.player = _metaServer.FindPlayer(PlayerId(request.PlayerId), {request.AuthToken});
    }
}

void BattleHost::FinishJoin(Client& client) {
    const JoinRequest& request = *client.joinRequest->As<JoinRequest>();
    try {
        // Emptying client.player first makes this run once per lookup, even if Result throws.
        // Result also rethrows the refusal that FindPlayer raises for a bad token.
        const Maybe<MatchedPlayerData> player = std::exchange(client.player, {}).Result();
        if (!player) {
            throw JoinRefusedException("the meta server does not know the player");
        }
        Room& room = _rooms.Admit(request, *player, client.peer->HostAddress());
        // Binding comes before the room handles the request, so the room sees a peer that already
        // has its game and player.
        client.peer->TryBind(room.GameId(), PlayerId(request.PlayerId));
        room.Handle(client.peer, client.joinRequest);
        Log.Debug("Peer joined (peer_address={0},game_id={1},player_id={2})", client.peer->Address(), room.GameId(),
                  request.PlayerId);
    } catch (const JoinRefusedException& refusal) {
        // The client gets only the general error code; the exact reason goes to the log. This
        // handler must stay ahead of the one for std::exception, or that one could take refusals
        // first.
        Refuse(client, JoinErrors::InternalError, refusal.Message());
    } catch (const std::exception& error) {
        Log.Error(std::current_exception(), "Unexpected error on a join (peer_address={0})", client.peer->Address());
        Refuse(client, JoinErrors::InternalError, "an unexpected error");
    }
}

void BattleHost::ServiceClient(Client& client) {
    client.datagramsInFrame = 0;
    // Checking for completion first keeps Result in FinishJoin from blocking the frame.
    if (client.player.IsValid() && client.player.IsCompleted() && client.peer->Connected()) {
        FinishJoin(client);
    }
    // Read after FinishJoin, which may just have bound the peer.
    const Maybe<NetworkPeerGameBinding> binding = client.peer->Binding();
    if (binding && _rooms.Find(binding->GameId) == nullptr) {
        client.peer->Disconnect("its room has stopped");
    } else if (!binding && client.connectionTime.Elapsed() >= JoinTimeout && !client.player.IsValid()) {
        client.peer->Disconnect("it has joined no room");
    }
}

void BattleHost::Drop(Client& client, std::string_view reason, std::string_view detail) {
    // The count rises in any case, but only a client's first drop gets past this line.
    // OnPeerDisconnected reports the total.
    if (client.droppedDatagrams++ > 0) {
        return;
    }
    const std::string line = Format("Datagram dropped; further ones are only counted (peer_address={0}): {1}",
                                    client.peer->Address(), reason);
    // The detail stays out of the key, since it can differ with every datagram and would make each
    // line look new.
    if (const Maybe<std::string> written =
            _lines.Let(Format("datagram dropped:{0}", reason),
                       detail.empty() ? line : Format("{0}: {1}", line, Text::Quoted(detail, 200)))) {
        Log.Warn(*written);
    }
}

// The peer stays connected, since a client discards what came together with the end of its connection.
void BattleHost::Refuse(Client& client, std::string_view error, std::string_view reason) {
    if (const Maybe<std::string> line =
            _lines.Let(Format("join refused:{0}", reason),
                       Format("Join refused (peer_address={0}): {1}", client.peer->Address(), reason))) {
        Log.Warn(*line);
    }
    client.peer->SendReliable(MakeMessage(JoinResponse{.Error = ErrorResponse{std::string(error)}, .Success = {}}));
}

} // namespace Qel::Lumo::Backend
