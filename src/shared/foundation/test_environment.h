#pragma once

#include <string>
#include <vector>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "base/text.h"
#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A deployment's named test stands. All the services of a stand lie at fixed offsets from one base port.
struct TestEnvironment final : ContentRecord {
    static constexpr int MetricsPortOffset = 1;
    static constexpr int GamePingPortOffset = 2;
    static constexpr int SettingsDbPortOffset = 3;
    static constexpr int MetaApiOffset = 4;
    static constexpr int ClusterSiloOffset = 5;
    static constexpr int ClusterGatewayOffset = 6;
    static constexpr int AuthDbPortOffset = 7;
    static constexpr int PlayersDbPortOffset = 8;
    static constexpr int MetaGatewayOffset = 9;
    static constexpr int MetaAdminPanelOffset = 10;

    struct Host {
        /// The login name on that machine.
        std::string User;
        std::string Address;
        int Port = 0;
    };

    struct ClusterNode {
        std::string AdvertisingAddress;
        int SiloPort = 0;
        int GatewayPort = 0;
    };

    struct MetaEnvironment {
        /// The path of the command that runs the servers.
        std::string Runtime;
        /// Empty unless several stands share these services.
        std::string Name;
        Host MetaApi;
        Host MetaGateway;
        Host MetaAdminPanel;
        TestEnvironment::ClusterNode ClusterNode;
        Host SettingsDb;
        Host AuthDb;
        Host PlayerDb;
    };

    /// One stand.
    struct Item {
        std::string Runtime;
        Host GameServer;
        Host GameServerMetrics;
        int GamePingPort = 0;
        MetaEnvironment Meta;
    };

    static std::shared_ptr<const TestEnvironment> Load(Assets& assets);

    /// Throws for a name that is not in the table.
    const Item& Stand(const std::string& name) const;

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    OrderedMap<std::string, Item, Text::IgnoreCase, Text::IgnoreCase> Services;

private:
    /// Meta services on a machine of their own.
    struct SharedMeta {
        std::string name;
        std::string user;
        std::string host;
        int port = 0;

        void Describe(Fields& fields);
    };

    struct StandSettings {
        std::string name;
        std::string host;
        int port = 0;
        Maybe<std::string> runtime;
        /// Without it, the meta services run beside the battle server.
        Maybe<SharedMeta> sharedMeta;

        void Describe(Fields& fields);
    };

    MetaEnvironment LayOutMeta(const std::string& runtime, const std::string& name, const Host& base) const;

    std::string _user;
    std::string _runtime;
    std::string _loopback = "127.0.0.1";
    std::vector<StandSettings> _stands;
};

} // namespace Qel::Lumo::Shared
