#pragma once

#include <list>

#include "backend/support/host_process.h"
#include "base/document.h"
#include "platform/support/test_socket.h"
#include "shared/namespaces.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Client {

/// `lumo-drive battle`, played by its autopilot on a host.
class DrivenClient : TemporaryFolder, public Testing::ChildProcess {
public:
    /// As a new player, unless an identity to log in with is given; in the room "arena", unless another is named.
    DrivenClient(const std::filesystem::path& content, int gatewayPort, int battlePort,
                 const std::string& playerId = {}, const std::string& room = "arena");

    /// Reads the figures that it rewrites every second.
    void Refresh();
    const Document& Report() const { return _report; }
    /// 0 until it is in the room.
    int Actor() const;
    /// A figure of that player as this client sees it; a flag is 0 or 1, and all is 0 for one that it does not know.
    double Sees(int actor, std::string_view figure) const;
    /// The players who have that flag.
    std::vector<int> Actors(std::string_view flag) const;

private:
    std::span<const Document> Players() const;

    Document _report;
};

/// Stands in for the host before a client, and for that client before the host, so that a test can tamper with what
/// the client sends.
class MessageTap {
public:
    explicit MessageTap(int hostPort) : _hostPort(hostPort) {}

    int Port() const { return _port; }
    bool IsConnectedToHost() const { return _back.peer && _back.peer->IsConnected(); }
    /// Of the newest state that has passed.
    std::uint32_t HostFrame() const { return _hostFrame; }
    void Pump();
    void Send(ByteSpan datagram) const { _back.Send(datagram); }
    Bytes Frame(const MessagePtr& message) const;

    /// Gives what is passed on in place of a message; null for nothing.
    std::function<MessagePtr(MessagePtr)> rewrite = std::identity();
    /// Sees each message that the host sends the client, after its greeting.
    std::function<void(const INetworkMessage&)> watch = [](const INetworkMessage&) {};

private:
    const NetworkMessageMap _map = RukMessageMapResolver::CollectFrom();
    const int _hostPort;
    Testing::TestSocket _front;
    Testing::TestSocket _back;
    const int _port = _front.Listen(ClientConnectionKey::Value);
    std::shared_ptr<NetPeer> _client;
    bool _isGreeted = false;
    std::uint32_t _hostFrame = 0;
};

/// A host and its clients, each a process, in real time. The battle is a team deathmatch that begins once two players
/// are there, however long their start takes.
class OnlineMatch : public testing::Test {
protected:
    OnlineMatch();
    /// A host that has crashed, leaked or raced fails the test here.
    void TearDown() override;

    /// Replaces the matches of a pattern in a file of this test's content. Before `StartHost`.
    void Edit(const std::string& file, const std::string& pattern, const std::string& replacement) const;
    void SetDuration(const std::string& duration) const;
    /// Of the robots that a new player has.
    void SetPlayersHealth(int health) const;

    void StartHost() { host.emplace(_folder.Path() / "host", 0, _content); }
    /// `battlePort` is the host's, or that of something before it.
    DrivenClient& StartClient(int battlePort, const std::string& playerId = {}, const std::string& room = "arena") {
        return _clients.emplace_back(_content, host->GatewayPort(), battlePort, playerId, room);
    }

    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);
    /// Until the watcher has seen these players, together, walk some more.
    [[nodiscard]] bool SeesMove(const DrivenClient& watcher, const std::vector<int>& actors);
    /// Until each has seen the other's robot move.
    [[nodiscard]] bool Meet(const DrivenClient& one, const DrivenClient& other);

    std::optional<Testing::HostProcess> host;
    std::optional<MessageTap> tap;

private:
    const TemporaryFolder _folder;
    const std::filesystem::path _content = _folder.Path() / "content";
    std::list<DrivenClient> _clients;
};

} // namespace Qel::Lumo::Client
